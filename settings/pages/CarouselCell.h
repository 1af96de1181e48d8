// The live preview of the carousel page: a row that hosts its own carousel,
// built from the stored settings and the enabled applications' icons and
// names from the installed-applications directory, always with the portrait
// values. It follows the carousel, applications and dock change
// notifications, and can be dragged and tapped like the dock.
#pragma once

#include "platform/ui/ApplicationDirectory.h"

#include "carousel/Zoetrope.h"
#include "contract/CarouselMetrics.h"
#include "platform/foundation/Notifications.h"
#include "platform/ui/Image.h"
#include "settings/host/TableCell.h"

#include <array>
#include <map>
#include <string>
#include <vector>

namespace settings::pages {

// An application's icon (null when it has none) and its name (its bundle
// identifier when it has none), as the preview caches them.
struct PreviewEntry {
    ui::Image::Ptr icon;
    std::string name;
};

class PSCarouselCell : public host::PSTableCell, public ZoetropeDataSource, public ZoetropeDelegate {
public:
    static constexpr double kHeight = 96;

    PSCarouselCell(ui::TableViewCellStyle style, std::string reuseIdentifier, host::PSSpecifier::Ptr specifier);
    ~PSCarouselCell() override;
    const char* className() const override { return "PSCarouselCell"; }

    const Zoetrope::Ptr& carousel() const { return carousel_; }
    // The metrics as read by the last updateDockData; the preview uses the portrait (V) ones.
    const contract::CarouselMetrics& metrics() const { return metrics_; }
    const std::vector<std::string>& items() const { return items_; }
    const std::map<std::string, PreviewEntry>& cachedData() const { return cachedData_; }

    void updateDockData();
    void updateDock();
    void switchCarouselType(std::int64_t type);

    // The notifications' effects on this cell.
    void carouselTypeChanged();
    void applicationsChanged();

    // The preview most recently created of those still alive, or null.
    static PSCarouselCell* current();

    std::int64_t numberOfItemsInCarousel(Zoetrope& carousel) override;
    ui::View::Ptr viewForItemAtIndex(Zoetrope& carousel, std::int64_t index, ui::View::Ptr reusingView) override;
    double valueForOption(Zoetrope& carousel, ZoetropeOption option, double defaultValue) override;
    void carouselCurrentItemIndexDidChange(Zoetrope& carousel) override;

private:
    const PreviewEntry& cacheEntry(const std::string& identifier, const ui::ApplicationListing& installed);
    void observeNotifications();

    Zoetrope::Ptr carousel_;
    contract::CarouselMetrics metrics_;
    std::vector<std::string> items_;
    std::map<std::string, PreviewEntry> cachedData_;
    std::array<foundation::NotificationCenter::Token, 3> observers_{};
};

// The highlight the previews show, per process: off and black until an
// applications-changed notification reads it.
struct PreviewHighlight {
    bool on = false;
    ui::Color colour = ui::Color::black();
};
PreviewHighlight& previewHighlight();

// The cell's class, "PSCarouselCell", with the settings host.
void registerCarouselCell();

}  // namespace settings::pages
