/*
 * Runs view and layer animations against a clock that the tests move by hand, and checks the shown
 * values, the completion calls and the animations left on the layer. Presentation values are asked
 * for at a given time, so a test can sample a moment ahead of the clock. Completions and the
 * removal of finished animations are checked after advance() has moved the clock to their time.
 * The model value changes at once in a view animation and stays untouched by a keyframe animation,
 * whose values here are offsets added to it. Timing curves, keyframe interpolation and the
 * transaction stack are tested without the clock.
 */
#include "TransformExpect.h"
#include "ManualClockFixture.h"

#include "platform/ui/Transaction.h"
#include "platform/ui/View.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <optional>
#include <vector>

using namespace ui;

namespace {

constexpr double pi = std::numbers::pi;

// The leading colons are needed: a plain call would find this two-argument function first and
// never reach the global one that takes a tolerance.
void expectNear(const Transform3D& a, const Transform3D& b) { ::expectNear(a, b, 1e-9); }

// Collects completion calls.
struct Completions {
    std::vector<bool> finished;
    // The callback points back at this object, which must therefore stay in place until the last
    // animation using it has ended. Each call adds an entry, so a completion delivered twice would
    // show up as a longer list.
    View::Completion record() {
        return [this](bool f) { finished.push_back(f); };
    }
};

}  // namespace

TEST(ui_TimingFunction, CurvesKeepTheirEndsAndShape) {
    for (const auto& f : {TimingFunction::linear(), TimingFunction::easeIn(), TimingFunction::easeOut(),
                          TimingFunction::easeInEaseOut(), TimingFunction::defaultCurve()}) {
        EXPECT_NEAR(f.apply(0), 0, 1e-9);
        EXPECT_NEAR(f.apply(1), 1, 1e-9);
    }
    EXPECT_DOUBLE_EQ(TimingFunction::linear().apply(0.3), 0.3);
    EXPECT_NEAR(TimingFunction::easeInEaseOut().apply(0.5), 0.5, 1e-9);
    EXPECT_LT(TimingFunction::easeInEaseOut().apply(0.25), 0.25);
    EXPECT_GT(TimingFunction::easeInEaseOut().apply(0.75), 0.75);
    EXPECT_LT(TimingFunction::easeIn().apply(0.5), 0.5);
}

class ui_ViewAnimation : public ManualClockTest {
protected:
    View::Ptr view = View::make({0, 0, 20, 20});
    Completions completions;
};

// The centre goes from (10, 10) to (110, 10), so a quarter of the way in it is shown at 10 + 100 *
// 0.25 = 35. Opacity falls from 1 to 0.2 and is 0.6 at half time. The completion must not come at
// 0.999 seconds but must have come at 1.0.
TEST_F(ui_ViewAnimation, PresentationRunsFromTheOldToTheNewValueWhileTheModelChangesAtOnce) {
    const double t0 = now();
    View::animate(1.0, 0, TimingFunction::linear(), [&] {
        view->setCenter({110, 10});
        view->setAlpha(0.2f);
    }, completions.record());
    EXPECT_EQ(view->center(), (Point{110, 10}));
    EXPECT_FLOAT_EQ(view->alpha(), 0.2f);
    EXPECT_EQ(view->presentationCenter(t0), (Point{10, 10}));
    EXPECT_NEAR(view->presentationCenter(t0 + 0.25).x, 35, 1e-9);
    EXPECT_NEAR(view->layer().presentationOpacity(t0 + 0.5), 0.6, 1e-6);
    EXPECT_EQ(view->presentationCenter(t0 + 1.0), (Point{110, 10}));

    advance(0.999);
    EXPECT_TRUE(completions.finished.empty());
    advance(0.001);
    EXPECT_EQ(completions.finished, (std::vector<bool>{true}));
    EXPECT_TRUE(view->layer().animationKeys().empty());
}

