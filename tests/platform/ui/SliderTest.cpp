// The slider driven by synthetic touches: drags from the thumb, taps on the
// track, clamping, continuous and end-only reporting, and a drag that keeps
// its touch inside a scrolling view.
#include "ValueControlFixture.h"

#include "platform/ui/ScrollView.h"
#include "platform/ui/Slider.h"

#include <gtest/gtest.h>

using namespace ui;

namespace {

class ui_Slider : public ValueControlTest {
protected:
    void SetUp() override {
        ValueControlTest::SetUp();
        slider->setMaximumValue(10);
        slider->setValue(2);
        window->addSubview(slider);
        watch(*slider, [this](Control&) { values.push_back(slider->value()); });
    }
    Point thumb() const { return inWindow(*slider, slider->thumbCenter(slider->value())); }
    // Value units per point of thumb travel.
    double perPoint() const { return 10.0 / (slider->bounds().width() - Slider::thumbDiameter); }

    Slider::Ptr slider = Slider::make({20, 100, 280, Slider::height});
    std::vector<float> values;
};

}  // namespace

TEST_F(ui_Slider, DraggingTheThumbReportsEveryStepAndFollowsTheFinger) {
    const Point start = thumb();
    drag(start, {start.x + 50, start.y}, 5);
    ASSERT_EQ(changes, 5);  // one per move; the lift where the last move was adds none
    for (std::size_t i = 0; i < values.size(); ++i) EXPECT_NEAR(values[i], 2 + 10 * (i + 1) * perPoint(), 1e-4);
    EXPECT_NEAR(slider->value(), 2 + 50 * perPoint(), 1e-4);
    EXPECT_FALSE(slider->isTracking());
    // The filled track ends under the thumb.
    EXPECT_NEAR(slider->minimumTrack().frame().maxX(), slider->thumbCenter(slider->value()).x, 1e-9);
}

TEST_F(ui_Slider, TheThumbKeepsWhereItWasGrabbed) {
    const Point grab{thumb().x + 9, thumb().y + 6};
    touch(TouchPhase::Began, grab);
    EXPECT_EQ(slider->value(), 2);  // no jump to the finger
    touch(TouchPhase::Moved, {grab.x + 20, grab.y - 10});
    touch(TouchPhase::Ended, {grab.x + 20, grab.y - 10});
    EXPECT_NEAR(slider->value(), 2 + 20 * perPoint(), 1e-4);
}

TEST_F(ui_Slider, ATapOrADragOnTheTrackAwayFromTheThumbChangesNothing) {
    int ups = 0;
    slider->addTarget(ControlEvent::TouchUpInside, [&](Control&) { ++ups; });
    tap(inWindow(*slider, {250, 15}));
    drag(inWindow(*slider, {250, 15}), inWindow(*slider, {150, 15}), 4);
    EXPECT_EQ(slider->value(), 2);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(ups, 2);  // still a control that was touched
}

TEST_F(ui_Slider, DragsPastTheEndsStopAtTheBounds) {
    drag(thumb(), {thumb().x + 900, thumb().y}, 3);
    EXPECT_EQ(slider->value(), 10);
    const int atMaximum = changes;
    drag(thumb(), {thumb().x + 40, thumb().y}, 2);  // already there: nothing new
    EXPECT_EQ(changes, atMaximum);
    drag(thumb(), {-500, thumb().y}, 2);
    EXPECT_EQ(slider->value(), 0);
}

TEST_F(ui_Slider, ValuesAndBoundsAreKeptInOrder) {
    slider->setValue(42);
    EXPECT_EQ(slider->value(), 10);
    slider->setValue(-1);
    EXPECT_EQ(slider->value(), 0);
    slider->setValue(7);
    slider->setMinimumValue(12);  // past the maximum: the maximum and the value follow
    EXPECT_EQ(slider->maximumValue(), 12);
    EXPECT_EQ(slider->value(), 12);
    slider->setMaximumValue(-3);
    EXPECT_EQ(slider->minimumValue(), -3);
    EXPECT_EQ(slider->value(), -3);
    EXPECT_EQ(changes, 0);  // setting sends nothing
}

