// The stepper on the manual clock: presses and holds with auto-repeat (the
// first repeat half a second after the press, then every tenth of a
// second), continuous and end-only reporting, the bounds with and without
// wrapping, and the tint of its outline.
#include "ValueControlFixture.h"

#include "platform/ui/Stepper.h"

#include <gtest/gtest.h>

using namespace ui;

namespace {

class ui_Stepper : public ValueControlTest {
protected:
    void SetUp() override {
        ValueControlTest::SetUp();
        window->addSubview(stepper);
        window->layoutIfNeeded();
        watch(*stepper, [this](Control&) { values.push_back(stepper->value()); });
    }
    Point plus() const { return inWindow(*stepper, {70, 15}); }
    Point minus() const { return inWindow(*stepper, {24, 15}); }
    void hold(Point p, double seconds) {
        touch(TouchPhase::Began, p);
        advance(seconds);
        touch(TouchPhase::Ended, p);
    }

    Stepper::Ptr stepper = Stepper::make({100, 100, 94, 29});
    std::vector<double> values;
};

}  // namespace

TEST_F(ui_Stepper, HoldingRepeatsAfterHalfASecondThenEveryTenth) {
    struct Case {
        double held;
        double value;  // steps taken
    };
    // The press steps at once; repeats at 0.5, 0.6, 0.7 ... seconds of holding.
    for (const Case& c : {Case{0.1, 1}, Case{0.49, 1}, Case{0.5, 2}, Case{0.55, 2}, Case{0.65, 3}, Case{1.05, 7}, Case{2.05, 17}}) {
        stepper->setValue(0);
        values.clear();
        hold(plus(), c.held);
        EXPECT_EQ(stepper->value(), c.value) << "held " << c.held << " s";
        EXPECT_EQ(values.size(), std::size_t(c.value)) << "held " << c.held << " s";
        advance(1);  // released: no more steps
        EXPECT_EQ(stepper->value(), c.value) << "held " << c.held << " s";
    }
}

TEST_F(ui_Stepper, WithoutAutoRepeatAHoldIsOneStep) {
    stepper->setAutorepeat(false);
    stepper->setStepValue(2.5);
    hold(plus(), 3);
    EXPECT_EQ(stepper->value(), 2.5);
    EXPECT_EQ(values, std::vector<double>{2.5});
}

TEST_F(ui_Stepper, ANonContinuousStepperReportsOnceOnRelease) {
    stepper->setContinuous(false);
    touch(TouchPhase::Began, plus());
    advance(0.75);  // three steps
    EXPECT_TRUE(values.empty());
    touch(TouchPhase::Ended, plus());
    EXPECT_EQ(values, std::vector<double>{4});
}

TEST_F(ui_Stepper, AHeldButtonStopsAtTheBoundAndIsDisabledThere) {
    stepper->setMaximumValue(3);
    hold(plus(), 5);
    EXPECT_EQ(values, (std::vector<double>{1, 2, 3}));
    EXPECT_FALSE(stepper->plusButton().isEnabled());
    EXPECT_TRUE(stepper->minusButton().isEnabled());
    tap(plus());  // at the maximum: nothing
    EXPECT_EQ(stepper->value(), 3);
    tap(minus());
    EXPECT_EQ(stepper->value(), 2);
    EXPECT_TRUE(stepper->plusButton().isEnabled());
    stepper->setValue(0);
    EXPECT_FALSE(stepper->minusButton().isEnabled());
}

TEST_F(ui_Stepper, AWrappingStepperContinuesFromTheOtherBound) {
    stepper->setMinimumValue(2);
    stepper->setMaximumValue(20);
    stepper->setWraps(true);
    stepper->setValue(20);
    EXPECT_TRUE(stepper->plusButton().isEnabled());
    tap(plus());
    EXPECT_EQ(stepper->value(), 2);
    tap(minus());
    EXPECT_EQ(stepper->value(), 20);
    EXPECT_EQ(values, (std::vector<double>{2, 20}));
}

TEST_F(ui_Stepper, RefusedBoundsAndStepsLeaveItAsItWas) {
    stepper->setValue(50);
    stepper->setMinimumValue(100);  // not below the maximum
    stepper->setMaximumValue(-1);   // not above the minimum
    stepper->setStepValue(0);
    stepper->setStepValue(-2);
    EXPECT_EQ(stepper->minimumValue(), 0);
    EXPECT_EQ(stepper->maximumValue(), 100);
    EXPECT_EQ(stepper->stepValue(), 1);
    stepper->setMaximumValue(40);  // accepted: the value comes within it
    EXPECT_EQ(stepper->value(), 40);
    EXPECT_TRUE(values.empty());
}

TEST_F(ui_Stepper, OutlineDividerAndSymbolsFollowTheTint) {
    const Color accent{1, 80.0 / 255, 70.0 / 255, 1};
    stepper->setTintColor(accent);
    stepper->setValue(5);
    EXPECT_EQ(stepper->layer().borderColor(), accent);
    EXPECT_EQ(stepper->divider().backgroundColor(), accent);
    EXPECT_EQ(stepper->plusButton().currentTitleColor(), accent);
    EXPECT_EQ(stepper->minusButton().currentTitleColor(), accent);
    EXPECT_DOUBLE_EQ(stepper->divider().center().x, 47);
}