TEST_F(ui_ViewAnimation, DefaultCurveEasesInAndOut) {
    const double t0 = now();
    View::animate(0.1, [&] { view->setFrame({0, 100, 20, 20}); });
    const double y = view->presentationFrame(t0 + 0.025).origin.y;
    EXPECT_GT(y, 0);
    // A straight run would be at 25 after a quarter of the time, so a smaller value shows the slow
    // start.
    EXPECT_LT(y, 25);
    EXPECT_NEAR(view->presentationFrame(t0 + 0.05).origin.y, 50, 1e-6);
}

TEST_F(ui_ViewAnimation, DelayHoldsTheStartValueUntilTheAnimationBegins) {
    const double t0 = now();
    View::animate(0.4, 0.1, TimingFunction::linear(), [&] { view->setAlpha(0); }, completions.record());
    EXPECT_FLOAT_EQ(view->layer().presentationOpacity(t0 + 0.05), 1.0f);
    // At 0.3 seconds the delay has used 0.1, leaving 0.2 of the 0.4-second run, hence half
    // opacity. The whole ends at 0.1 + 0.4 = 0.5.
    EXPECT_NEAR(view->layer().presentationOpacity(t0 + 0.3), 0.5, 1e-6);
    advance(0.49);
    EXPECT_TRUE(completions.finished.empty());
    advance(0.01);
    EXPECT_EQ(completions.finished, (std::vector<bool>{true}));
}

// The first move is showing 60 when it is replaced. The second runs from there to 10, not from the
// model's 110, so it shows 35 half a second later. The first block reports false just once, even
// when the clock passes its own planned end.
TEST_F(ui_ViewAnimation, ReplacedAnimationsCompleteUnfinishedAndTheNewOneStartsWhereTheViewIs) {
    const double t0 = now();
    Completions second;
    View::animate(1.0, 0, TimingFunction::linear(), [&] { view->setCenter({110, 10}); }, completions.record());
    advance(0.5);
    View::animate(1.0, 0, TimingFunction::linear(), [&] { view->setCenter({10, 10}); }, second.record());
    EXPECT_NEAR(view->presentationCenter(t0 + 0.5).x, 60, 1e-9);  // no jump at the switch
    EXPECT_NEAR(view->presentationCenter(t0 + 1.0).x, 35, 1e-9);
    advance(0.5);
    EXPECT_EQ(completions.finished, (std::vector<bool>{false}));
    advance(0.5);
    EXPECT_EQ(second.finished, (std::vector<bool>{true}));
}

// Only the opacity half of the first block is replaced. The centre still runs its full second, and
// that is enough for the block to report true.
TEST_F(ui_ViewAnimation, PartlyReplacedBlockStillFinishes) {
    View::animate(1.0, [&] {
        view->setCenter({50, 50});
        view->setAlpha(0.5f);
    }, completions.record());
    View::animate(0.2, [&] { view->setAlpha(1.0f); });
    advance(1.0);
    EXPECT_EQ(completions.finished, (std::vector<bool>{true}));
}

TEST_F(ui_ViewAnimation, RemovedAnimationsCompleteUnfinished) {
    View::animate(1.0, [&] { view->setTransform(Transform3DMakeScale(2, 2, 1)); }, completions.record());
    view->layer().removeAllAnimations();
    // With its animation gone the layer shows the model value at once, though the block had a
    // second to run.
    EXPECT_TRUE(view->layer().presentationTransform(now() + 0.5) == Transform3DMakeScale(2, 2, 1));
    advance(1.0);
    EXPECT_EQ(completions.finished, (std::vector<bool>{false}));
}

TEST_F(ui_ViewAnimation, TransformsTurnThroughTheMiddle) {
    const double t0 = now();
    View::animate(0.4, 0, TimingFunction::linear(), [&] { view->setTransform(Transform3DMakeRotation(pi / 2, 0, 1, 0)); }, {});
    expectNear(view->layer().presentationTransform(t0 + 0.2), Transform3DMakeRotation(pi / 4, 0, 1, 0));
}

// There is no layer animation here to carry the completion, yet it still has to wait for the delay
// plus the duration, 0.1 + 0.3 = 0.4 seconds.
TEST_F(ui_ViewAnimation, BlockThatChangesNothingCompletesOnTime) {
    View::animate(0.3, 0.1, [] {}, completions.record());
    advance(0.39);
    EXPECT_TRUE(completions.finished.empty());
    advance(0.01);
    EXPECT_EQ(completions.finished, (std::vector<bool>{true}));
}

