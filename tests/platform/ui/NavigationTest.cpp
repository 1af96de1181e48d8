// View controllers on a navigation stack and presented modally: the order
// of appearance calls, what the bar shows, the slide animations, the back
// button, automatic scroll insets, and tint set and cleared by a page.
#include "ManualClockFixture.h"

#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

using namespace ui;

namespace {

// Runs a navigation controller in a 320 by 568 window and checks its stack, its bar, its views and
// the appearance calls its pages get. Pages append to this shared list and the tests compare it
// with the expected order. Time stands still until a test calls advance(), so a test can look at
// the state right after a push or pop, part way through the slide, and once the slide has ended.
// The fixture empties the list after showing the root, so a test starts with "Settings" on screen
// and nothing recorded.
std::vector<std::string> calls;

// Records its appearance calls; while shown it tints the bar and the key
// window, and clears both (and its view's) when leaving, as the pages do.
class Page : public ViewController {
public:
    // The title is read from name_, which is already set by then; the parameter has been moved
    // from. Recorded calls and bar titles therefore use the same text.
    explicit Page(std::string name) : name_(std::move(name)) { setTitle(name_); }
    void viewDidLoad() override { calls.push_back(name_ + ".didLoad"); }
    void viewWillAppear(bool) override {
        calls.push_back(name_ + ".willAppear");
        if (!tint) return;
        // A page outside a navigation stack has no bar to tint, hence the null check.
        if (auto* nav = navigationController()) nav->navigationBar().setTintColor(tint);
        Window::keyWindow()->setTintColor(tint);
    }
    void viewDidAppear(bool) override { calls.push_back(name_ + ".didAppear"); }
    void viewWillDisappear(bool) override {
        calls.push_back(name_ + ".willDisappear");
        if (!tint) return;
        // Passing nullopt removes the tint set here, so the inherited colour shows again, where
        // setting the system colour would leave an own tint behind.
        Window::keyWindow()->setTintColor(std::nullopt);
        view()->setTintColor(std::nullopt);
        // This works during a pop because the leaving page still knows its navigation controller
        // at this point; the link is cut only after viewWillDisappear.
        if (auto* nav = navigationController()) nav->navigationBar().setTintColor(std::nullopt);
    }
    void viewDidDisappear(bool) override { calls.push_back(name_ + ".didDisappear"); }
    // Left empty, the page neither sets nor clears a tint. It must be set before the page is
    // shown, since viewWillAppear reads it.
    std::optional<Color> tint;

private:
    std::string name_;
};

class ui_Navigation : public ManualClockTest {
protected:
    // The base call comes first so that showing the root already happens on the manual clock. The
    // list is global: the first clear drops what an earlier test left, the second drops the root's
    // own load and appearance calls.
    void SetUp() override {
        ManualClockTest::SetUp();
        calls.clear();
        window->makeKeyAndVisible();
        window->setRootViewController(nav);
        calls.clear();
    }
    // Takes a point in window coordinates. The lift is 0.05 s later by its timestamp only; the
    // clock does not move, so a slide started by the tap is still at its beginning when this
    // returns.
    void tapAt(Point p) {
        window->sendTouch(TouchPhase::Began, p, now());
        window->sendTouch(TouchPhase::Ended, p, now() + 0.05);
    }

    Window::Ptr window = Window::make({0, 0, 320, 568});
    // Members are built in the order declared, so root has to stand before nav, which is made from
    // it.
    std::shared_ptr<Page> root = std::make_shared<Page>("Settings");
    std::shared_ptr<Page> second = std::make_shared<Page>("Orrery");
    NavigationController::Ptr nav = NavigationController::make(root);
};

const Color kAccent{1, 80.0 / 255, 70.0 / 255, 1};

}  // namespace

