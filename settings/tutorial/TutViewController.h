// The tutorial: a pager over the welcome panel and the tap and hold
// demonstrations, in the accent colour, with an empty page after the last
// panel; swiping onto that page (or the welcome panel's exit button) closes
// it. Each panel's entrance plays whenever a completed swipe makes it current.
#pragma once

#include "platform/ui/PageViewController.h"
#include "settings/tutorial/Panel.h"

#include <vector>

namespace settings::tutorial {

class TutViewController : public ui::PageViewController,
                          private ui::PageViewControllerDataSource,
                          private ui::PageViewControllerDelegate {
public:
    using Ptr = std::shared_ptr<TutViewController>;
    static constexpr std::int64_t kPanelCount = 3;

    TutViewController(Style style = Style::scroll, Orientation orientation = Orientation::horizontal);
    ~TutViewController() override;
    const char* className() const override { return "TutViewController"; }

    const std::vector<Panel::Ptr>& panels() const { return panels_; }
    const Panel::Ptr& emptyController() const { return emptyController_; }
    // The panel shown, or null.
    Panel* currentPanel() const;

    void exitTutorial();
    void viewDidLoad() override;

private:
    ui::ViewController::Ptr viewControllerBefore(ui::PageViewController&, ui::ViewController& page) override;
    ui::ViewController::Ptr viewControllerAfter(ui::PageViewController&, ui::ViewController& page) override;
    std::int64_t presentationCount(ui::PageViewController&) override { return kPanelCount; }
    std::int64_t presentationIndex(ui::PageViewController&) override { return 0; }
    void willTransitionTo(ui::PageViewController&, const std::vector<ui::ViewController::Ptr>& pending) override;
    void didFinishAnimating(ui::PageViewController&, bool finished, const std::vector<ui::ViewController::Ptr>& previous,
                            bool completed) override;

    std::vector<Panel::Ptr> panels_;
    Panel::Ptr emptyController_;
};

}  // namespace settings::tutorial
