// The tap demonstration: a tap on any item relabels every item "PRESSED!",
// for as long as the tutorial is open.
#pragma once

#include "settings/tutorial/CarouselPanel.h"

namespace settings::tutorial {

class OrreryTapTutViewController : public CarouselPanel {
public:
    const char* className() const override { return "OrreryTapTutViewController"; }

    bool pressed() const { return pressed_; }
    std::string itemLabel() const override { return pressed_ ? "PRESSED!" : "Item"; }

    void didSelectItemAtIndex(Zoetrope& carousel, std::int64_t index) override;
    // A hold shows nothing here.
    void didHoldItemAtIndex(Zoetrope&, std::int64_t) override {}

private:
    bool pressed_ = false;
};

}  // namespace settings::tutorial
