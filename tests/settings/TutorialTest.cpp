// The tutorial: the pager's pages and paging rules, the entrances, the
// welcome panel's picture and exit, and the tap and hold demonstrations.
#include "TutorialHost.h"

#include "platform/ui/Label.h"
#include "platform/ui/ViewTransition.h"
#include "settings/pages/PageTheme.h"
#include "settings/tutorial/OrreryHoldTutViewController.h"
#include "settings/tutorial/OrreryTapTutViewController.h"
#include "settings/tutorial/PurchaseViewController.h"
#include "settings/tutorial/TutorialDebugState.h"

#include <nlohmann/json.hpp>

#include <numbers>

using namespace settings::tutorial;

namespace {

// Collects label texts from the item views the carousel holds at this moment, which need not be
// one for each item. The cast passes over the icon, the other child of an item view.
std::vector<std::string> itemLabels(const Zoetrope& carousel) {
    std::vector<std::string> labels;
    for (const auto& [index, view] : carousel.itemViews())
        for (const auto& child : view->subviews())
            if (auto* label = dynamic_cast<const ui::Label*>(child.get())) labels.push_back(label->text());
    return labels;
}

// An empty carousel counts as a failure, because all_of is true for an empty range and would hide
// missing items.
bool allRead(const Zoetrope& carousel, const std::string& text) {
    const auto labels = itemLabels(carousel);
    return !labels.empty() && std::all_of(labels.begin(), labels.end(), [&](const auto& l) { return l == text; });
}

}  // namespace

// The helpers work through pager_, which is null until presentTutorial has run, so each test
// presents the tutorial before it calls them.
class TutorialTest : public TutorialHost {
protected:
    Panel& current() { return *pager_->currentPanel(); }
    // A wrong index or panel class throws here and fails the test, instead of handing back a
    // reference to the wrong object.
    template <class P> P& panel(std::size_t i) { return dynamic_cast<P&>(*pager_->panels().at(i)); }
    // Counts swipes from the page now showing, not from the first: goTo(1) on page 1 ends on page
    // 2. Settling after each swipe lets the page and its entrance finish before the next touch.
    void goTo(std::size_t page) {
        for (std::size_t i = 0; i < page; ++i) {
            swipe(true);
            settle(2);
        }
    }
};

// The three panels carry the indexes 0 to 2 and the empty page follows with 3, yet the page
// control shows only 3 pages, so the closing page never appears as one to the user.
TEST_F(TutorialTest, TheRowPresentsThePagerOnItsFirstPanelWithThePanelsAttached) {
    TutViewController& pager = presentTutorial();
    EXPECT_EQ(pager.view()->backgroundColor(), settings::pages::kAccentColor);
    ASSERT_EQ(pager.panels().size(), 3u);
    const std::vector<std::string> classes{"PurchaseViewController", "OrreryTapTutViewController",
                                           "OrreryHoldTutViewController"};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_STREQ(pager.panels()[i]->className(), classes[i].c_str());
        EXPECT_EQ(pager.panels()[i]->index(), std::int64_t(i));
        EXPECT_EQ(pager.panels()[i]->parentController().get(), &pager);
        EXPECT_EQ(pager.panels()[i]->parentViewController(), &pager);
    }
    ASSERT_NE(pager.emptyController(), nullptr);
    EXPECT_EQ(pager.emptyController()->index(), 3);
    EXPECT_EQ(pager.emptyController()->view()->backgroundColor(), ui::Color::clear());
    EXPECT_EQ(pager.childViewControllers().size(), 3u);  // panels 1 and 2 and the empty page
    EXPECT_EQ(pager.currentPanel(), pager.panels()[0].get());
    EXPECT_EQ(pager.pageControl().numberOfPages(), 3);
    EXPECT_EQ(pager.pageControl().currentPage(), 0);
    EXPECT_TRUE(panel<PurchaseViewController>(0).isFirstImage());
    // The title must be fully drawn once presentTutorial has settled, so the entrance has played
    // without any swipe.
    EXPECT_EQ(shownAlpha(*current().titleView()), 1.0f);
}

