/*
 * Sends synthetic touches through a window to a pan, a tap and a long press on one view, and
 * checks which of them wins, fails or is cancelled. A touch goes to the view it hits, the delegate
 * is asked whether a recognizer may follow it, and the states reported to the targets are recorded
 * in order. Time passes only through `advance`, which has to be called between touches wherever a
 * hold or a speed matters. The long press begins from the clock alone, with no touch event to set
 * it off.
 */
#include "ManualClockFixture.h"

#include "platform/ui/Gesture.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace ui;

namespace {

// Records what the recognizers ask and lets a test refuse.
struct RecordingDelegate : GestureRecognizerDelegate {
    // The views are kept only to compare their identity, never to be used.
    std::vector<std::pair<const GestureRecognizer*, const View*>> offered;
    std::vector<Point> offeredAt;
    // Null refuses nobody, because the address of a recognizer is never null.
    const GestureRecognizer* refuseTouchFor = nullptr;
    const GestureRecognizer* refuseBeginFor = nullptr;
    int beginQuestions = 0;

    bool shouldReceiveTouch(GestureRecognizer& r, const Touch& t) override {
        // Recorded before the answer is given, so a refused touch is listed as well.
        offered.push_back({&r, t.view.get()});
        offeredAt.push_back(t.locationInWindow);
        return &r != refuseTouchFor;
    }
    bool gestureRecognizerShouldBegin(GestureRecognizer& r) override {
        // Counted so that a test can tell a refusal that holds from one that is asked for again on
        // each move.
        ++beginQuestions;
        return &r != refuseBeginFor;
    }
};

// A window with a content view carrying pan, tap and long press (in that
// order) and an item inside it, like the carousel's content view.
class ui_Gestures : public ManualClockTest {
protected:
    void SetUp() override {
        ManualClockTest::SetUp();
        window->addSubview(content);
        content->addSubview(item);
        for (GestureRecognizer* r : {static_cast<GestureRecognizer*>(pan.get()), static_cast<GestureRecognizer*>(tap.get()),
                                     static_cast<GestureRecognizer*>(press.get())}) {
            r->setDelegate(&delegate);
            // The state is copied at the time of the call, since the recognizer moves on to other
            // states afterwards.
            r->addTarget([this](GestureRecognizer& g) { actions.push_back({&g, g.state()}); });
        }
        // The order of adding is also the order in which the delegate is asked, which
        // DelegateIsAskedForEveryNewTouch relies on.
        content->addGestureRecognizer(pan);
        content->addGestureRecognizer(tap);
        content->addGestureRecognizer(press);
    }

    // Returns what the window reports for the touch: the view hit, or null when no touch is in
    // progress.
    View* touch(TouchPhase phase, Point p) { return window->sendTouch(phase, p, now()); }
    std::vector<GestureState> actionsOf(const GestureRecognizer& r) const {
        std::vector<GestureState> states;
        for (const auto& [g, s] : actions)
            if (g == &r) states.push_back(s);
        return states;
    }

    Window::Ptr window = Window::make({0, 0, 320, 568});
    View::Ptr content = View::make({0, 400, 320, 100});
    // In window coordinates this is x 100 to 160 and y 410 to 484, so (130, 450) hits the item
    // while (10, 410) hits only the content.
    View::Ptr item = View::make({100, 10, 60, 74});
    std::shared_ptr<PanGestureRecognizer> pan = std::make_shared<PanGestureRecognizer>();
    std::shared_ptr<TapGestureRecognizer> tap = std::make_shared<TapGestureRecognizer>();
    std::shared_ptr<LongPressGestureRecognizer> press = std::make_shared<LongPressGestureRecognizer>();
    RecordingDelegate delegate;
    std::vector<std::pair<const GestureRecognizer*, GestureState>> actions;
};

using S = GestureState;

}  // namespace

TEST_F(ui_Gestures, QuickTouchIsATap) {
    EXPECT_EQ(touch(TouchPhase::Began, {130, 450}), item.get());
    advance(0.1);
    // 4 across and 3 down is a distance of 5 points, too little to start the pan or spoil the tap.
    touch(TouchPhase::Moved, {134, 453});
    touch(TouchPhase::Ended, {134, 453});
    EXPECT_EQ(actionsOf(*tap), (std::vector<S>{S::Ended}));
    EXPECT_EQ(tap->state(), S::Ended);
    // The content starts at y 400 in the window, so 453 becomes 53.
    EXPECT_EQ(tap->locationInView(content.get()), (Point{134, 53}));
    EXPECT_EQ(pan->state(), S::Failed);
    EXPECT_EQ(press->state(), S::Failed);
    advance(1.0);  // the long press timer was stopped with the touch
    EXPECT_TRUE(actionsOf(*press).empty());
}

