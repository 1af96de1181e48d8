// The pager driven by real touches on the manual clock: swipes that
// complete (past half or flicked) or spring back, the delegate's calls and
// the pages' appearance calls, the ends of the data source, programmatic
// page changes, the page indicator, and modal presentation.
#include "ManualClockFixture.h"

#include "platform/ui/PageViewController.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace ui;

namespace {

// Sends touches with explicit timestamps to a pager in a 320 by 568 window and checks which page
// ends up shown. Pages and the delegate write to this one list, so a test can compare the order
// between appearance calls and delegate calls as well as within each. A gesture is delivered while
// the clock stands still, and settle() then lets the pager finish its animation. The last test
// checks the page indicator alone, without a window or clock.
std::vector<std::string> calls;

// Unlike a page that names itself, this one leaves its title unset; Pages gives it one, and
// nameOf() reads that title for the delegate's entries.
class Page : public ViewController {
public:
    Page(int index, std::string name) : index(index), name_(std::move(name)) {}
    void viewWillAppear(bool) override { calls.push_back(name_ + ".willAppear"); }
    void viewDidAppear(bool) override { calls.push_back(name_ + ".didAppear"); }
    void viewWillDisappear(bool) override { calls.push_back(name_ + ".willDisappear"); }
    void viewDidDisappear(bool) override { calls.push_back(name_ + ".didDisappear"); }
    // The page's position in Pages::pages, from which the data source finds its neighbours.
    const int index;

private:
    std::string name_;
};

// Accepts a null controller, so an entry can still be written when there is no page.
std::string nameOf(const ViewController::Ptr& c) { return c ? c->title() : "none"; }

// Three pages in a row; records what the delegate hears.
class Pages : public PageViewControllerDataSource, public PageViewControllerDelegate {
public:
    Pages() {
        for (int i = 0; i < 3; ++i) {
            pages.push_back(std::make_shared<Page>(i, "p" + std::to_string(i)));
            pages.back()->setTitle("p" + std::to_string(i));
        }
    }
    // Null means there is no page on that side. The cast relies on the pagers in these tests being
    // given Page objects and nothing else.
    ViewController::Ptr viewControllerBefore(PageViewController&, ViewController& page) override {
        const int i = static_cast<Page&>(page).index;
        return i > 0 ? pages[i - 1] : nullptr;
    }
    ViewController::Ptr viewControllerAfter(PageViewController&, ViewController& page) override {
        const int i = static_cast<Page&>(page).index;
        // The size is cast to int to compare signed with signed. With three pages, index 2 gives 3
        // < 3, which is false, so the last page has no successor.
        return i + 1 < int(pages.size()) ? pages[i + 1] : nullptr;
    }
    std::int64_t presentationCount(PageViewController&) override { return count; }
    std::int64_t presentationIndex(PageViewController&) override { return 0; }
    void willTransitionTo(PageViewController&, const std::vector<ViewController::Ptr>& pending) override {
        // at() throws on an empty list, so a call without a page fails the test instead of reading
        // past the end.
        calls.push_back("willTransitionTo " + nameOf(pending.at(0)));
    }
    void didFinishAnimating(PageViewController&, bool finished, const std::vector<ViewController::Ptr>& previous,
                            bool completed) override {
        // The two flags are separate: finished tells whether the animation ran to its end,
        // completed whether the page changed. A swipe that springs back gives 1 and 0.
        calls.push_back(std::string("didFinish finished=") + (finished ? "1" : "0") + " previous=" +
                        nameOf(previous.at(0)) + " completed=" + (completed ? "1" : "0"));
    }
    // Keeps the pages alive after a pager has let go of them, so tests can still inspect a page
    // that was swiped away.
    std::vector<std::shared_ptr<Page>> pages;
    // Tests change this to alter what the indicator is told.
    std::int64_t count = 3;
};

class ui_PageViewController : public ManualClockTest {
protected:
    // The data source and delegate are in place before the first page is set. The final clear
    // drops the calls caused by showing that page, so tests see only what they trigger.
    void SetUp() override {
        ManualClockTest::SetUp();
        calls.clear();
        pager->setDataSource(&source);
        pager->setDelegate(&source);
        pager->setViewControllers({source.pages[0]}, PageViewController::Direction::forward, false);
        window->makeKeyAndVisible();
        window->setRootViewController(pager);
        calls.clear();
    }
    // The window gives up the pager while the manual clock is still installed; the base class then
    // puts the earlier clock back.
    void TearDown() override {
        window->setRootViewController(nullptr);
        ManualClockTest::TearDown();
    }

