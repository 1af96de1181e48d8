// The dock controller: owns the carousel that replaces the home screen's dock,
// the list of applications it shows, the hold-action status label and the
// cached per-orientation metrics. It is the carousel's data source and
// delegate, puts the carousel into the dock view and re-lays it out when the
// interface orientation changes. One instance per process, never released.
#pragma once

#include "carousel/Zoetrope.h"
#include "contract/CarouselMetrics.h"
#include "dock/Carousel.h"
#include "dock/RunningApplications.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Label.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace dock {

class Orrery final : public ZoetropeDataSource, public ZoetropeDelegate {
public:
    static Orrery& sharedInstance();

    // --- State ------------------------------------------------------------
    const std::shared_ptr<Carousel>& carousel() const { return carousel_; }
    const IdentifierList& items() const { return *items_; }
    const IdentifierList& origItems() const { return *origItems_; }
    const ui::Rect& frame() const { return frame_; }
    const runtime::ObjectPtr& springBoard() const { return springBoard_; }
    void setSpringBoard(runtime::ObjectPtr springBoard) { springBoard_ = std::move(springBoard); }
    std::int64_t currentOrientation() const { return currentOrientation_; }
    // The hold action in force; nothing reads as code 0.
    const std::optional<std::int64_t>& currentLongHold() const { return currentLongHold_; }
    const std::shared_ptr<ui::Label>& holdStatusLabel() const { return holdStatusLabel_; }
    const contract::CarouselMetrics& metrics() const { return metrics_; }

    // --- Metrics, placement and orientation ----------------------------
    void updateDockData();
    void setupView();
    void addCarouselToDock();
    void updateFrame(bool portrait);
    void orientationChanged(std::int64_t orientation);
    void timerFired();
    void switchCarouselType(std::int64_t type);
    void updateActionLabelHidden();
    void updateDock();

    // --- Items and hold filters ---------------------------------------------
    // Shows the list of a hold action; the code in force only rebuilds the item views.
    void reloadItemsWithHoldSection(std::optional<std::int64_t> code);
    // Replaces the shown and the enabled list by the settings' enabled list.
    void replaceItemsWithEnabledApplications(const IdentifierList& enabled);
    // Moves an application within or out of a badge-filtered dock.
    void badgeChanged(const runtime::ObjectPtr& application, std::int64_t badge);
    // After a launch or exit changed the running list: rebuild the views.
    void runningApplicationsChanged();

    // --- Data source --------------------------------------------------------
    std::int64_t numberOfItemsInCarousel(Zoetrope& carousel) override;
    ui::View::Ptr viewForItemAtIndex(Zoetrope& carousel, std::int64_t index, ui::View::Ptr reusingView) override;

    // --- Delegate -----------------------------------------------------------
    double valueForOption(Zoetrope& carousel, ZoetropeOption option, double defaultValue) override;
    void didSelectItemAtIndex(Zoetrope& carousel, std::int64_t index) override;
    bool providesDidHoldItemAtIndex() const override { return true; }
    void didHoldItemAtIndex(Zoetrope& carousel, std::int64_t index) override;
    void carouselCurrentItemIndexDidChange(Zoetrope& carousel) override;

private:
    Orrery();
    ~Orrery() override = default;
    void initCarousel();
    void setFramesTo(const ui::Rect& frame);
    void reloadCarousel();
    std::shared_ptr<IdentifierList> itemsForHoldAction(std::int64_t code);
    std::shared_ptr<IdentifierList> badgedApplications(bool followedByEnabled);
    std::int64_t nextHoldAction() const;
    void slideToHoldAction(std::int64_t next);
    ui::View::Ptr fallbackItemView(ui::View::Ptr reusingView);

    std::shared_ptr<Carousel> carousel_;
    std::shared_ptr<IdentifierList> items_;
    std::shared_ptr<IdentifierList> origItems_;
    ui::Rect frame_;
    runtime::ObjectPtr springBoard_;
    std::int64_t currentOrientation_ = 0;
    std::optional<std::int64_t> currentLongHold_;
    std::shared_ptr<ui::Label> holdStatusLabel_;
    contract::CarouselMetrics metrics_;
};

}  // namespace dock