TEST_F(ui_Slider, ANonContinuousSliderReportsOnceWhenTheFingerLifts) {
    slider->setContinuous(false);
    const Point start = thumb();
    touch(TouchPhase::Began, start);
    touch(TouchPhase::Moved, {start.x + 30, start.y});
    touch(TouchPhase::Moved, {start.x + 60, start.y});
    EXPECT_EQ(changes, 0);
    touch(TouchPhase::Ended, {start.x + 60, start.y});
    ASSERT_EQ(changes, 1);
    EXPECT_NEAR(values.back(), 2 + 60 * perPoint(), 1e-4);
    drag(thumb(), {thumb().x, thumb().y + 5}, 2);  // moved, but not along the track
    EXPECT_EQ(changes, 1);
}

TEST_F(ui_Slider, ACancelledDragKeepsAndReportsTheValueReached) {
    slider->setContinuous(false);
    int cancels = 0;
    slider->addTarget(ControlEvent::TouchCancel, [&](Control&) { ++cancels; });
    const Point start = thumb();
    touch(TouchPhase::Began, start);
    touch(TouchPhase::Moved, {start.x + 40, start.y});
    touch(TouchPhase::Cancelled, {start.x + 40, start.y});
    EXPECT_EQ(cancels, 1);
    ASSERT_EQ(changes, 1);
    EXPECT_NEAR(slider->value(), 2 + 40 * perPoint(), 1e-4);
    EXPECT_FALSE(slider->isTracking());
    // Disabled in the middle of a drag: the drag stops there.
    touch(TouchPhase::Began, thumb());
    touch(TouchPhase::Moved, {thumb().x + 10, thumb().y});
    slider->setEnabled(false);
    EXPECT_FALSE(slider->isTracking());
    EXPECT_EQ(cancels, 2);
    const float reached = slider->value();
    touch(TouchPhase::Moved, {thumb().x + 50, thumb().y});
    touch(TouchPhase::Ended, {thumb().x + 50, thumb().y});
    EXPECT_EQ(slider->value(), reached);
}

TEST_F(ui_Slider, TheRowCallbackHearsEachChangeWithItsValue) {
    std::vector<float> heard;
    slider->onValueChanged = [&](Slider& s) { heard.push_back(s.value()); };
    drag(thumb(), {thumb().x + 30, thumb().y}, 3);
    EXPECT_EQ(heard, values);
    EXPECT_EQ(heard.size(), 3u);
}

TEST_F(ui_Slider, ADisabledSliderIgnoresTheFinger) {
    slider->setEnabled(false);
    drag(thumb(), {thumb().x + 50, thumb().y}, 3);
    EXPECT_EQ(slider->value(), 2);
    EXPECT_EQ(changes, 0);
}

TEST_F(ui_Slider, ADragOnTheThumbKeepsItsTouchFromAScrollAround) {
    auto scroll = ScrollView::make({0, 0, 320, 568});
    scroll->setContentSize({320, 2000});
    window->addSubview(scroll);
    scroll->addSubview(slider);
    int cancels = 0;
    slider->addTarget(ControlEvent::TouchCancel, [&](Control&) { ++cancels; });
    drag(thumb(), {thumb().x + 60, thumb().y - 40}, 6);  // well past the scroll's start distance
    EXPECT_EQ(scroll->contentOffset().y, 0);
    EXPECT_NEAR(slider->value(), 2 + 60 * perPoint(), 1e-4);
    EXPECT_EQ(cancels, 0);
    // A drag that starts on the track is the scroll's.
    drag(inWindow(*slider, {250, 15}), inWindow(*slider, {250, -45}), 6);
    EXPECT_EQ(scroll->contentOffset().y, 60);
    EXPECT_NEAR(slider->value(), 2 + 60 * perPoint(), 1e-4);
}