// Treats the pages as a chain of three panels and the empty page, and asks the data source for
// both neighbours of each. A null neighbour marks an end: before the first panel and after the
// empty page.
TEST_F(TutorialTest, PagingRulesStopBeforeTheFirstAndAfterTheEmptyPage) {
    TutViewController& pager = presentTutorial();
    auto& rules = *pager.dataSource();
    struct Case {
        ui::ViewController* page;
        ui::ViewController* before;
        ui::ViewController* after;
    };
    const auto& p = pager.panels();
    const Case cases[] = {{p[0].get(), nullptr, p[1].get()},
                          {p[1].get(), p[0].get(), p[2].get()},
                          {p[2].get(), p[1].get(), pager.emptyController().get()},
                          {pager.emptyController().get(), p[2].get(), nullptr}};
    for (const Case& c : cases) {
        EXPECT_EQ(rules.viewControllerBefore(pager, *c.page).get(), c.before) << c.page->className();
        EXPECT_EQ(rules.viewControllerAfter(pager, *c.page).get(), c.after) << c.page->className();
    }
    // The two ends differ for the user: a swipe back on the first panel leaves the tutorial open,
    // while one beyond the last panel closes it.
    swipe(false);  // backwards on the first panel
    settle(2);
    EXPECT_EQ(pager.currentPanel(), p[0].get());
    EXPECT_EQ(root_->presentedViewController().get(), &pager);
}

// Calls displayPanel directly, so the entrance starts at a known moment on the manual clock and
// can be sampled at 0, 0.25, 0.51 and 1.01 seconds.
TEST_F(TutorialTest, TheEntranceBringsTheTitleFromTheRightThenTheDescriptionFromTheLeft) {
    presentTutorial();
    PurchaseViewController& welcome = panel<PurchaseViewController>(0);
    // Read while the panel is at rest, these frames are the targets the moving views are measured
    // against.
    const ui::Rect title = welcome.titleView()->frame(), description = welcome.descriptionView()->frame();
    welcome.displayPanel();
    // Before the clock moves the title is already transparent and drawn 30 points to the right of
    // its place, so no frame shows it at rest first.
    EXPECT_NEAR(shownAlpha(*welcome.titleView()), 0, 1e-6);
    EXPECT_DOUBLE_EQ(shownFrame(*welcome.titleView()).minX(), title.minX() + 30);
    EXPECT_NEAR(shownAlpha(*welcome.exitBtn()), 0, 1e-6);
    // At 0.25 seconds the title is between its start and its place, and the description is still
    // hidden: the two movements run one after the other.
    foundation::RunLoop::main().advanceBy(0.25);
    EXPECT_GT(shownFrame(*welcome.titleView()).minX(), title.minX());
    EXPECT_LT(shownFrame(*welcome.titleView()).minX(), title.minX() + 30);
    EXPECT_NEAR(shownAlpha(*welcome.descriptionView()), 0, 1e-6);
    // At 0.51 seconds the title has arrived and the description has only just begun, still faint
    // and to the left of its place.
    foundation::RunLoop::main().advanceBy(0.26);
    EXPECT_EQ(shownAlpha(*welcome.titleView()), 1.0f);
    EXPECT_EQ(shownFrame(*welcome.titleView()), title);
    EXPECT_LT(shownFrame(*welcome.descriptionView()).minX(), description.minX());
    EXPECT_LT(shownAlpha(*welcome.descriptionView()), 0.2f);
    // At 1.01 seconds both movements are over and the exit button has faded in as well.
    foundation::RunLoop::main().advanceBy(0.5);
    EXPECT_EQ(shownFrame(*welcome.descriptionView()), description);
    EXPECT_EQ(shownAlpha(*welcome.descriptionView()), 1.0f);
    EXPECT_EQ(shownAlpha(*welcome.exitBtn()), 1.0f);
}