// Turning actions off around a block, or wrapping a change inside one, makes the change take
// effect without an animation. The block's completion is still called with true once its duration
// is over.
TEST_F(ui_ViewAnimation, DisabledActionsAndNoAnimationBlocksRecordNothing) {
    Transaction::begin();
    Transaction::setDisableActions(true);
    View::animate(1.0, [&] { view->setCenter({100, 100}); }, completions.record());
    Transaction::commit();
    View::animate(1.0, [&] { View::performWithoutAnimation([&] { view->setAlpha(0.5f); }); });
    EXPECT_TRUE(view->layer().animationKeys().empty());
    EXPECT_EQ(view->presentationCenter(now()), (Point{100, 100}));
    advance(1.0);
    EXPECT_EQ(completions.finished, (std::vector<bool>{true}));
    // Outside any block changes never animate.
    view->setCenter({0, 0});
    EXPECT_TRUE(view->layer().animationKeys().empty());
}

TEST_F(ui_ViewAnimation, CompletionMayStartTheNextAnimation) {
    // The pulse pattern: down, and when that ends, back up.
    View::animate(0.15, [&] { view->setAlpha(0.2f); }, [&](bool) {
        // This block starts inside the first advance(), at the moment the fade down ends. The
        // model is then already 1 while the shown opacity is still 0.2, and the second advance()
        // brings them together.
        View::animate(0.15, [&] { view->setAlpha(1.0f); }, completions.record());
    });
    advance(0.15);
    EXPECT_FLOAT_EQ(view->alpha(), 1.0f);
    EXPECT_NEAR(view->layer().presentationOpacity(now()), 0.2, 1e-6);
    advance(0.15);
    EXPECT_EQ(completions.finished, (std::vector<bool>{true}));
    EXPECT_FLOAT_EQ(view->layer().presentationOpacity(now()), 1.0f);
}

TEST(ui_Transaction, InnermostTransactionDecides) {
    EXPECT_FALSE(Transaction::disableActions());
    Transaction::begin();
    Transaction::setDisableActions(true);
    {
        // The inner transaction allows actions again although the outer one forbids them, and
        // closes at the brace. The stack is shared through static calls, so the test has to leave
        // its depth at 0.
        ScopedTransaction inner(false);
        EXPECT_FALSE(Transaction::disableActions());
        EXPECT_EQ(Transaction::depth(), 2);
    }
    EXPECT_TRUE(Transaction::disableActions());
    Transaction::commit();
    Transaction::commit();  // nothing open: no effect
    EXPECT_EQ(Transaction::depth(), 0);
}

struct KeyframeCase {
    const char* name;
    std::vector<double> values;
    std::vector<double> keyTimes;
    double progress;
    // Empty when the animation can give no value at all, as with an empty list of values.
    std::optional<double> expected;
};

class ui_Keyframes : public ::testing::TestWithParam<KeyframeCase> {};

TEST_P(ui_Keyframes, InterpolatesLinearlyBetweenKeyTimes) {
    auto a = KeyframeAnimation::make("position.y");
    a->setValues(GetParam().values);
    a->setKeyTimes(GetParam().keyTimes);
    const auto v = a->scalarAtProgress(GetParam().progress);
    // Presence is asserted first, so neither optional is dereferenced while empty.
    ASSERT_EQ(v.has_value(), GetParam().expected.has_value());
    if (v) {
        EXPECT_NEAR(*v, *GetParam().expected, 1e-12);
    }
}

