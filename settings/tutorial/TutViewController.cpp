/*
 * Creates the panels, orders them by index and answers the pager's questions about neighbours.
 * Before a swipe the incoming panel is hidden; once the swipe completes, its entrance is played,
 * or the tutorial is dismissed if the empty page was reached. An index is also a position in
 * panels_, and the empty page takes the index just past the last one, so the neighbour lookups are
 * plain arithmetic on it.
 */
#include "settings/tutorial/TutViewController.h"

#include "settings/pages/PageTheme.h"
#include "settings/tutorial/OrreryHoldTutViewController.h"
#include "settings/tutorial/OrreryTapTutViewController.h"
#include "settings/tutorial/PurchaseViewController.h"

namespace settings::tutorial {

TutViewController::TutViewController(Style style, Orientation orientation) : ui::PageViewController(style, orientation) {}

TutViewController::~TutViewController() {
    setDataSource(nullptr);
    setDelegate(nullptr);
}

Panel* TutViewController::currentPanel() const {
    // Also null when the front controller isn't a Panel.
    return viewControllers().empty() ? nullptr : dynamic_cast<Panel*>(viewControllers().front().get());
}

void TutViewController::viewDidLoad() {
    setDataSource(this);
    setDelegate(this);
    view()->setBackgroundColor(pages::kAccentColor);
    // Needs this object to be owned by a shared_ptr already, so the view can't be loaded from the
    // constructor.
    auto self = std::static_pointer_cast<TutViewController>(shared_from_this());
    panels_ = {std::make_shared<PurchaseViewController>(), std::make_shared<OrreryTapTutViewController>(),
               std::make_shared<OrreryHoldTutViewController>()};
    for (std::size_t i = 0; i < panels_.size(); ++i) {
        // The index must match the position in panels_, and the list must hold kPanelCount
        // entries, since the lookups below check against that constant.
        panels_[i]->setIndex(static_cast<std::int64_t>(i));
        panels_[i]->setParentController(self);
    }
    setViewControllers({panels_.front()}, Direction::forward, false);
    for (std::size_t i = 1; i < panels_.size(); ++i) addChildViewController(panels_[i]);
    emptyController_ = std::make_shared<Panel>();
    emptyController_->view()->setBackgroundColor(ui::Color::clear());
    // Index 3, one past the last panel, lets a swipe back find panels_[2].
    emptyController_->setIndex(kPanelCount);
    addChildViewController(emptyController_);
    // No swipe leads to the first panel at the start, so its entrance is played here.
    panels_.front()->displayPanel();
}

ui::ViewController::Ptr TutViewController::viewControllerBefore(ui::PageViewController&, ui::ViewController& page) {
    auto* panel = dynamic_cast<Panel*>(&page);
    // Index 0 has nothing before it; the empty page's index 3 is still accepted and gives
    // panels_[2].
    if (!panel || panel->index() <= 0 || panel->index() > kPanelCount) return nullptr;
    return panels_[static_cast<std::size_t>(panel->index() - 1)];
}

// The empty page follows the last panel; nothing follows the empty page.
ui::ViewController::Ptr TutViewController::viewControllerAfter(ui::PageViewController&, ui::ViewController& page) {
    auto* panel = dynamic_cast<Panel*>(&page);
    if (!panel || panel->index() < 0) return nullptr;
    // From index 1 this gives panels_[2], from 2 the empty page, and from 3 null.
    const std::int64_t next = panel->index() + 1;
    if (next == kPanelCount) return emptyController_;
    if (next < kPanelCount) return panels_[static_cast<std::size_t>(next)];
    return nullptr;
}

void TutViewController::willTransitionTo(ui::PageViewController&, const std::vector<ui::ViewController::Ptr>& pending) {
    if (pending.empty()) return;
    // Hidden before it slides into sight, so the panel isn't seen complete and then blanked when
    // its entrance begins.
    if (auto* panel = dynamic_cast<Panel*>(pending.front().get())) panel->hideForEntrance();
}

// Only a completed change of page counts: a swipe let go early replays nothing.
void TutViewController::didFinishAnimating(ui::PageViewController&, bool, const std::vector<ui::ViewController::Ptr>& previous,
                                           bool completed) {
    if (!completed || viewControllers().empty()) return;
    const ui::ViewController::Ptr& current = viewControllers().front();
    // Ending on the page it started from is no change, so the entrance isn't repeated.
    if (!previous.empty() && previous.front() == current) return;
    // Checked before the entrance, because the empty page is a Panel too and would pass the cast
    // below.
    if (current == emptyController_) {
        exitTutorial();
        return;
    }
    if (auto* panel = dynamic_cast<Panel*>(current.get())) panel->displayPanel();
}

void TutViewController::exitTutorial() { dismissViewController(true); }

}  // namespace settings::tutorial