TEST_F(TutorialTest, ACompletedSwipeShowsTheNextPanelsEntranceAndAReleasedOneReplaysNothing) {
    TutViewController& pager = presentTutorial();
    // The released swipe drags 56 points, from x 215.5 to 159.5, over 30 frames, which is too
    // short and slow to turn the page.
    swipe(true, true);
    settle(0.05);
    EXPECT_EQ(shownAlpha(*current().titleView()), 1.0f) << "a released swipe replays no entrance";
    settle(1);
    EXPECT_EQ(pager.currentPanel(), pager.panels()[0].get());
    EXPECT_FALSE(pager.isTransitioning());

    // The full swipe drags 224 points, from x 299.5 to 75.5, over 15 frames and turns the page.
    swipe(true);
    // Stops 0.02 seconds after the page has come to rest, when the entrance has started but the
    // title is still almost transparent. A longer wait would miss the start.
    foundation::RunLoop::main().advanceBy(ui::PageViewController::settleDuration + 0.02);
    ASSERT_EQ(pager.currentPanel(), pager.panels()[1].get());
    EXPECT_LT(shownAlpha(*current().titleView()), 0.2f) << "the entrance starts when the swipe completes";
    settle(1.1);
    EXPECT_EQ(shownAlpha(*current().titleView()), 1.0f);
    EXPECT_EQ(shownAlpha(*current().descriptionView()), 1.0f);
    EXPECT_EQ(pager.pageControl().currentPage(), 1);
}

// The welcome panel has already played its entrance once when the tutorial opened, so a faint
// title after swiping back shows that the entrance runs on each arrival, not just on the first.
TEST_F(TutorialTest, GoingBackToAPanelPlaysItsEntranceAgain) {
    TutViewController& pager = presentTutorial();
    goTo(1);
    swipe(false);
    foundation::RunLoop::main().advanceBy(ui::PageViewController::settleDuration + 0.02);
    ASSERT_EQ(pager.currentPanel(), pager.panels()[0].get());
    EXPECT_LT(shownAlpha(*current().titleView()), 0.2f);
    EXPECT_LT(shownAlpha(*panel<PurchaseViewController>(0).exitBtn()), 0.05f);
    EXPECT_EQ(pager.pageControl().currentPage(), 0);
    settle(1.1);
    EXPECT_EQ(shownAlpha(*panel<PurchaseViewController>(0).exitBtn()), 1.0f);
}

// Catches the empty page as the current one just after the swipe settles, then gives it another
// second to close the tutorial.
TEST_F(TutorialTest, SwipingPastTheLastPanelShowsTheEmptyPageThenClosesTheTutorial) {
    TutViewController& pager = presentTutorial();
    goTo(2);
    ASSERT_EQ(pager.currentPanel(), pager.panels()[2].get());
    swipe(true);
    foundation::RunLoop::main().advanceBy(ui::PageViewController::settleDuration + 0.02);
    EXPECT_EQ(pager.currentPanel(), pager.emptyController().get());
    settle(1);
    EXPECT_EQ(root_->presentedViewController(), nullptr);
}

TEST_F(TutorialTest, TheExitButtonClosesTheTutorial) {
    // The fixture's pager_ shares ownership, so this reference can still be read after the
    // tutorial has been dismissed.
    TutViewController& pager = presentTutorial();
    tapView(*panel<PurchaseViewController>(0).exitBtn());
    EXPECT_EQ(root_->presentedViewController(), nullptr);
    EXPECT_EQ(pager.presentingViewController(), nullptr);
}