TEST_F(ui_Gestures, TapFailsOnMovementOrALongPress) {
    struct Case {
        const char* name;
        Point end;
        double held;
    };
    // A content view without the other recognizers isolates the tap's own rules.
    content->removeGestureRecognizer(pan.get());
    // Otherwise a pan or long press that began could fail the tap, hiding whether the tap's own
    // limits work.
    content->removeGestureRecognizer(press.get());
    // Each case breaks one limit: 11 points of movement in a short 0.1 seconds, or 0.51 seconds
    // without movement.
    for (const Case& c : {Case{"moved", {141, 450}, 0.1}, Case{"held", {130, 450}, 0.51}}) {
        actions.clear();
        touch(TouchPhase::Began, {130, 450});
        advance(c.held);
        touch(TouchPhase::Moved, c.end);
        touch(TouchPhase::Ended, c.end);
        EXPECT_EQ(tap->state(), S::Failed) << c.name;
        EXPECT_TRUE(actions.empty()) << c.name;
    }
}

TEST_F(ui_Gestures, PanBeginsAfterTenPointsAndPreventsTheTapAndTheLongPress) {
    touch(TouchPhase::Began, {100, 450});
    advance(1.0 / 60);
    // 8 points is still under the threshold, so nothing is decided yet.
    touch(TouchPhase::Moved, {108, 450});
    EXPECT_EQ(pan->state(), S::Possible);
    EXPECT_EQ(tap->state(), S::Possible);
    advance(1.0 / 60);
    touch(TouchPhase::Moved, {112, 451});
    EXPECT_EQ(pan->state(), S::Began);
    EXPECT_EQ(tap->state(), S::Failed);
    EXPECT_EQ(press->state(), S::Failed);
    // Counted from the touch down and not from where the threshold was crossed, so the first
    // report already carries the full 12 points.
    EXPECT_EQ(pan->translationInView(content.get()), (Point{12, 1}));
    advance(1.0 / 60);
    touch(TouchPhase::Moved, {130, 451});
    touch(TouchPhase::Ended, {130, 451});
    EXPECT_EQ(actionsOf(*pan), (std::vector<S>{S::Began, S::Changed, S::Ended}));
    EXPECT_TRUE(actionsOf(*tap).empty());
    // Well past the half second of the long press, which must not begin late after the pan has
    // prevented it.
    advance(1.0);
    EXPECT_TRUE(actionsOf(*press).empty());
}

TEST_F(ui_Gestures, PanVelocityAndTranslation) {
    touch(TouchPhase::Began, {0, 450});
    // The moves last 0.2 seconds, more than the 0.1 second span the speed is taken from, so that
    // span is filled with steady movement.
    for (int i = 1; i <= 12; ++i) {
        advance(1.0 / 60);
        touch(TouchPhase::Moved, {10.0 * i, 450});
    }
    // 10 points per 1/60 s over the last 0.1 s.
    EXPECT_NEAR(pan->velocityInView(content.get()).x, 600, 1e-6);
    EXPECT_NEAR(pan->velocityInView(nullptr).y, 0, 1e-9);
    // Makes the current position, (120, 450), the new zero: the next move to (125, 440) then reads
    // as 5 and -10.
    pan->setTranslation({0, 0}, content.get());
    advance(1.0 / 60);
    touch(TouchPhase::Moved, {125, 440});
    EXPECT_EQ(pan->translationInView(content.get()), (Point{5, -10}));
    // A finger that rests before lifting has no speed left.
    advance(0.3);
    touch(TouchPhase::Ended, {125, 440});
    EXPECT_EQ(pan->velocityInView(content.get()), (Point{0, 0}));
}

TEST_F(ui_Gestures, PanRefusedByItsDelegateFails) {
    delegate.refuseBeginFor = pan.get();
    touch(TouchPhase::Began, {100, 450});
    advance(0.05);
    // 20 points pass the threshold, which is when the delegate is asked whether the pan may begin.
    touch(TouchPhase::Moved, {100, 470});
    EXPECT_EQ(pan->state(), S::Failed);
    touch(TouchPhase::Moved, {100, 490});
    touch(TouchPhase::Ended, {100, 490});
    EXPECT_TRUE(actionsOf(*pan).empty());
    // The further move to 40 points did not ask again: a refusal lasts for the rest of the touch.
    EXPECT_EQ(delegate.beginQuestions, 1);
}

