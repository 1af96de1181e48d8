// Controls driven by synthetic touches: buttons and their per-state looks,
// the switch, the activity indicator, and tint inheritance.
#include "ManualClockFixture.h"

#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Switch.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace ui;

namespace {

// A button and a switch share one window, and whatever they send lands in one list as sender and
// event, so a test can check both what was sent and in which order.
class ui_Controls : public ManualClockTest {
protected:
    void SetUp() override {
        ManualClockTest::SetUp();
        window->addSubview(button);
        window->addSubview(toggle);
        button->setTitle("Import");
        // The handler receives only the control, not the event that fired, so a separate target is
        // added per event and the lambda keeps its own copy of `e`.
        for (unsigned e : {ControlEvent::TouchDown, ControlEvent::TouchUpInside, ControlEvent::TouchUpOutside,
                           ControlEvent::ValueChanged})
            for (Control* c : {static_cast<Control*>(button.get()), static_cast<Control*>(toggle.get())})
                c->addTarget(e, [this, e, c](Control&) { events.push_back({c, e}); });
    }
    // The timestamp comes from the manual clock, so touches sent without an `advance` between them
    // happen at the same instant.
    void touch(TouchPhase phase, Point p) { window->sendTouch(phase, p, now()); }
    void tap(Point p) {
        touch(TouchPhase::Began, p);
        touch(TouchPhase::Ended, p);
    }
    // Filters by sender but keeps the order of sending, which lets tests compare the exact
    // sequence.
    std::vector<unsigned> eventsOf(const Control* c) const {
        std::vector<unsigned> out;
        for (const auto& [sender, e] : events)
            if (sender == c) out.push_back(e);
        return out;
    }

    Window::Ptr window = Window::make({0, 0, 320, 568});
    // Covers x 20 to 120 and y 20 to 60 in the window, so the taps at (50, 40) land well inside
    // it.
    Button::Ptr button = Button::make(ButtonType::system, {20, 20, 100, 40});
    // Made with no size: the switch brings its own, which is what lets a tap at (45, 315) hit it.
    Switch::Ptr toggle = Switch::make({20, 300, 0, 0});
    std::vector<std::pair<const Control*, unsigned>> events;
};

}  // namespace

TEST_F(ui_Controls, ButtonSendsTouchUpInsideOnlyWhenTheFingerLiftsOverIt) {
    touch(TouchPhase::Began, {50, 40});
    EXPECT_TRUE(button->isHighlighted());
    EXPECT_EQ(button->state(), ControlState::highlighted);
    // Still within the button's 20 to 120 by 20 to 60, so the lift that follows counts as inside.
    touch(TouchPhase::Moved, {60, 45});
    touch(TouchPhase::Ended, {60, 45});
    EXPECT_FALSE(button->isHighlighted());
    EXPECT_EQ(eventsOf(button.get()), (std::vector<unsigned>{ControlEvent::TouchDown, ControlEvent::TouchUpInside}));

    // Without this the second touch's sequence would be compared with the first one's events in
    // front of it.
    events.clear();
    touch(TouchPhase::Began, {50, 40});
    touch(TouchPhase::Moved, {50, 200});  // far outside: no longer highlighted
    EXPECT_FALSE(button->isHighlighted());
    // The button keeps following a touch that began on it, so it hears of the lift even though the
    // finger is 140 points below its edge.
    touch(TouchPhase::Ended, {50, 200});
    EXPECT_EQ(eventsOf(button.get()), (std::vector<unsigned>{ControlEvent::TouchDown, ControlEvent::TouchUpOutside}));
}

TEST_F(ui_Controls, ADisabledButtonGetsNoEventsAndLooksDisabled) {
    button->setEnabled(false);
    EXPECT_EQ(button->state(), ControlState::disabled);
    tap({50, 40});
    EXPECT_TRUE(events.empty());
    // A system button's enabled title is drawn in the tint, so any other colour here shows that
    // the disabled look was applied.
    EXPECT_NE(button->titleLabel().textColor(), button->tintColor());
    button->setEnabled(true);
    tap({50, 40});
    EXPECT_EQ(eventsOf(button.get()).back(), ControlEvent::TouchUpInside);
}