    // A straight drag from `a` to `b` in `steps` moves over `seconds`, then lifted there.
    void drag(Point a, Point b, double seconds, int steps = 10) {
        const double t0 = now();
        window->sendTouch(TouchPhase::Began, a, t0);
        // The moves are evenly spaced in distance and time: 300 to 100 in ten steps over 1 s is 20
        // points every 0.1 s, a steady 200 points a second. Only the timestamps advance, not the
        // clock.
        for (int i = 1; i <= steps; ++i) {
            const double f = double(i) / steps;
            window->sendTouch(TouchPhase::Moved, {a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f}, t0 + seconds * f);
        }
    }
    void lift(Point p, double at) { window->sendTouch(TouchPhase::Ended, p, at); }
    void swipe(Point a, Point b, double seconds) {
        drag(a, b, seconds);
        // Lifts where the last move ended, 0.01 s after it, so the finger's speed over the last
        // moves still counts at release.
        lift(b, now() + seconds + 0.01);
    }
    void settle() { advance(PageViewController::settleDuration + 0.01); }
    ViewController* current() const { return pager->viewControllers().at(0).get(); }
    // Checks that the view is loaded before asking for it, so the question itself does not create
    // a view.
    bool inPager(const std::shared_ptr<Page>& p) const {
        return p->isViewLoaded() && p->view()->superview() == pager->view().get();
    }

    // Declared before the pager, which is handed its address, so it is destroyed after the pager.
    Pages source;
    PageViewController::Ptr pager = PageViewController::make();
    Window::Ptr window = Window::make({0, 0, 320, 568});
};

}  // namespace

TEST_F(ui_PageViewController, ASwipePastHalfCompletesAndTellsTheDelegateAndThePages) {
    swipe({300, 300}, {100, 300}, 1.0);  // 200 of 320 points, slowly
    // The delegate hears first, then the old page, then the new one, all before the clock has
    // moved.
    EXPECT_EQ(calls, (std::vector<std::string>{"willTransitionTo p1", "p0.willDisappear", "p1.willAppear"}));
    EXPECT_TRUE(pager->isTransitioning());
    calls.clear();
    settle();
    EXPECT_EQ(current(), source.pages[1].get());
    // On completion both pages are told before the delegate, whose entry names the page that was
    // left.
    EXPECT_EQ(calls, (std::vector<std::string>{"p0.didDisappear", "p1.didAppear",
                                               "didFinish finished=1 previous=p0 completed=1"}));
    EXPECT_FALSE(pager->isTransitioning());
    EXPECT_FALSE(inPager(source.pages[0]));
    EXPECT_TRUE(inPager(source.pages[1]));
    EXPECT_EQ(source.pages[1]->view()->frame(), pager->view()->bounds());
    EXPECT_EQ(source.pages[1]->parentViewController(), pager.get());
    EXPECT_EQ(source.pages[0]->parentViewController(), nullptr);
    EXPECT_EQ(pager->pageControl().currentPage(), 1);
}

TEST_F(ui_PageViewController, ThePagesFollowTheFingerSideBySide) {
    drag({300, 300}, {200, 300}, 0.5);
    const double mid = 160;
    // The finger moved 100 points left, so the old page's centre is at 60 and the new one's at
    // 380, still one page width of 320 apart.
    EXPECT_DOUBLE_EQ(source.pages[0]->view()->center().x, mid - 100);
    EXPECT_DOUBLE_EQ(source.pages[1]->view()->center().x, mid + 320 - 100);
    // Back past where it started: the old page does not move the other way.
    window->sendTouch(TouchPhase::Moved, {320, 300}, now() + 0.6);
    EXPECT_DOUBLE_EQ(source.pages[0]->view()->center().x, mid);
    lift({320, 300}, now() + 0.7);
    settle();
    EXPECT_EQ(current(), source.pages[0].get());
}