// The picture is wider than high: only taps in the square about its centre count.
TEST_F(TutorialTest, CountedTapsTurnThePictureOverToTheCreditsAndBack) {
    presentTutorial();
    PurchaseViewController& welcome = panel<PurchaseViewController>(0);
    ui::ImageView& picture = *welcome.orreryImageView();
    const ui::Rect b = picture.bounds();
    ASSERT_GT(b.width(), b.height());
    // The turn is checked while it runs: no settling after the tap.
    const auto tapIn = [&](double x, double y) {
        // Touches are sent in window coordinates, so the point is converted out of the picture's
        // own space first.
        const ui::Point p = picture.convertPointToView({x, y}, nullptr);
        touch(ui::TouchPhase::Began, p);
        touch(ui::TouchPhase::Ended, p);
    };

    // The square reaches half the picture's height to each side of the centre. In a picture of 320
    // by 200 it spans x 60 to 260, and this tap at x 55 falls just outside.
    tapIn(b.midX() - b.height() / 2 - 5, b.midY());  // beside the square
    EXPECT_TRUE(welcome.isFirstImage());
    EXPECT_EQ(picture.layer().animationForKey("transition"), nullptr);

    // Kept for comparison, since a changed name alone would not prove that other pixels are shown.
    const auto iconPixels = picture.image();
    // With the same size this is x 255, y 10: far from the centre both ways, but still inside the
    // square.
    tapIn(b.midX() + b.height() / 2 - 5, 10);  // inside the square, near its corner
    EXPECT_FALSE(welcome.isFirstImage());
    EXPECT_STREQ(welcome.pictureName(), "Credits-WB.png");
    auto flip = std::dynamic_pointer_cast<const ui::FlipTransition>(picture.layer().animationForKey("transition"));
    ASSERT_NE(flip, nullptr);
    EXPECT_EQ(flip->type(), ui::kFlipFromRight);
    EXPECT_DOUBLE_EQ(flip->duration(), 0.3);
    ASSERT_NE(picture.image(), nullptr);
    EXPECT_NE(picture.image(), iconPixels);
    // The first turn has to finish here, so that the animation found after the next tap belongs to
    // that tap.
    settle();

    tapIn(b.midX(), b.midY());
    EXPECT_TRUE(welcome.isFirstImage());
    flip = std::dynamic_pointer_cast<const ui::FlipTransition>(picture.layer().animationForKey("transition"));
    ASSERT_NE(flip, nullptr);
    // Turning back flips from the opposite side to the turn towards the credits.
    EXPECT_EQ(flip->type(), ui::kFlipFromLeft);
}

TEST_F(TutorialTest, APictureThatCannotBeReadLeavesThePictureEmpty) {
    presentTutorial();
    // Removed only after the tutorial is open, so the tap is what meets the missing file. The
    // panel still changes over to the credits side; just the image is null.
    std::filesystem::remove(*foundation::hostPath(settings::host::bundleResourcePath("Credits-WB.png", "")));
    PurchaseViewController& welcome = panel<PurchaseViewController>(0);
    tapView(*welcome.orreryImageView());
    EXPECT_FALSE(welcome.isFirstImage());
    EXPECT_EQ(welcome.orreryImageView()->image(), nullptr);
}

