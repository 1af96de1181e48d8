// Flip transitions on the layer: the change shows at once in the model, the
// old look is snapshotted first, the turn's angle, and the completion.
#include "ManualClockFixture.h"

#include "platform/foundation/RunLoop.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ViewTransition.h"

#include <gtest/gtest.h>

#include <numbers>
#include <string>
#include <vector>

using namespace ui;

namespace {

// Runs flips on the manual clock and clears the snapshot function they share between tests.
class ui_ViewTransition : public ManualClockTest {
protected:
    // The snapshot function outlives a test unless cleared, and one set by a test can hold
    // references to that test's locals.
    void TearDown() override {
        setViewSnapshotter({});
        ManualClockTest::TearDown();
    }
    // Gives null when the layer has no animation under this key or one of another type. The
    // pointer does not own the flip, so fetch it again after the clock moves.
    const FlipTransition* flipOn(const View& v) const {
        return dynamic_cast<const FlipTransition*>(v.layer().animationForKey("transition").get());
    }
    // Equal in size, so tests tell the two apart by pointer.
    Image::Ptr red = Image::make(4, 4), blue = Image::make(4, 4);
};

}  // namespace

TEST_F(ui_ViewTransition, TheOldLookIsTakenBeforeTheChangeAndTheChangeIsImmediate) {
    auto picture = ImageView::make({0, 0, 40, 40});
    picture->setImage(red);
    std::vector<Image::Ptr> seen;
    setViewSnapshotter([&](const View& v, double time) {
        EXPECT_EQ(time, foundation::mediaTime());
        // The cast holds because the only view in transition here is the ImageView. Recording its
        // image shows which state it was in when the snapshot was taken.
        seen.push_back(static_cast<const ImageView&>(v).image());
        // A size unlike the 4 x 4 pictures, so a width of 8 below proves that the flip kept this
        // result.
        return Image::make(8, 8);
    });
    transitionWithView(*picture, 0.3, ViewTransitionOption::flipFromRight, [&] { picture->setImage(blue); });
    EXPECT_EQ(seen, std::vector<Image::Ptr>{red});
    // Checked before the clock moves: the model already holds the new picture while the flip has
    // yet to play.
    EXPECT_EQ(picture->image(), blue);
    const FlipTransition* flip = flipOn(*picture);
    ASSERT_TRUE(flip);
    EXPECT_EQ(flip->type(), kFlipFromRight);
    EXPECT_DOUBLE_EQ(flip->duration(), 0.3);
    ASSERT_TRUE(flip->oldLook());
    EXPECT_EQ(flip->oldLook()->pixelWidth(), 8);
    advance(0.31);
    EXPECT_FALSE(flipOn(*picture));  // gone once done
}

TEST_F(ui_ViewTransition, ChangesInsideAreNotAnimatedOnTheirOwn) {
    auto view = View::make({0, 0, 40, 40});
    auto child = View::make({0, 0, 10, 10});
    view->addSubview(child);
    transitionWithView(*view, 0.3, ViewTransitionOption::flipFromLeft, [&] { child->setFrame({20, 20, 10, 10}); });
    EXPECT_TRUE(child->layer().animationKeys().empty());
    // What is shown now equals the final frame, so the child did not start moving from its old
    // place.
    EXPECT_EQ(child->presentationFrame(now()), (Rect{20, 20, 10, 10}));
}

TEST_F(ui_ViewTransition, TheTurnGoesToEdgeOnAndBackFromTheOtherSide) {
    const auto right = FlipTransition::make(ViewTransitionOption::flipFromRight, nullptr);
    const auto left = FlipTransition::make(ViewTransitionOption::flipFromLeft, nullptr);
    const double quarter = std::numbers::pi / 4;
    EXPECT_DOUBLE_EQ(right->angleAt(0), 0);
    EXPECT_DOUBLE_EQ(right->angleAt(0.25), -quarter);
    // Past halfway the angle changes sign: it goes from 0 toward -90 degrees, continues from +90
    // and returns to 0, so the new look is never seen mirrored.
    EXPECT_DOUBLE_EQ(right->angleAt(0.75), quarter);
    EXPECT_DOUBLE_EQ(right->angleAt(1), 0);
    EXPECT_DOUBLE_EQ(left->angleAt(0.25), quarter);
    EXPECT_DOUBLE_EQ(left->angleAt(0.75), -quarter);
    EXPECT_TRUE(FlipTransition::showsOldLook(0.49));
    // The looks swap at exactly 0.5, when the view is edge-on and the change cannot be seen.
    EXPECT_FALSE(FlipTransition::showsOldLook(0.5));
}

TEST_F(ui_ViewTransition, TheCompletionRunsAtTheEndOrWithFalseWhenReplaced) {
    auto view = View::make({0, 0, 40, 40});
    std::vector<bool> first, second;
    transitionWithView(*view, 0.3, ViewTransitionOption::flipFromRight, {}, [&](bool f) { first.push_back(f); });
    advance(0.1);
    transitionWithView(*view, 0.3, ViewTransitionOption::flipFromLeft, {}, [&](bool f) { second.push_back(f); });
    // Replacing the flip reports false at once, without waiting for the clock.
    EXPECT_EQ(first, std::vector<bool>{false});
    // The second flip began at 0.1 and ends at 0.4. This stops at 0.39, and the next step passes
    // the end at 0.41.
    advance(0.29);
    EXPECT_TRUE(second.empty());
    advance(0.02);
    EXPECT_EQ(second, std::vector<bool>{true});

    // Without a flip the change shows at once and the completion still waits.
    std::vector<bool> plain;
    transitionWithView(*view, 0.2, ViewTransitionOption::none, {}, [&](bool f) { plain.push_back(f); });
    EXPECT_FALSE(view->layer().animationForKey("transition"));
    advance(0.19);
    EXPECT_TRUE(plain.empty());
    advance(0.02);
    EXPECT_EQ(plain, std::vector<bool>{true});
}

TEST_F(ui_ViewTransition, FromViewToViewSwapsThemInPlaceAndTurnsTheContainer) {
    auto container = View::make({0, 0, 100, 100});
    auto below = View::make(), from = View::make(), above = View::make(), to = View::make();
    for (const auto& v : {below, from, above}) container->addSubview(v);
    transitionFromView(from, to, 0.3, ViewTransitionOption::flipFromLeft);
    // The new view takes the old one's index between its neighbours, not the front.
    EXPECT_EQ(container->subviews(), (std::vector<View::Ptr>{below, to, above}));
    EXPECT_EQ(from->superview(), nullptr);
    // The flip sits on the container, since the old view has already left the tree.
    ASSERT_TRUE(flipOn(*container));
    EXPECT_EQ(flipOn(*container)->type(), kFlipFromLeft);

    auto loose = View::make();
    transitionFromView(loose, View::make(), 0.3, ViewTransitionOption::flipFromLeft);  // no superview: nothing
    EXPECT_EQ(loose->superview(), nullptr);
    // With the same view on both sides, removing the old one would lose the new one too, so it
    // must stay where it is.
    transitionFromView(to, to, 0.3, ViewTransitionOption::flipFromLeft);
    EXPECT_EQ(to->superview(), container.get());
}