TEST_F(ui_PageViewController, ASwipeReleasedEarlySpringsBackAndIsInterrupted) {
    swipe({300, 300}, {220, 300}, 1.0);  // a quarter, slowly
    calls.clear();
    advance(PageViewController::settleDuration / 2);
    // At release the new page's centre was at 160 + 320 - 80 = 400. A larger value halfway through
    // means it is moving back out to the right.
    EXPECT_GT(source.pages[1]->view()->presentationCenter(now()).x, 160 + 240);  // on its way back out
    settle();
    EXPECT_EQ(current(), source.pages[0].get());
    // The list was cleared after the lift, so all five entries come while the page settles. The
    // new page had been told it would appear, so it gets a matching disappearance, and the old
    // page is told it appears again.
    EXPECT_EQ(calls, (std::vector<std::string>{"p1.willDisappear", "p0.willAppear", "p1.didDisappear",
                                               "p0.didAppear", "didFinish finished=1 previous=p0 completed=0"}));
    EXPECT_FALSE(inPager(source.pages[1]));
    EXPECT_EQ(source.pages[1]->parentViewController(), nullptr);
    EXPECT_EQ(source.pages[0]->view()->frame(), pager->view()->bounds());
    // The presentation frame is checked too, to show that no animation is still moving the page.
    EXPECT_EQ(source.pages[0]->view()->presentationFrame(now()), pager->view()->bounds());
    EXPECT_EQ(pager->pageControl().currentPage(), 0);
}

TEST_F(ui_PageViewController, AQuickFlickCompletesAndAFlickBackCancels) {
    // 60 points is well short of half the width, but at 1200 points a second the speed decides.
    swipe({300, 300}, {240, 300}, 0.05);  // 60 points in 50 ms
    settle();
    EXPECT_EQ(current(), source.pages[1].get());

    // Past half, then thrown back toward the old page: cancelled.
    calls.clear();
    drag({300, 300}, {60, 300}, 1.0);
    // Still 180 points left of the start, more than half of 320, yet moving right by 60 points in
    // 0.05 s. The direction of the throw outweighs the position.
    window->sendTouch(TouchPhase::Moved, {120, 300}, now() + 1.05);  // still past half
    lift({120, 300}, now() + 1.06);
    settle();
    EXPECT_EQ(current(), source.pages[1].get());
    EXPECT_EQ(calls.back(), "didFinish finished=1 previous=p1 completed=0");
}

TEST_F(ui_PageViewController, NothingHappensPastEitherEndOfTheDataSource) {
    swipe({20, 300}, {300, 300}, 0.3);  // backwards from the first page
    settle();
    EXPECT_EQ(current(), source.pages[0].get());
    // With no page on that side no transition begins: neither the delegate nor a page hears
    // anything.
    EXPECT_TRUE(calls.empty());
    EXPECT_DOUBLE_EQ(source.pages[0]->view()->center().x, 160);

    pager->setViewControllers({source.pages[2]}, PageViewController::Direction::forward, false);
    // Drops the calls made by jumping to the last page, so the empty list below speaks for the
    // swipe alone.
    calls.clear();
    swipe({300, 300}, {20, 300}, 0.3);
    settle();
    EXPECT_EQ(current(), source.pages[2].get());
    EXPECT_TRUE(calls.empty());
}

TEST_F(ui_PageViewController, AVerticalDragDoesNotPageAHorizontalPager) {
    // Moves 300 points up and only 10 to the left, so the drag counts as vertical.
    swipe({160, 400}, {150, 100}, 0.3);
    settle();
    EXPECT_EQ(current(), source.pages[0].get());
    EXPECT_TRUE(calls.empty());
}

TEST_F(ui_PageViewController, ASwipeOnAViewThatPansItselfIsLeftToThatView) {
    auto strip = View::make({0, 200, 320, 100});
    int stripPans = 0;
    auto pan = std::make_shared<PanGestureRecognizer>();
    // Adds 1 only when the pan reaches Ended, so one complete swipe counts once however many moves
    // it has.
    pan->addTarget([&](GestureRecognizer& r) { stripPans += r.state() == GestureState::Ended; });
    strip->addGestureRecognizer(pan);
    source.pages[0]->view()->addSubview(strip);
    // The strip covers y from 200 to 300, so a touch at 250 starts on it.
    swipe({300, 250}, {20, 250}, 0.3);
    settle();
    EXPECT_EQ(stripPans, 1);
    EXPECT_EQ(current(), source.pages[0].get());
    EXPECT_TRUE(calls.empty());
    swipe({300, 400}, {20, 400}, 0.3);  // below it: pages
    settle();
    EXPECT_EQ(current(), source.pages[1].get());
}