TEST_F(ui_Navigation, PushSlidesTheNewPageInAndTellsBothPagesInOrder) {
    nav->pushViewController(second, true);
    EXPECT_EQ(nav->topViewController(), second.get());
    EXPECT_EQ(second->navigationController(), nav.get());
    // Only the "will" calls have come so far; the "did" calls wait for the slide to end. The new
    // page loads its view before either page is told anything.
    EXPECT_EQ(calls, (std::vector<std::string>{"Orrery.didLoad", "Settings.willDisappear", "Orrery.willAppear"}));
    EXPECT_EQ(nav->navigationBar().titleText(), "Orrery");
    EXPECT_FALSE(nav->navigationBar().backButton().isHidden());
    EXPECT_EQ(nav->navigationBar().backButton().currentTitle(), "Settings");
    // Enters from the right edge, ends centred; the page beneath moves left.
    EXPECT_EQ(second->view()->presentationFrame(now()).minX(), 320);
    // A time within the slide, without moving the clock. The checks ask only for a place strictly
    // between 0 and 320, so they do not depend on the easing curve.
    const double mid = second->view()->presentationFrame(now() + 0.17).minX();
    EXPECT_GT(mid, 0);
    EXPECT_LT(mid, 320);
    // The extra 0.01 s carries the clock past the end, so the work done on completion has run too.
    advance(NavigationController::transitionDuration + 0.01);
    EXPECT_EQ(second->view()->presentationFrame(now()).minX(), 0);
    EXPECT_EQ(root->view()->superview(), nullptr);
    EXPECT_EQ(calls.back(), "Orrery.didAppear");
    EXPECT_EQ(calls[calls.size() - 2], "Settings.didDisappear");
    // A controller already on the stack is not pushed again.
    nav->pushViewController(second, false);
    EXPECT_EQ(nav->viewControllers().size(), 2u);
}

TEST_F(ui_Navigation, BackButtonPopsAndTheRootStays) {
    nav->pushViewController(second, false);
    calls.clear();
    // The button needs its laid out frame before its centre can be worked out for the tap.
    window->layoutIfNeeded();
    Button& back = nav->navigationBar().backButton();
    // A null target view converts to window coordinates, which is what tapAt() takes.
    const Rect frame = back.convertRectToView(back.bounds(), nullptr);
    tapAt({frame.midX(), frame.midY()});
    EXPECT_EQ(nav->topViewController(), root.get());
    EXPECT_EQ(calls, (std::vector<std::string>{"Orrery.willDisappear", "Settings.willAppear"}));
    EXPECT_EQ(second->navigationController(), nav.get());  // until it has gone
    advance(NavigationController::transitionDuration + 0.01);
    EXPECT_EQ(second->navigationController(), nullptr);
    EXPECT_EQ(second->view()->superview(), nullptr);
    EXPECT_EQ(nav->navigationBar().titleText(), "Settings");
    EXPECT_TRUE(nav->navigationBar().backButton().isHidden());
    // With the root alone on the stack a pop returns null and leaves the stack as it is.
    EXPECT_EQ(nav->popViewControllerAnimated(true), nullptr);
    EXPECT_EQ(nav->viewControllers().size(), 1u);
}

