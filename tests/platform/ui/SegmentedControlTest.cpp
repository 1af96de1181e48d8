// The segmented control driven by synthetic taps: selection by segment,
// one ValueChanged per new choice, the titles' colours, and the look that
// follows the finger.
#include "ValueControlFixture.h"

#include "platform/ui/ScrollView.h"
#include "platform/ui/SegmentedControl.h"

#include <gtest/gtest.h>

using namespace ui;

namespace {

// Runs a three-segment control through taps, drags and direct setters and compares what it reports
// with what it holds. The setup puts the control in the window and lays it out before any test
// asks for a segment's rectangle, since the tap points are computed from those rectangles. Each
// reported change appends the index to a list. Tests then read that list beside the control's own
// selection, so a silent change and a surplus report both show up.
class ui_SegmentedControl : public ValueControlTest {
protected:
    void SetUp() override {
        ValueControlTest::SetUp();
        window->addSubview(segments);
        window->layoutIfNeeded();
        // The index is read back from the control inside the callback, so the list also shows that
        // the new selection is already stored when the event goes out.
        watch(*segments, [this](Control&) { chosen.push_back(segments->selectedSegmentIndex()); });
    }
    Point middleOf(std::int64_t index) const {
        const Rect r = segments->rectForSegmentAtIndex(index);
        return inWindow(*segments, {r.midX(), r.midY()});
    }

    SegmentedControl::Ptr segments = SegmentedControl::make({"One", "Two", "Three"}, {10, 50, 300, SegmentedControl::height});
    std::vector<std::int64_t> chosen;
};

}  // namespace

TEST_F(ui_SegmentedControl, ATapSelectsItsSegmentAndReportsOnlyNewChoices) {
    EXPECT_EQ(segments->selectedSegmentIndex(), SegmentedControl::noSegment);
    tap(middleOf(2));
    tap(middleOf(2));  // the selected one again
    tap(middleOf(0));
    tap(inWindow(*segments, {0.5, 2}));  // the very edge still belongs to the first
    // Four taps leave two entries, because the second tap on 2 and the edge tap on 0 each repeat
    // the current choice.
    EXPECT_EQ(chosen, (std::vector<std::int64_t>{2, 0}));
    EXPECT_EQ(segments->selectedSegmentIndex(), 0);
}

TEST_F(ui_SegmentedControl, AFingerThatLeavesBeforeLiftingChoosesNothing) {
    touch(TouchPhase::Began, middleOf(1));
    EXPECT_TRUE(segments->isHighlighted());
    // A window point: x is still the control's middle (10 + 150), so the finger leaves it
    // downwards.
    touch(TouchPhase::Moved, {160, 400});
    touch(TouchPhase::Ended, {160, 400});
    EXPECT_TRUE(chosen.empty());
    EXPECT_EQ(segments->selectedSegmentIndex(), SegmentedControl::noSegment);
}

TEST_F(ui_SegmentedControl, SettingTheSelectionSendsNothingAndRangeIsChecked) {
    segments->setSelectedSegmentIndex(1);
    EXPECT_EQ(segments->selectedSegmentIndex(), 1);
    // Valid indices are 0 to 2. An index past the end clears the selection; it does not keep the
    // earlier 1.
    segments->setSelectedSegmentIndex(3);
    EXPECT_EQ(segments->selectedSegmentIndex(), SegmentedControl::noSegment);
    segments->setSelectedSegmentIndex(2);
    segments->setTitles({"A", "B"});  // the selection is gone with its segment
    EXPECT_EQ(segments->selectedSegmentIndex(), SegmentedControl::noSegment);
    EXPECT_EQ(segments->numberOfSegments(), 2);
    EXPECT_EQ(segments->titleForSegmentAtIndex(1), "B");
    EXPECT_EQ(segments->titleForSegmentAtIndex(5), "");
    EXPECT_TRUE(chosen.empty());
}

TEST_F(ui_SegmentedControl, TitlesShowTheTintExceptTheSelectedOneInWhite) {
    const Color accent{1, 80.0 / 255, 70.0 / 255, 1};
    // The tint is set on the window and reaches the titles by inheritance.
    window->setTintColor(accent);
    tap(middleOf(1));
    EXPECT_EQ(segments->segment(1).textColor(), Color::white());
    EXPECT_EQ(segments->segment(0).textColor(), accent);
    EXPECT_EQ(segments->segment(2).textColor(), accent);
    // With the window's own tint withdrawn, the titles fall back to the system one.
    window->setTintColor(std::nullopt);
    EXPECT_EQ(segments->segment(0).textColor(), View::systemTintColor());
    // Each title sits over its segment.
    const Rect r = segments->rectForSegmentAtIndex(2);
    EXPECT_DOUBLE_EQ(segments->segment(2).center().x, r.midX());
}

TEST_F(ui_SegmentedControl, ReplacedTitlesSitOverTheirSegmentsAtTheNextLayout) {
    segments->setTitles({"Portrait", "Landscape"});  // the frame stays as it was
    window->layoutIfNeeded();
    for (std::int64_t i = 0; i < segments->numberOfSegments(); ++i) {
        SCOPED_TRACE(i);
        const Rect r = segments->rectForSegmentAtIndex(i);
        EXPECT_DOUBLE_EQ(segments->segment(i).center().x, r.midX());
        EXPECT_GT(segments->segment(i).bounds().width(), 0);
        EXPECT_EQ(segments->segment(i).bounds().height(), r.height());
    }
}

TEST_F(ui_SegmentedControl, ADisabledControlChoosesNothing) {
    segments->setEnabled(false);
    tap(middleOf(1));
    EXPECT_EQ(segments->selectedSegmentIndex(), SegmentedControl::noSegment);
    EXPECT_TRUE(chosen.empty());
}

TEST_F(ui_SegmentedControl, AScrollStartedOnItTakesTheTouch) {
    auto scroll = ScrollView::make({0, 0, 320, 568});
    scroll->setContentSize({320, 2000});
    window->addSubview(scroll);
    // Adding it here takes it out of the window's direct subviews. The scroll view starts at the
    // origin with no offset, so the control keeps its place on screen.
    scroll->addSubview(segments);
    const Point start = middleOf(1);
    // Five moves of 10 points upwards, with 2000 points of content in a 568-point view to scroll
    // through.
    drag(start, {start.x, start.y - 50}, 5);
    EXPECT_GT(scroll->contentOffset().y, 0);
    EXPECT_TRUE(chosen.empty());
}

TEST_F(ui_SegmentedControl, EachSegmentIsAsWideAsTheWidestTitleNeeds) {
    const Size fit = segments->sizeThatFits({});
    EXPECT_EQ(fit.height, SegmentedControl::height);
    const double widest = segments->segment(2).sizeThatFits({}).width;  // "Three"
    // A lower bound, so padding around the titles may add to the width.
    EXPECT_GE(fit.width, 3 * widest);
    EXPECT_EQ(segments->segmentAtPoint({-1, 10}), SegmentedControl::noSegment);
    EXPECT_EQ(segments->segmentAtPoint({299.9, 10}), 2);
}