TEST_F(ui_Gestures, LongPressBeginsAtHalfASecondWhileHeld) {
    touch(TouchPhase::Began, {130, 450});
    advance(0.49);
    EXPECT_EQ(press->state(), S::Possible);
    // Completes the half second; the finger has neither moved nor lifted.
    advance(0.01);
    EXPECT_EQ(press->state(), S::Began);
    EXPECT_EQ(tap->state(), S::Failed);
    EXPECT_EQ(press->locationInView(content.get()), (Point{130, 50}));
    // Once begun, the long press reports even a one point move as a change.
    touch(TouchPhase::Moved, {131, 450});
    touch(TouchPhase::Ended, {131, 450});
    EXPECT_EQ(actionsOf(*press), (std::vector<S>{S::Began, S::Changed, S::Ended}));
    EXPECT_TRUE(actionsOf(*tap).empty());
}

TEST_F(ui_Gestures, LongPressFailsWhenMovedBeforeItBegins) {
    // An 11 point move would start the pan and fail the long press that way; without the pan, the
    // failure is the long press's own.
    content->removeGestureRecognizer(pan.get());
    touch(TouchPhase::Began, {130, 450});
    advance(0.3);
    touch(TouchPhase::Moved, {130, 461});
    EXPECT_EQ(press->state(), S::Failed);
    // 0.8 seconds in total with the finger still down, so a timer left running would have fired.
    advance(0.5);
    touch(TouchPhase::Ended, {130, 461});
    EXPECT_TRUE(actionsOf(*press).empty());
}

TEST_F(ui_Gestures, LongPressTouchEndingEarlyFails) {
    touch(TouchPhase::Began, {130, 450});
    advance(0.2);
    touch(TouchPhase::Ended, {130, 450});
    EXPECT_EQ(press->state(), S::Failed);
    advance(1.0);
    EXPECT_TRUE(actionsOf(*press).empty());
}

TEST_F(ui_Gestures, DelegateIsAskedForEveryNewTouch) {
    touch(TouchPhase::Began, {130, 450});
    touch(TouchPhase::Ended, {130, 450});
    // Left of the item, so the view offered is the content itself.
    touch(TouchPhase::Began, {10, 410});
    touch(TouchPhase::Moved, {11, 410});
    touch(TouchPhase::Ended, {11, 410});
    using Offer = std::pair<const GestureRecognizer*, const View*>;
    EXPECT_EQ(delegate.offered, (std::vector<Offer>{{pan.get(), item.get()}, {tap.get(), item.get()},
                                                    {press.get(), item.get()}, {pan.get(), content.get()},
                                                    {tap.get(), content.get()}, {press.get(), content.get()}}));
    // The place offered is that of the touch down; the move to x 11 brought no further question.
    EXPECT_EQ(delegate.offeredAt.back(), (Point{10, 410}));
}

TEST_F(ui_Gestures, RefusedTouchIsNotFollowed) {
    delegate.refuseTouchFor = tap.get();
    touch(TouchPhase::Began, {130, 450});
    touch(TouchPhase::Ended, {130, 450});
    // Possible and not Failed, because a refused recognizer never sees the touch at all.
    EXPECT_EQ(tap->state(), S::Possible);
    EXPECT_TRUE(actionsOf(*tap).empty());
}

TEST_F(ui_Gestures, TouchesOutsideInteractiveViewsReachNoRecognizer) {
    content->setUserInteractionEnabled(false);
    // The item lies inside the content and is shut off with it, so the hit falls through to the
    // window.
    EXPECT_EQ(touch(TouchPhase::Began, {130, 450}), window.get());
    touch(TouchPhase::Ended, {130, 450});
    EXPECT_TRUE(delegate.offered.empty());
    // A disabled recognizer is passed over before the delegate is asked, hence two offers and not
    // three.
    tap->setEnabled(false);
    content->setUserInteractionEnabled(true);
    touch(TouchPhase::Began, {130, 450});
    EXPECT_EQ(delegate.offered.size(), 2u);  // pan and long press only
}

TEST_F(ui_Gestures, NewTouchCancelsTheOneInProgress) {
    touch(TouchPhase::Began, {100, 450});
    touch(TouchPhase::Moved, {130, 450});
    ASSERT_EQ(pan->state(), S::Began);
    // A second touch down without a lift: the pan in progress is cancelled, then made ready again
    // to follow the new touch.
    touch(TouchPhase::Began, {200, 450});
    EXPECT_EQ(actionsOf(*pan), (std::vector<S>{S::Began, S::Cancelled}));
    EXPECT_EQ(pan->state(), S::Possible);
    EXPECT_TRUE(window->isTracking());
    touch(TouchPhase::Cancelled, {200, 450});
    EXPECT_FALSE(window->isTracking());
    EXPECT_EQ(touch(TouchPhase::Moved, {0, 0}), nullptr);  // no touch in progress
}