// A push or pop while a slide is still running ends that slide at once, then
// makes its own: whichever page is shown at the end is in place and takes touches.
TEST_F(ui_Navigation, APushOrPopDuringASlideEndsItFirstAndTheShownPageTakesTouches) {
    // The calls member is the expected list and is separate from the global one. The page pointers
    // do not own; the fixture and the local third keep the pages alive.
    struct Case {
        const char* name;
        std::function<void()> interrupt;
        Page* shown;
        Page* gone;
        std::vector<std::string> calls;
    };
    auto third = std::make_shared<Page>("Carousel");
    // The second case expects no "Orrery.didLoad" because the same page object loaded its view in
    // the first. In both, the cut-off slide delivers its two "did" calls before the next "will"
    // call, so no page is left with half a pair.
    const std::vector<Case> cases{
        {"pop during a push", [&] { nav->popViewControllerAnimated(true); }, root.get(), second.get(),
         {"Orrery.didLoad", "Settings.willDisappear", "Orrery.willAppear", "Settings.didDisappear", "Orrery.didAppear",
          "Orrery.willDisappear", "Settings.willAppear", "Orrery.didDisappear", "Settings.didAppear"}},
        {"push during a push", [&] { nav->pushViewController(third, true); }, third.get(), second.get(),
         {"Settings.willDisappear", "Orrery.willAppear", "Settings.didDisappear", "Orrery.didAppear",
          "Carousel.didLoad", "Orrery.willDisappear", "Carousel.willAppear", "Orrery.didDisappear",
          "Carousel.didAppear"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts each case from the root, whatever the case before it left on the stack.
        nav->popToRootViewControllerAnimated(false);
        advance(1);
        calls.clear();
        nav->pushViewController(second, true);
        advance(0.1);
        c.interrupt();
        EXPECT_TRUE(nav->isTransitioning());
        // One duration counted from the interruption is enough, since the first slide ended at
        // that moment and does not add its remaining time.
        advance(NavigationController::transitionDuration + 0.01);
        EXPECT_FALSE(nav->isTransitioning());
        EXPECT_EQ(calls, c.calls);
        EXPECT_EQ(nav->topViewController(), c.shown);
        EXPECT_EQ(c.shown->view()->superview(), nav->view().get());
        EXPECT_EQ(c.gone->view()->superview(), nullptr);
        EXPECT_EQ(c.shown->view()->presentationFrame(now()).minX(), 0);
        auto button = Button::make(ButtonType::system, {100, 200, 120, 44});
        int taps = 0;
        button->addTarget(ControlEvent::TouchUpInside, [&](Control&) { ++taps; });
        c.shown->view()->addSubview(button);
        // The middle of the button: 100 + 120 / 2 and 200 + 44 / 2.
        tapAt({160, 222});
        EXPECT_EQ(taps, 1);
        // The button's action refers to the local taps counter, so the button must not stay in the
        // page beyond this round.
        button->removeFromSuperview();
    }
}

// A page popped while it is still sliding out can be pushed again at once.
TEST_F(ui_Navigation, APagePoppedDuringItsSlideCanBePushedAgain) {
    nav->pushViewController(second, false);
    nav->popViewControllerAnimated(true);
    advance(0.1);
    // The pop has not finished, so the page is still to be taken out. That removal must not happen
    // after this push, or the page would lose its view's place and its navigation controller.
    nav->pushViewController(second, true);
    EXPECT_EQ(nav->topViewController(), second.get());
    advance(NavigationController::transitionDuration + 0.01);
    EXPECT_EQ(second->view()->superview(), nav->view().get());
    EXPECT_EQ(second->navigationController(), nav.get());
    EXPECT_EQ(root->view()->superview(), nullptr);
}

// The back button and the title each get their natural width when both fit
// (the title centred if it can be, else beside the back button); what does
// not fit comes off the back button first, and only then off the title.
TEST_F(ui_Navigation, BarGivesTheTitleAndBackButtonTheirWidthAndShortensTheBackFirst) {
    // The flags say whether each text gets its full natural width and whether the title sits on
    // the middle of the bar.
    struct Case {
        const char* back;
        const char* title;
        bool backWhole, titleWhole, centred;
    };
    const Case cases[] = {
        {"Settings", "Orrery", true, true, true},
        {"Carousel", "Highlight Colour", true, true, false},
        {"Carousel Settings", "Highlight Color", false, true, false},
        {"Carousel Settings", "A title far too long for any bar", false, false, false},
    };
    NavigationBar& bar = nav->navigationBar();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        NavigationItem item;
        bar.show(item, c.title, std::string(c.back));
        bar.layoutIfNeeded();
        const Rect back = bar.backButton().frame(), title = bar.titleLabel().frame();
        // Natural widths are rounded up to whole points before the exact comparison.
        const double backNatural = std::ceil(bar.backButton().sizeThatFits({}).width);
        const double titleNatural = std::ceil(bar.titleLabel().sizeThatFits({}).width);
        EXPECT_EQ(back.width() == backNatural, c.backWhole) << back.width() << " of " << backNatural;
        EXPECT_EQ(title.width() == titleNatural, c.titleWhole) << title.width() << " of " << titleNatural;
        EXPECT_EQ(title.midX() == 160, c.centred) << title.midX();
        EXPECT_EQ(back.minX(), 8);
        EXPECT_GE(back.width(), 13);  // the chevron always shows
        EXPECT_GE(title.minX(), back.maxX() + 8);
        // These limits bound the title: it starts at 8 + 13 + 8 = 29 at the earliest and ends at
        // 312 at the latest, so one wider than 283 points has to be shortened.
        EXPECT_LE(title.maxX(), 320 - 8);
    }
}

TEST_F(ui_Navigation, BarShowsTheTitleViewAndTheRightItemOfTheTopPage) {
    auto icon = View::make({0, 0, 29, 29});
    auto heart = Button::make(ButtonType::custom, {0, 0, 29, 29});
    second->navigationItem().setTitleView(icon);
    auto item = BarButtonItem::make(heart);
    second->navigationItem().setRightBarButtonItem(item);
    nav->pushViewController(second, false);
    window->layoutIfNeeded();
    NavigationBar& bar = nav->navigationBar();
    EXPECT_EQ(bar.titleView(), icon.get());
    EXPECT_TRUE(bar.titleLabel().isHidden());
    EXPECT_EQ(bar.rightView(), heart.get());
    // Centred across the bar, and down the 44-point row that starts 20 points from the top: x is
    // 145.5 and y is 27.5.
    EXPECT_EQ(icon->frame(), (Rect{160 - 14.5, 20 + 22 - 14.5, 29, 29}));
    EXPECT_EQ(heart->frame().maxX(), 320 - 8);
    int taps = 0;
    heart->addTarget(ControlEvent::TouchUpInside, [&](Control&) { ++taps; });
    const Rect f = heart->convertRectToView(heart->bounds(), nullptr);
    tapAt({f.midX(), f.midY()});
    EXPECT_EQ(taps, 1);
    // Disabling the item disables the button it wraps, so the second tap leaves the count at 1.
    item->setEnabled(false);
    EXPECT_FALSE(heart->isEnabled());
    tapAt({f.midX(), f.midY()});
    EXPECT_EQ(taps, 1);
    nav->popViewControllerAnimated(false);
    EXPECT_EQ(bar.titleView(), nullptr);
    EXPECT_EQ(heart->superview(), nullptr);
}

TEST_F(ui_Navigation, AScrollViewPageStartsBelowTheBar) {
    auto page = std::make_shared<Page>("Table");
    auto table = TableView::make({0, 0, 320, 568});
    page->setView(table);
    nav->pushViewController(page, false);
    // The inset is the bar's full height, 20 + 44. The offset of -64 puts the first row just below
    // the bar, while the frame still fills the window so that content can scroll beneath it.
    EXPECT_EQ(table->contentInset().top, 64);
    EXPECT_EQ(table->contentOffset().y, -64);
    EXPECT_EQ(table->frame(), (Rect{0, 0, 320, 568}));
}

TEST_F(ui_Navigation, APageTintsTheBarAndKeyWindowAndClearsThemWhenLeaving) {
    second->tint = kAccent;
    nav->pushViewController(second, false);
    EXPECT_EQ(nav->navigationBar().tintColor(), kAccent);
    EXPECT_EQ(window->tintColor(), kAccent);
    // The button has been given no colour of its own here; it takes the bar's.
    EXPECT_EQ(nav->navigationBar().backButton().currentTitleColor(), kAccent);
    nav->popViewControllerAnimated(false);
    // ownTintColor() is what was set on the view itself, tintColor() what it ends up with. After
    // the pop the first is empty and the second falls back to the system tint.
    EXPECT_FALSE(nav->navigationBar().ownTintColor());
    EXPECT_FALSE(window->ownTintColor());
    EXPECT_EQ(nav->navigationBar().tintColor(), View::systemTintColor());
    EXPECT_EQ(nav->navigationBar().backButton().currentTitleColor(), View::systemTintColor());
}

TEST_F(ui_Navigation, ModalPresentationSlidesUpAndDismissalSlidesDown) {
    auto sheet = std::make_shared<Page>("Mail");
    int presented = 0, dismissed = 0;
    nav->presentViewController(sheet, true, [&] { ++presented; });
    EXPECT_EQ(nav->presentedViewController(), sheet);
    EXPECT_EQ(sheet->presentingViewController(), nav.get());
    EXPECT_EQ(nav->visibleViewController(), sheet.get());
    // The sheet's view goes straight into the window, not into the navigation controller's view,
    // so it covers the bar as well.
    EXPECT_EQ(sheet->view()->superview(), window.get());
    EXPECT_EQ(sheet->view()->presentationFrame(now()).minY(), 568);
    EXPECT_EQ(calls, (std::vector<std::string>{"Mail.didLoad", "Settings.willDisappear", "Mail.willAppear"}));
    // A second presentation while one is shown does nothing.
    nav->presentViewController(std::make_shared<Page>("Other"), false, [&] { ++presented; });
    advance(ViewController::modalDuration + 0.01);
    // Both presentations would raise this counter, so 1 shows that the refused one did not run its
    // completion either.
    EXPECT_EQ(presented, 1);
    EXPECT_EQ(sheet->view()->presentationFrame(now()).minY(), 0);

    calls.clear();
    sheet->dismissViewController(true, [&] { ++dismissed; });  // asked of the presented one
    // The presenter lets go of the sheet at once, while the view stays in the window until the
    // slide is over.
    EXPECT_EQ(nav->presentedViewController(), nullptr);
    EXPECT_EQ(calls, (std::vector<std::string>{"Mail.willDisappear", "Settings.willAppear"}));
    EXPECT_EQ(sheet->view()->superview(), window.get());  // still sliding away
    advance(ViewController::modalDuration + 0.01);
    EXPECT_EQ(dismissed, 1);
    EXPECT_EQ(sheet->view()->superview(), nullptr);
    EXPECT_EQ(calls.back(), "Settings.didAppear");
    nav->dismissViewController(true, [&] { ++dismissed; });  // nothing left to dismiss
    advance(1);
    // With nothing presented the completion is not called, so the count stays at 1.
    EXPECT_EQ(dismissed, 1);
}
