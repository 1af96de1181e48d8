// What the two demonstration panels share: a small cylinder carousel of 20
// placeholder icons in the place the interface file gives ("carousel"), the
// panel its data source and delegate. Each panel names its items and answers
// taps and holds its own way.
#pragma once

#include "carousel/Zoetrope.h"
#include "platform/ui/Image.h"
#include "settings/tutorial/Panel.h"

#include <string>

namespace settings::tutorial {

class CarouselPanel : public Panel, public ZoetropeDataSource, public ZoetropeDelegate {
public:
    static constexpr std::int64_t kItemCount = 20;
    static constexpr double kDecelerationRate = 0.85;
    static constexpr ui::Size kItemSize{60, 74};
    static constexpr double kIconSide = 62;
    static constexpr double kLabelTop = 62.5;
    static constexpr double kLabelHeight = 19;

    ~CarouselPanel() override;

    const Zoetrope::Ptr& carousel() const { return carousel_; }
    // What every item's label reads now.
    virtual std::string itemLabel() const = 0;

    void viewDidLoad() override;

    std::int64_t numberOfItemsInCarousel(Zoetrope& carousel) override;
    ui::View::Ptr viewForItemAtIndex(Zoetrope& carousel, std::int64_t index, ui::View::Ptr reusingView) override;
    double valueForOption(Zoetrope& carousel, ZoetropeOption option, double defaultValue) override;
    bool providesDidHoldItemAtIndex() const override { return true; }

protected:
    std::string interfaceName() const override { return className(); }
    // The carousel takes the place of the interface's "carousel" view.
    void connect(const Outlets& outlets) override;

private:
    Zoetrope::Ptr carousel_;
    ui::Image::Ptr icon_;
};

}  // namespace settings::tutorial