TEST_F(ui_Controls, TitlesAndColoursPerStateFallBackToTheNormalState) {
    // Only one title and one colour are set for special states; the highlighted title and the
    // normal colour below must therefore come from the fallback.
    button->setTitle("Busy", ControlState::disabled);
    button->setTitleColor(Color{1, 0, 0, 1}, ControlState::highlighted);
    EXPECT_EQ(button->titleForState(ControlState::highlighted), "Import");
    EXPECT_EQ(button->titleForState(ControlState::disabled), "Busy");
    EXPECT_EQ(button->titleColorForState(ControlState::normal), View::systemTintColor());
    EXPECT_EQ(button->titleColorForState(ControlState::highlighted), (Color{1, 0, 0, 1}));
    // The label has to change with the state itself, since no layout pass is run before it is
    // read.
    button->setEnabled(false);
    EXPECT_EQ(button->titleLabel().text(), "Busy");
    auto custom = Button::make(ButtonType::custom);
    EXPECT_EQ(custom->titleColorForState(ControlState::normal), Color::white());
}

TEST_F(ui_Controls, SystemButtonTitleFollowsTheTintAndItsClearing) {
    const Color accent{1, 80.0 / 255, 70.0 / 255, 1};
    // The button has no tint of its own yet, so it inherits the window's, and its title must be
    // recoloured without being touched directly.
    window->setTintColor(accent);
    EXPECT_EQ(button->tintColor(), accent);
    EXPECT_EQ(button->titleLabel().textColor(), accent);
    button->setTintColor(Color{0, 1, 0, 1});
    EXPECT_EQ(button->titleLabel().textColor(), (Color{0, 1, 0, 1}));
    window->setTintColor(std::nullopt);
    EXPECT_EQ(button->titleLabel().textColor(), (Color{0, 1, 0, 1}));  // its own tint holds
    // With the window's tint already cleared, nothing above the button is tinted, so the lookup
    // ends at the system colour.
    button->setTintColor(std::nullopt);
    EXPECT_EQ(button->titleLabel().textColor(), View::systemTintColor());
    // A view moved under a tinted view takes that tint.
    auto tinted = View::make({0, 0, 10, 10});
    tinted->setTintColor(accent);
    // This takes the button out of the window's tree; the change of parent alone must refresh the
    // title colour.
    tinted->addSubview(button);
    EXPECT_EQ(button->titleLabel().textColor(), accent);
}

TEST_F(ui_Controls, ButtonLayerTakesBorderAndCornerRadius) {
    button->layer().setBorderWidth(1);
    button->layer().setBorderColor(Color{1, 0, 0, 1});
    button->layer().setCornerRadius(6);
    EXPECT_EQ(button->layer().borderWidth(), 1);
    EXPECT_EQ(button->layer().borderColor(), (Color{1, 0, 0, 1}));
    EXPECT_EQ(button->layer().cornerRadius(), 6);
    // 58 pixels at scale 2 make 29 points, the size expected below.
    button->setImage(Image::make(58, 58, 2.0));
    // The empty title leaves the image as the only content, which is laid out differently from an
    // image beside a title.
    button->setTitle("");
    EXPECT_EQ(button->sizeThatFits({}), (Size{29, 29}));
    button->layoutIfNeeded();
    EXPECT_EQ(button->imageView().frame(), button->bounds());  // an image alone fills the button
    button->setTitle("Share");
    button->layoutIfNeeded();
    const Rect image = button->imageView().frame(), title = button->titleLabel().frame();
    EXPECT_EQ(image.size, (Size{29, 29}));
    EXPECT_LT(image.maxX(), title.minX());
    // The button is 100 wide, so `100 - title.maxX()` is the gap on the right; an image starting
    // at 10 needs a title ending at 90.
    EXPECT_NEAR(image.minX(), 100 - title.maxX(), 1e-9);  // centred as one group
}