// Key times count only if there is one for each value; otherwise the values are spaced evenly.
// Three values with two times at progress 0.75 are thus halfway between the second and third, 4
// and 0, giving 2. Before the first key time the first value holds. The names passed to the
// generator must be unique and alphanumeric, as the test framework requires.
INSTANTIATE_TEST_SUITE_P(
    Cases, ui_Keyframes,
    ::testing::Values(
        // Four zero key times: the run is from the fourth value to the fifth.
        KeyframeCase{"RepeatedZerosStart", {0, 10, 0, -10, 0}, {0, 0, 0, 0, 1}, 0.0, -10},
        KeyframeCase{"RepeatedZerosMiddle", {0, 10, 0, -10, 0}, {0, 0, 0, 0, 1}, 0.5, -5},
        KeyframeCase{"RepeatedZerosEnd", {0, 10, 0, -10, 0}, {0, 0, 0, 0, 1}, 1.0, 0},
        KeyframeCase{"HalfTurns", {0, pi, 2 * pi}, {0, 0.5, 1}, 0.25, pi / 2},
        KeyframeCase{"HalfTurnsSecondSegment", {0, pi, 2 * pi}, {0, 0.5, 1}, 0.75, 1.5 * pi},
        KeyframeCase{"EvenWithoutKeyTimes", {0, 4, 0}, {}, 0.25, 2},
        KeyframeCase{"EvenWhenCountsDiffer", {0, 4, 0}, {0, 1}, 0.75, 2},
        KeyframeCase{"BeforeFirstKeyTime", {3, 5}, {0.5, 1}, 0.2, 3},
        KeyframeCase{"SingleValue", {7}, {0}, 0.6, 7},
        KeyframeCase{"NoValues", {}, {}, 0.5, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

class ui_LayerAnimation : public ManualClockTest {
protected:
    // Makes an additive animation: its values are offsets from the model value, so a 0 in the list
    // means the layer's own place.
    std::shared_ptr<KeyframeAnimation> keyframes(const char* path, std::vector<double> values,
                                                 std::vector<double> times, double duration) {
        auto a = KeyframeAnimation::make(path);
        a->setValues(std::move(values));
        a->setKeyTimes(std::move(times));
        a->setDuration(duration);
        a->setAdditive(true);
        return a;
    }
    View::Ptr view = View::make({40, 40, 20, 20});
};

// The model centre is (50, 50). The offset starts at the fourth value, -10, and rises to 0, so y
// is shown as 40, then 45, then 50. At 0.1 seconds the offset has ended even though the clock has
// not moved.
TEST_F(ui_LayerAnimation, AdditivePositionOffsetsTheCentre) {
    const double t0 = now();
    view->layer().addAnimation(keyframes("position.y", {0, 10, 0, -10, 0}, {0, 0, 0, 0, 1}, 0.1), "bounce");
    EXPECT_EQ(view->presentationCenter(t0), (Point{50, 40}));
    EXPECT_NEAR(view->presentationCenter(t0 + 0.05).y, 45, 1e-9);
    EXPECT_EQ(view->center(), (Point{50, 50}));
    EXPECT_EQ(view->presentationCenter(t0 + 0.1), (Point{50, 50}));
}

TEST_F(ui_LayerAnimation, AdditiveRotationTurnsTheModelTransformAboutTheAxis) {
    const double t0 = now();
    const Transform3D model = Transform3DMakeScale(2, 2, 1);
    view->setTransform(model);
    view->layer().addAnimation(keyframes("transform.rotation.z", {0, 2 * pi}, {0, 1}, 0.3), "spin");
    view->layer().addAnimation(keyframes("transform.rotation.y", {0, pi, 2 * pi}, {0, 0.5, 1}, 0.3), "flip");
    // At half time each animation has turned by pi, one about z and one about y, on top of the
    // model's scale. Half turns about these axes only flip signs, so their order does not affect
    // this sample.
    const Transform3D spun = Transform3DRotate(model, pi, 0, 0, 1);
    expectNear(view->layer().presentationTransform(t0 + 0.15), Transform3DRotate(spun, pi, 0, 1, 0));
    EXPECT_TRUE(view->transform() == model);
}

// Adding under a key in use stops the old animation at once with false, before the clock moves.
// The key goes to the end of the list, behind "fade", and the new run starts from its own first
// value at the current time, not from where the old one was.
TEST_F(ui_LayerAnimation, SameKeyReplacesTheRunningAnimation) {
    std::vector<std::pair<char, bool>> stops;
    auto first = keyframes("position.x", {0, 100}, {0, 1}, 1.0);
    first->setOnStop([&](bool f) { stops.push_back({'a', f}); });
    auto second = keyframes("position.x", {0, -100}, {0, 1}, 1.0);
    second->setOnStop([&](bool f) { stops.push_back({'b', f}); });
    view->layer().addAnimation(first, "OrreryAnimation");
    view->layer().addAnimation(keyframes("opacity", {0, -0.5}, {0, 1}, 1.0), "fade");
    advance(0.5);
    view->layer().addAnimation(second, "OrreryAnimation");
    EXPECT_EQ(stops, (std::vector<std::pair<char, bool>>{{'a', false}}));
    EXPECT_EQ(view->layer().animationKeys(), (std::vector<std::string>{"fade", "OrreryAnimation"}));
    EXPECT_NEAR(view->presentationCenter(now() + 0.5).x, 0, 1e-9);  // 50 - 50
    EXPECT_EQ(view->layer().animationBeginTime("OrreryAnimation"), now());
    advance(1.0);
    EXPECT_EQ(stops, (std::vector<std::pair<char, bool>>{{'a', false}, {'b', true}}));
}

TEST_F(ui_LayerAnimation, FinishedAnimationsLeaveTheLayerUnlessKept) {
    auto kept = keyframes("opacity", {0, -0.5}, {0, 1}, 0.2);
    kept->setRemovedOnCompletion(false);
    // The last offset of -0.5 goes on applying after the end, so five seconds later the opacity is
    // still 1 - 0.5.
    kept->setFillMode(FillMode::forwards);
    view->layer().addAnimation(kept, "kept");
    view->layer().addAnimation(keyframes("position.x", {0, 5}, {0, 1}, 0.2), "gone");
    advance(0.2);
    EXPECT_EQ(view->layer().animationKeys(), (std::vector<std::string>{"kept"}));
    EXPECT_NEAR(view->layer().presentationOpacity(now() + 5), 0.5, 1e-6);
    EXPECT_EQ(view->layer().animationForKey("gone"), nullptr);
}

TEST_F(ui_LayerAnimation, AddedAnimationIsACopyBegunWhenAdded) {
    auto a = keyframes("position.x", {0, 10}, {0, 1}, 1.0);
    advance(0.25);
    view->layer().addAnimation(a, "k");
    // The layer keeps its own copy, so this later change must not reach it: halfway the view is at
    // 50 + 5 = 55, where the new values would put it at 550. The run also counts from the adding,
    // not from when the animation was made.
    a->setValues({0, 1000});
    EXPECT_NEAR(view->presentationCenter(now() + 0.5).x, 55, 1e-9);
    EXPECT_NE(view->layer().animationForKey("k"), a);
}

TEST_F(ui_LayerAnimation, FadeTransitionReportsItsProgress) {
    addFadeTransition(*view, 0.4, TimingFunction::linear());
    EXPECT_NE(view->layer().animationForKey("transition"), nullptr);
    // A tenth of a second into 0.4 is a quarter. Once the transition is over there is no progress
    // value at all, rather than 1.
    EXPECT_NEAR(*view->layer().transitionProgress(now() + 0.1), 0.25, 1e-9);
    advance(0.4);
    EXPECT_FALSE(view->layer().transitionProgress(now()).has_value());
    EXPECT_EQ(view->layer().animationForKey("transition"), nullptr);
}

TEST_F(ui_LayerAnimation, PresentationMappingUsesAnimatedValues) {
    auto parent = View::make({0, 0, 100, 100});
    parent->addSubview(view);
    const double t0 = now();
    view->layer().addAnimation(keyframes("position.x", {0, 20}, {0, 1}, 1.0), "slide");
    // Without a time the mapping uses the model frame, whose corner is at (40, 40). Given a time
    // it includes the running offset, 10 of the 20 points at half time.
    const Point model = *Transform3DProjectPoint(view->transformToSuperview(), Point{0, 0});
    const Point shown = *Transform3DProjectPoint(view->transformToSuperview(t0 + 0.5), Point{0, 0});
    EXPECT_EQ(model, (Point{40, 40}));
    EXPECT_EQ(shown, (Point{50, 40}));
}
