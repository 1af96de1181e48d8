// The colour picker: colours given come back, the map and the slider pick by
// touch (never darker than the limit), a drag reports each change, and the
// map is drawn again only when its size or brightness changes.
#include "ValueControlFixture.h"

#include "platform/ui/ColorPickerView.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace ui;

namespace {

class ui_ColorPicker : public ValueControlTest {
protected:
    void SetUp() override {
        ValueControlTest::SetUp();
        window->addSubview(picker);
        window->layoutIfNeeded();
        watch(*picker, [this](Control&) { reported.push_back(picker->color()); });
    }
    // A point of the map at an angle (turns, counter-clockwise from the right) and a fraction of the radius.
    Point inMap(double turns, double fraction) const {
        const Rect map = picker->mapRect();
        const double r = fraction * map.width() / 2, a = turns * 2 * M_PI;
        return inWindow(*picker, {map.midX() + r * std::cos(a), map.midY() - r * std::sin(a)});
    }
    Point onSlider(double x) const { return inWindow(*picker, {picker->sliderRect().minX() + x, picker->sliderRect().midY()}); }

    ColorPickerView::Ptr picker = ColorPickerView::make({53, 80, 213, 235});
    std::vector<Color> reported;
};

void expectSameColor(const Color& actual, const Color& expected, double tolerance) {
    EXPECT_NEAR(actual.r, expected.r, tolerance);
    EXPECT_NEAR(actual.g, expected.g, tolerance);
    EXPECT_NEAR(actual.b, expected.b, tolerance);
    EXPECT_NEAR(actual.a, expected.a, tolerance);
}

}  // namespace

TEST_F(ui_ColorPicker, AColourGivenComesBackAndIsShownWhereItBelongs) {
    picker->setBrightnessMinimum(0);
    for (const Color& c : {Color{1, 80.0 / 255, 70.0 / 255, 1}, Color{0, 0, 0, 1}, Color{1, 1, 1, 1}, Color{0.5, 0.5, 0.5, 0.25},
                           Color{0, 0, 1, 1}, Color{0.123456, 0.654321, 0.333333, 0.7}, Color{0.9, 0.1, 0.9, 0}}) {
        SCOPED_TRACE(::testing::Message() << c.r << " " << c.g << " " << c.b << " " << c.a);
        picker->setColor(c);
        expectSameColor(picker->color(), c, 1e-6);
    }
    EXPECT_TRUE(reported.empty());  // setting sends nothing
    // Pure red sits on the rim at the right, at the slider's bright end.
    picker->setColor({1, 0, 0, 1});
    const Rect map = picker->mapRect();
    EXPECT_NEAR(picker->cursor().center().x, map.maxX(), 1e-9);
    EXPECT_NEAR(picker->cursor().center().y, map.midY(), 1e-9);
    EXPECT_NEAR(picker->brightnessThumb().center().x, picker->sliderRect().maxX() - picker->brightnessThumb().bounds().width() / 2, 1e-9);
}

TEST_F(ui_ColorPicker, HueGoesRoundAndSaturationGrowsOutward) {
    struct Case {
        double turns, fraction;
        HSB expected;
    };
    for (const Case& c : {Case{0.25, 1, {0.25, 1, 1}}, Case{0.5, 0.5, {0.5, 0.5, 1}}, Case{0.75, 1.1, {0.75, 1, 1}},
                          Case{0.1, 0.01, {0.1, 0.01, 1}}}) {
        tap(inMap(c.turns, c.fraction));
        EXPECT_NEAR(picker->hsb().hue, c.expected.hue, 1e-9);
        EXPECT_NEAR(picker->hsb().saturation, c.expected.saturation, 1e-9);
        EXPECT_EQ(picker->hsb().brightness, 1);
    }
    // Tapping where the cursor is keeps the colour.
    picker->setColor({1, 80.0 / 255, 70.0 / 255, 1});
    tap(inWindow(*picker, picker->cursor().center()));
    expectSameColor(picker->color(), {1, 80.0 / 255, 70.0 / 255, 1}, 1e-9);
}

TEST_F(ui_ColorPicker, ADragReportsEachChangeOfItsColour) {
    picker->setColor({0, 0, 1, 1});
    const Point from = inMap(0, 0.2), to = inMap(0, 0.8);
    drag(from, to, 6);
    ASSERT_EQ(reported.size(), 7u);  // the touch down picks, then every move
    for (std::size_t i = 1; i < reported.size(); ++i) EXPECT_LT(reported[i].g, reported[i - 1].g) << i;
    expectSameColor(reported.back(), picker->color(), 0);
    EXPECT_NEAR(picker->hsb().saturation, 0.8, 1e-9);
    // A drag that began in the map keeps picking hue and saturation over the slider.
    drag(inMap(0.5, 0.5), onSlider(5), 3);
    EXPECT_EQ(picker->hsb().brightness, 1);
    EXPECT_EQ(picker->hsb().saturation, 1);
}