TEST_F(TutorialTest, ThePanelsCarouselsAreSmallCylindersOfTwentyLabelledIcons) {
    TutViewController& pager = presentTutorial();
    goTo(1);
    for (std::size_t i : {1u, 2u}) {
        auto& demo = dynamic_cast<CarouselPanel&>(*pager.panels()[i]);
        // The pager has been taken only as far as panel 1, so panel 2 is asked for its view here
        // to make sure its carousel exists before it is examined.
        demo.view();
        Zoetrope& carousel = *demo.carousel();
        EXPECT_EQ(carousel.type(), ZoetropeTypeCylinder);
        EXPECT_DOUBLE_EQ(carousel.decelerationRate(), 0.85);
        EXPECT_TRUE(carousel.clipsToBounds());
        EXPECT_TRUE(carousel.superview()->clipsToBounds());
        EXPECT_EQ(carousel.numberOfItems(), 20);
        EXPECT_EQ(carousel.dataSource(), &demo);
        EXPECT_EQ(carousel.delegate(), &demo);
        // The last argument is the carousel's own default. The panel replaces it for these
        // options, as in 12 for a visible count of 8, and hands it back unchanged for one it does
        // not set, as the radius of 77 shows.
        EXPECT_EQ(demo.valueForOption(carousel, ZoetropeOptionBackfaces, 1), 0);
        EXPECT_EQ(demo.valueForOption(carousel, ZoetropeOptionVisibleCount, 8), 12);
        EXPECT_DOUBLE_EQ(demo.valueForOption(carousel, ZoetropeOptionArcAngle, 1), std::numbers::pi);
        EXPECT_DOUBLE_EQ(demo.valueForOption(carousel, ZoetropeOptionSpacing, 1), 1.2);
        EXPECT_EQ(demo.valueForOption(carousel, ZoetropeOptionRadius, 77), 77);

        const auto reused = ui::View::make();
        // A view offered for reuse is ignored: the panel builds a new one, so the two children
        // checked below do not pile up on an old view.
        const auto item = demo.viewForItemAtIndex(carousel, 0, reused);
        EXPECT_NE(item, reused);
        EXPECT_EQ(item->frame(), (ui::Rect{0, 0, 60, 74}));
        ASSERT_EQ(item->subviews().size(), 2u);
        auto& icon = dynamic_cast<ui::ImageView&>(*item->subviews()[0]);
        EXPECT_EQ(icon.frame(), (ui::Rect{0, 0, 62, 62}));
        EXPECT_EQ(icon.contentMode(), ui::ContentMode::aspectFit);
        EXPECT_NE(icon.image(), nullptr);
        auto& label = dynamic_cast<ui::Label&>(*item->subviews()[1]);
        EXPECT_EQ(label.fontName(), "HelveticaNeue");
        EXPECT_EQ(label.fontSize(), 11);
        EXPECT_EQ(label.textAlignment(), ui::TextAlignment::center);
        // The label starts half a point below the icon's 62 and ends at 81.5, beyond the item's
        // height of 74. Its middle at 30 is half the item's width of 60, while the icon is two
        // points wider than the item.
        EXPECT_DOUBLE_EQ(label.frame().minY(), 62.5);
        EXPECT_DOUBLE_EQ(label.frame().height(), 19);
        EXPECT_NEAR(label.frame().midX(), 30, 1e-9);
    }
}

// The change goes one way: a hold leaves the labels alone, the first tap changes all of them, and
// a second tap does not change them back.
TEST_F(TutorialTest, ATapOnAnyItemRelabelsThemAllPressedForGood) {
    TutViewController& pager = presentTutorial();
    goTo(1);
    auto& tap = panel<OrreryTapTutViewController>(1);
    Zoetrope& carousel = *tap.carousel();
    EXPECT_TRUE(allRead(carousel, "Item"));
    press(centre(carousel), 1.0);  // a hold shows nothing
    settle();
    EXPECT_TRUE(allRead(carousel, "Item"));
    EXPECT_FALSE(tap.pressed());
    tapView(*carousel.currentItemView());
    EXPECT_TRUE(tap.pressed());
    EXPECT_TRUE(allRead(carousel, "PRESSED!"));
    tapView(*carousel.currentItemView());
    EXPECT_TRUE(allRead(carousel, "PRESSED!"));
    EXPECT_EQ(pager.currentPanel(), &tap);
}