TEST_F(ui_Controls, ATapFlipsTheSwitchAnimatedAndSendsValueChanged) {
    EXPECT_EQ(toggle->frame().size, Switch::size);
    tap({45, 315});
    // The value flips with the lift; only the knob's presentation lags behind.
    EXPECT_TRUE(toggle->isOn());
    EXPECT_EQ(eventsOf(toggle.get()),
              (std::vector<unsigned>{ControlEvent::TouchDown, ControlEvent::TouchUpInside, ControlEvent::ValueChanged}));
    // The knob slides from the off end to the on end.
    const double start = toggle->knob().presentationCenter(now()).x;
    // No time has passed since the tap, so the knob still shows at the off end although the switch
    // is already on.
    EXPECT_DOUBLE_EQ(start, toggle->knobCenter(false).x);
    // Asks for a later moment without moving the clock. Only the bounds are checked, so the easing
    // curve may change freely.
    const double halfway = toggle->knob().presentationCenter(now() + 0.125).x;
    EXPECT_GT(halfway, toggle->knobCenter(false).x);
    EXPECT_LT(halfway, toggle->knobCenter(true).x);
    advance(0.26);
    EXPECT_DOUBLE_EQ(toggle->knob().presentationCenter(now()).x, toggle->knobCenter(true).x);
    EXPECT_EQ(toggle->onFill().alpha(), 1.0f);
    tap({45, 315});
    EXPECT_FALSE(toggle->isOn());
    // `alpha()` gives the value being animated to, so it is 0 right after the tap with no
    // `advance`.
    EXPECT_EQ(toggle->onFill().alpha(), 0.0f);
}

TEST_F(ui_Controls, SettingTheSwitchSendsNothing) {
    toggle->setOn(true, true);
    // The plain call must also end the slide started by the animated one, or the knob would still
    // be presented on its way.
    toggle->setOn(false);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(toggle->knob().presentationCenter(now()).x, toggle->knobCenter(false).x);
    EXPECT_EQ(toggle->onTintColor(), Switch::defaultOnTint());
    toggle->setOnTintColor(Color{1, 80.0 / 255, 70.0 / 255, 1});
    EXPECT_EQ(toggle->onFill().backgroundColor(), (Color{1, 80.0 / 255, 70.0 / 255, 1}));
    toggle->setOnTintColor(std::nullopt);
    EXPECT_EQ(toggle->onFill().backgroundColor(), Switch::defaultOnTint());
}

// There is no manual clock here, so the times below are counted from the animation's own begin
// time.
TEST(ui_ActivityIndicator, SpinsWhileAnimatingAndHidesWhenStopped) {
    auto spinner = ActivityIndicatorView::make(ActivityIndicatorStyle::gray);
    EXPECT_EQ(spinner->frame().size, (Size{20, 20}));
    // Hidden from the start, because it hides when stopped by default and has not been started.
    EXPECT_TRUE(spinner->isHidden());
    spinner->startAnimating();
    EXPECT_TRUE(spinner->isAnimating());
    EXPECT_FALSE(spinner->isHidden());
    ASSERT_TRUE(spinner->layer().contents());
    // A quarter turn after a quarter second, and round again a second later.
    const double begin = *spinner->layer().animationBeginTime("spin");
    const Transform3D quarter = spinner->layer().presentationTransform(begin + 0.25);
    const Transform3D again = spinner->layer().presentationTransform(begin + 1.25);
    // For a rotation about z, `m12` is the sine of the angle: 90 degrees gives 1, and so does one
    // full turn more.
    EXPECT_NEAR(quarter.m12, 1.0, 1e-9);
    EXPECT_NEAR(again.m12, 1.0, 1e-9);
    spinner->stopAnimating();
    EXPECT_TRUE(spinner->isHidden());
    EXPECT_TRUE(spinner->layer().animationKeys().empty());
    // Takes effect at once on a spinner that is already stopped, without another start and stop.
    spinner->setHidesWhenStopped(false);
    EXPECT_FALSE(spinner->isHidden());
}