TEST_F(ui_PageViewController, SettingPagesAnimatedSlidesThemInWithoutTheDelegate) {
    std::vector<bool> done;
    pager->setViewControllers({source.pages[2]}, PageViewController::Direction::reverse, true,
                              [&](bool finished) { done.push_back(finished); });
    // Reverse: the new page comes in from the left.
    EXPECT_DOUBLE_EQ(source.pages[2]->view()->presentationCenter(now()).x, 160 - 320);
    EXPECT_TRUE(done.empty());
    settle();
    EXPECT_EQ(done, std::vector<bool>{true});
    EXPECT_EQ(current(), source.pages[2].get());
    // No delegate entries appear between these: a change made by code reports through its
    // completion function instead.
    EXPECT_EQ(calls, (std::vector<std::string>{"p0.willDisappear", "p2.willAppear", "p0.didDisappear",
                                               "p2.didAppear"}));
    EXPECT_FALSE(inPager(source.pages[0]));
}

TEST_F(ui_PageViewController, SettingPagesDuringASwipeStopsTheSwipe) {
    // The finger is left down, so the pager is in the middle of a transition when the pages are
    // replaced.
    drag({300, 300}, {200, 300}, 0.5);
    calls.clear();
    pager->setViewControllers({source.pages[2]}, PageViewController::Direction::forward, false);
    // Index 4 is the fifth entry, after as many calls as the four appearance calls of a
    // spring-back. Here finished=0, since the transition was cut off.
    EXPECT_EQ(calls.at(4), "didFinish finished=0 previous=p0 completed=0");
    EXPECT_EQ(current(), source.pages[2].get());
    EXPECT_FALSE(inPager(source.pages[0]));
    EXPECT_FALSE(inPager(source.pages[1]));
    // The rest of the drag moves nothing.
    window->sendTouch(TouchPhase::Moved, {50, 300}, now() + 0.6);
    // The touch that began the swipe is still delivered to its end, but it no longer belongs to a
    // transition and must not shift the new page.
    lift({50, 300}, now() + 0.7);
    settle();
    EXPECT_EQ(current(), source.pages[2].get());
    EXPECT_DOUBLE_EQ(source.pages[2]->view()->center().x, 160);
}

TEST_F(ui_PageViewController, ThePageIndicatorShowsTheCountAndFollowsCompletedSwipes) {
    const PageControl& dots = pager->pageControl();
    EXPECT_FALSE(dots.isHidden());
    EXPECT_EQ(dots.numberOfPages(), 3);
    EXPECT_EQ(dots.dots().size(), 3u);
    EXPECT_EQ(dots.frame().maxY(), 568);
    // A swipe of 280 points turns one page, so reaching index 2 takes two swipes.
    swipe({300, 300}, {20, 300}, 0.3);
    settle();
    swipe({300, 300}, {20, 300}, 0.3);
    settle();
    EXPECT_EQ(dots.currentPage(), 2);
    swipe({20, 300}, {300, 300}, 0.3);
    settle();
    EXPECT_EQ(dots.currentPage(), 1);
    // Without a count there is no indicator.
    source.count = 0;
    // Setting the pages makes the pager take up the new count of 0.
    pager->setViewControllers({source.pages[0]}, PageViewController::Direction::forward, false);
    EXPECT_TRUE(dots.isHidden());
}

TEST_F(ui_PageViewController, VerticalPagersPageUpwards) {
    auto vertical = PageViewController::make(PageViewController::Style::scroll, PageViewController::Orientation::vertical);
    vertical->setDataSource(&source);
    vertical->setDelegate(&source);
    vertical->setViewControllers({source.pages[0]}, PageViewController::Direction::forward, false);
    window->setRootViewController(vertical);
    // 350 points upwards is more than half of the 568-point height, and upwards leads to the next
    // page.
    swipe({160, 500}, {160, 150}, 0.5);
    settle();
    EXPECT_EQ(vertical->viewControllers().at(0), source.pages[1]);
    window->setRootViewController(pager);
}