// Each hold lowers the section by one and wraps around, giving 0, 2, 1, 0 with the letters D, F,
// B, D. The touch stays down through the change, so the next filter does not wait for the finger
// to lift.
TEST_F(TutorialTest, ThreeHoldsShowFavoritedBadgedThenDefaultSlidingOutAndIn) {
    presentTutorial();
    goTo(2);
    auto& hold = panel<OrreryHoldTutViewController>(2);
    Zoetrope& carousel = *hold.carousel();
    // The centre and height at rest are the yardstick for both halves of the slide, so they are
    // read before the first hold.
    const ui::Point rest = carousel.center();
    const double height = carousel.bounds().height();
    EXPECT_EQ(hold.holdSection(), 0);
    EXPECT_TRUE(allRead(carousel, "Default"));
    struct Step {
        std::int64_t section;
        const char* letter;
        const char* label;
    };
    for (const Step& s : {Step{2, "F", "Favorited"}, Step{1, "B", "Badged"}, Step{0, "D", "Default"}}) {
        touch(ui::TouchPhase::Began, centre(carousel));
        foundation::RunLoop::main().advanceBy(0.55);  // the hold begins; the carousel slides out
        EXPECT_GT(carousel.presentationCenter(foundation::mediaTime()).y, rest.y + height / 4);
        foundation::RunLoop::main().advanceBy(0.1);  // and comes in from above with the next filter
        EXPECT_LT(carousel.presentationCenter(foundation::mediaTime()).y, rest.y);
        // At 0.65 seconds the section and the letter have already changed, while the carousel is
        // still on its way back in.
        EXPECT_EQ(hold.holdSection(), s.section);
        EXPECT_EQ(hold.holdStatusLabel()->text(), s.letter);
        touch(ui::TouchPhase::Ended, centre(carousel));
        settle();
        // Both the set centre and the drawn one must return, so that no offset adds up over the
        // three rounds.
        EXPECT_EQ(carousel.center(), rest);
        EXPECT_EQ(carousel.presentationCenter(foundation::mediaTime()), rest);
        EXPECT_TRUE(allRead(carousel, s.label)) << s.label;
    }
}

// The dump has the same keys to ask for on any panel, and those the current panel has no view for
// read as null: the welcome panel has no carousel or status, the hold panel no picture or exit
// button. A key left out altogether reads as null here too. namedView must resolve the same names
// to the live views.
TEST_F(TutorialTest, ThePagerDescribesItsCurrentPanelForTheDump) {
    TutViewController& pager = presentTutorial();
    auto state = nlohmann::json::parse(debugState(pager));
    EXPECT_EQ(state["page"], 0);
    EXPECT_EQ(state["pageCount"], 3);
    EXPECT_EQ(state["picture"], "Icon-WB.png");
    EXPECT_EQ(state["pictureShown"], true);
    EXPECT_EQ(state["title"]["alpha"], 1.0);
    EXPECT_EQ(state["exitButton"]["text"], "Exit Tutorial");
    EXPECT_EQ(state["carousel"], nullptr);
    EXPECT_EQ(state["status"], nullptr);
    EXPECT_EQ(namedView(pager, "picture"), panel<PurchaseViewController>(0).orreryImageView());
    EXPECT_EQ(namedView(pager, "carousel"), nullptr);

    goTo(2);
    state = nlohmann::json::parse(debugState(pager));
    EXPECT_EQ(state["page"], 2);
    EXPECT_EQ(state["exitButton"], nullptr);
    EXPECT_EQ(state["picture"], nullptr);
    EXPECT_EQ(state["status"], "D");
    ASSERT_TRUE(state["carousel"].is_object());
    EXPECT_FALSE(state["carousel"]["items"].empty());
    EXPECT_EQ(state["carousel"]["items"][0], "Default");
    // The loaded list and the label list run in parallel, one entry for each item view.
    EXPECT_EQ(state["carousel"]["loaded"].size(), state["carousel"]["items"].size());
    EXPECT_EQ(namedView(pager, "status"), panel<OrreryHoldTutViewController>(2).holdStatusLabel());
}

TEST_F(TutorialTest, APanelWithoutItsInterfaceFileIsAnEmptyPageAndTheTutorialStillWorks) {
    // SetUp has copied the interface files into the device root, so the file is removed there
    // before the tutorial opens.
    std::filesystem::remove(*foundation::hostPath(settings::host::bundleResourcePath("OrreryTapTutViewController.interface", "plist")));
    TutViewController& pager = presentTutorial();
    goTo(1);
    auto& tap = panel<OrreryTapTutViewController>(1);
    EXPECT_EQ(pager.currentPanel(), &tap);
    EXPECT_EQ(tap.carousel(), nullptr);
    EXPECT_EQ(tap.titleView(), nullptr);
    // One more swipe from page 1 reaches page 2: a panel whose views are all null must not stop
    // the paging or its entrance.
    goTo(1);
    EXPECT_EQ(pager.currentPanel(), pager.panels()[2].get());
}
