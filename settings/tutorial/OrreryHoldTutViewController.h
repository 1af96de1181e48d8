// The hold demonstration: each long hold slides the carousel out and back in
// showing the next filter, as the dock does with its hold actions, and the
// status label shows the filter's letter.
#pragma once

#include "platform/ui/Label.h"
#include "settings/tutorial/CarouselPanel.h"

namespace settings::tutorial {

class OrreryHoldTutViewController : public CarouselPanel {
public:
    // The demonstrated filters.
    enum Section : std::int64_t { kDefault = 0, kBadged = 1, kFavorited = 2 };
    static constexpr double kSlideDuration = 0.1;

    const char* className() const override { return "OrreryHoldTutViewController"; }

    std::int64_t holdSection() const { return holdSection_; }
    const ui::Label::Ptr& holdStatusLabel() const { return holdStatusLabel_; }
    std::string itemLabel() const override;

    void viewDidLoad() override;
    void didHoldItemAtIndex(Zoetrope& carousel, std::int64_t index) override;

protected:
    void connect(const Outlets& outlets) override;

private:
    void showNextSection();

    std::int64_t holdSection_ = kDefault;
    ui::Label::Ptr holdStatusLabel_;
};

}  // namespace settings::tutorial