TEST_F(ui_ColorPicker, TheSliderNeverGoesBelowItsLimit) {
    EXPECT_EQ(picker->brightnessMinimum(), ColorPickerView::defaultBrightnessMinimum);
    picker->setColor({0, 0, 0, 1});  // darker than allowed: shown at the limit
    EXPECT_EQ(picker->hsb().brightness, ColorPickerView::defaultBrightnessMinimum);
    picker->setColor({1, 0, 0, 1});
    drag(onSlider(60), onSlider(-300), 4);
    EXPECT_EQ(picker->hsb().brightness, ColorPickerView::defaultBrightnessMinimum);
    expectSameColor(picker->color(), {0.2, 0, 0, 1}, 1e-12);
    picker->setBrightnessMinimum(0.5);  // a higher limit lifts the colour
    EXPECT_EQ(picker->hsb().brightness, 0.5);
    picker->setBrightnessMinimum(0.1);  // and it stays where the touch put it
    EXPECT_EQ(picker->hsb().brightness, 0.5);
    picker->setBrightnessMinimum(0);
    tap(onSlider(0));
    EXPECT_EQ(picker->color(), (Color{0, 0, 0, 1}));
    tap(onSlider(picker->sliderRect().width()));
    EXPECT_EQ(picker->color(), (Color{1, 0, 0, 1}));
    // The brightness picked keeps hue, saturation and alpha.
    picker->setColor({0.2, 0.4, 0.8, 0.5});
    tap(onSlider(picker->sliderRect().width() / 2));
    EXPECT_NEAR(picker->hsb().hue, hsbFromColor({0.2, 0.4, 0.8, 1}).hue, 1e-12);
    EXPECT_NEAR(picker->hsb().saturation, 0.75, 1e-12);
    EXPECT_EQ(picker->color().a, 0.5);
}

TEST_F(ui_ColorPicker, AColourGivenBeforeTheLimitIsLoweredShowsDarker) {
    picker->setColor({0.1, 0.05, 0, 1});
    EXPECT_EQ(picker->hsb().brightness, ColorPickerView::defaultBrightnessMinimum);
    picker->setBrightnessMinimum(0);
    expectSameColor(picker->color(), {0.1, 0.05, 0, 1}, 1e-12);
    picker->setBrightnessMinimum(0.3);
    picker->setBrightnessMinimum(0.05);
    expectSameColor(picker->color(), {0.1, 0.05, 0, 1}, 1e-12);
    EXPECT_TRUE(reported.empty());
}

TEST_F(ui_ColorPicker, ATouchOutsideBothPartsPicksNothing) {
    picker->setColor({0, 1, 0, 1});
    tap(inWindow(*picker, {2, 2}));  // a corner beside the round map
    tap(inWindow(*picker, {2, picker->mapRect().maxY() + 2}));  // beside the map's foot, above the slider's reach
    EXPECT_TRUE(reported.empty());
}

TEST_F(ui_ColorPicker, TheMapIsDrawnAgainOnlyForANewSizeOrBrightness) {
    const auto first = picker->map().layer().contents();
    ASSERT_TRUE(first);
    tap(inMap(0.3, 0.6));  // hue and saturation only
    EXPECT_EQ(picker->map().layer().contents(), first);
    tap(onSlider(40));
    const auto darker = picker->map().layer().contents();
    EXPECT_NE(darker, first);
    picker->setFrame({53, 80, 180, 235});
    window->layoutIfNeeded();
    EXPECT_NE(picker->map().layer().contents(), darker);
    EXPECT_EQ(picker->mapRect().width(), 180);
}

// Opening the colour page again builds a new picker: its map is the one
// already drawn for that size and brightness, not drawn anew.
TEST_F(ui_ColorPicker, AnotherPickerOfTheSameSizeAndBrightnessShowsTheMapAlreadyDrawn) {
    auto again = ColorPickerView::make(picker->frame());
    window->addSubview(again);
    window->layoutIfNeeded();
    ASSERT_TRUE(again->map().layer().contents());
    EXPECT_EQ(again->map().layer().contents(), picker->map().layer().contents());
    auto smaller = ColorPickerView::make({0, 0, 150, 200});
    window->addSubview(smaller);
    window->layoutIfNeeded();
    EXPECT_NE(smaller->map().layer().contents(), picker->map().layer().contents());
}