TEST_F(ui_PageViewController, AttachedChildrenKeepThePagerAsParentWhenNotShown) {
    // A page attached by hand differs from one the pager took in only to show it: the latter loses
    // its parent when swiped away, while this one keeps it until it is removed explicitly.
    pager->addChildViewController(source.pages[1]);
    EXPECT_EQ(source.pages[1]->parentViewController(), pager.get());
    swipe({300, 300}, {20, 300}, 0.3);
    settle();
    swipe({20, 300}, {300, 300}, 0.3);
    settle();
    EXPECT_EQ(current(), source.pages[0].get());
    EXPECT_EQ(source.pages[1]->parentViewController(), pager.get());
    pager->removeChildViewController(source.pages[1].get());
    EXPECT_EQ(source.pages[1]->parentViewController(), nullptr);
    // Page 0 is on screen at this point, so this list holds the pages attached by hand and not the
    // one merely shown.
    EXPECT_TRUE(pager->childViewControllers().empty());
}

// The pager as a modal page: it slides up over the presenter and back down.
TEST_F(ui_PageViewController, PresentedModallyAndDismissed) {
    auto presenter = ViewController::make();
    window->setRootViewController(presenter);
    auto modal = PageViewController::make();
    modal->setDataSource(&source);
    modal->setDelegate(&source);
    modal->setViewControllers({source.pages[0]}, PageViewController::Direction::forward, false);
    // Clears the list so that only the calls caused by the presentation are compared.
    calls.clear();
    presenter->presentViewController(modal, true);
    EXPECT_EQ(modal->view()->window(), window.get());
    advance(ViewController::modalDuration + 0.01);
    // The pager passes its own appearance on to the page it shows, once for each call.
    EXPECT_EQ(calls, (std::vector<std::string>{"p0.willAppear", "p0.didAppear"}));
    EXPECT_EQ(modal->view()->frame(), window->bounds());

    swipe({300, 300}, {20, 300}, 0.3);
    settle();
    EXPECT_EQ(modal->viewControllers().at(0), source.pages[1]);

    calls.clear();
    modal->dismissViewController(true);
    advance(ViewController::modalDuration + 0.01);
    EXPECT_EQ(modal->view()->window(), nullptr);
    EXPECT_EQ(presenter->presentedViewController(), nullptr);
    // The swipe changed the page, so the dismissal is passed on to p1 and p0 hears nothing more.
    EXPECT_EQ(calls, (std::vector<std::string>{"p1.willDisappear", "p1.didDisappear"}));
    window->setRootViewController(pager);
}

TEST(ui_PageControl, DrawsOneDotPerPageCentredWithTheCurrentOneBright) {
    auto control = PageControl::make({0, 0, 320, PageControl::height});
    control->setNumberOfPages(3);
    control->setCurrentPage(1);
    // Places the dots, whose frames are read below.
    control->layoutIfNeeded();
    ASSERT_EQ(control->dots().size(), 3u);
    const double width = PageControl::widthForPages(3);
    // Three dots of 7 points and the two gaps of 9 between them make 39, so the row runs from
    // 140.5 to 179.5.
    EXPECT_DOUBLE_EQ(width, 3 * 7.0 + 2 * 9.0);
    EXPECT_DOUBLE_EQ(control->dots()[0]->frame().minX(), 160 - width / 2);
    EXPECT_DOUBLE_EQ(control->dots()[2]->frame().maxX(), 160 + width / 2);
    EXPECT_DOUBLE_EQ(control->dots()[1]->center().y, PageControl::height / 2);
    EXPECT_EQ(control->dots()[1]->backgroundColor(), control->currentPageIndicatorTintColor());
    EXPECT_EQ(control->dots()[0]->backgroundColor(), control->pageIndicatorTintColor());

    control->setCurrentPage(7);  // clamped to the last
    EXPECT_EQ(control->currentPage(), 2);
    control->setNumberOfPages(1);
    // Lowering the count pulls the current page back into range, here from 2 to 0.
    EXPECT_EQ(control->currentPage(), 0);
    EXPECT_EQ(control->dots().size(), 1u);
    control->setHidesForSinglePage(true);
    // The count is still 1; the setting only takes the dot away, and does so without another
    // layout call.
    EXPECT_TRUE(control->dots().empty());
    control->setNumberOfPages(-4);
    // A negative count is stored as 0.
    EXPECT_EQ(control->numberOfPages(), 0);
}
