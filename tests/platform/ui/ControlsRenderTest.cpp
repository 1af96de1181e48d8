// The slider, the segmented control, the stepper and the colour picker as
// drawn: tint colours where they belong, white thumbs, the picker's map and
// shaded slider. Each scene is also written out for review.
#include "platform/render/Compositor.h"
#include "platform/ui/ColorPickerView.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Stepper.h"
#include "tests/platform/render/RenderTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

using namespace render_test;
using namespace ui;

namespace {

const Color kAccent{1, 80.0 / 255, 70.0 / 255, 1};
constexpr double kScale = 2;

// A white panel holding the control, tinted with the accent colour.
Image::Ptr renderOnPanel(const View::Ptr& control, Size panel, const std::string& name) {
    auto root = solidView({0, 0, panel.width, panel.height}, Color::white());
    root->setTintColor(kAccent);
    root->addSubview(control);
    root->layoutIfNeeded();
    auto image = render::renderToImage(*root, 0, kScale);
    if (image) keepForReview(*image, name);
    return image;
}

// A point of a control placed on the panel, in the panel's coordinates.
Point onPanel(const View& control, Point p) { return {control.frame().minX() + p.x, control.frame().minY() + p.y}; }
Rect onPanel(const View& control, Rect r) { return {onPanel(control, r.origin), r.size}; }

// The pixel at a point of the panel.
std::uint32_t at(const Image& image, Point p) { return image.pixel(int(p.x * kScale), int(p.y * kScale)); }

::testing::AssertionResult near(std::uint32_t argb, const Color& c, int tolerance = 12) {
    auto close = [&](std::uint32_t channel, double v) { return std::abs(int(channel) - int(std::lround(v * 255))) <= tolerance; };
    if (close(redOf(argb), c.r) && close(greenOf(argb), c.g) && close(blueOf(argb), c.b))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel " << std::hex << argb;
}

}  // namespace

TEST(ui_ControlsRender, SliderFillsUpToTheWhiteThumbInTheTint) {
    auto slider = Slider::make({20, 10, 200, Slider::height});
    slider->setValue(0.3f);
    auto image = renderOnPanel(slider, {240, 50}, "slider");
    ASSERT_TRUE(image);
    const Point thumb = onPanel(*slider, slider->thumbCenter(0.3f));
    EXPECT_TRUE(near(at(*image, thumb), Color::white()));
    EXPECT_TRUE(near(at(*image, {40, thumb.y}), kAccent));  // left of the thumb: filled
    EXPECT_TRUE(near(at(*image, {200, thumb.y}), Slider::maximumTrackTintColor()));
    EXPECT_TRUE(near(at(*image, {200, thumb.y - 4}), Color::white()));  // the track is thin
}

TEST(ui_ControlsRender, SegmentedControlFillsTheSelectedSegmentInsideItsOutline) {
    auto segments = SegmentedControl::make({"Portrait \u2195", "Landscape \u2194"}, {10, 10, 260, SegmentedControl::height});
    segments->setSelectedSegmentIndex(0);
    auto image = renderOnPanel(segments, {280, 50}, "segmented");
    ASSERT_TRUE(image);
    EXPECT_TRUE(near(at(*image, {20, 14}), kAccent));        // inside the selected segment
    EXPECT_TRUE(near(at(*image, {200, 14}), Color::white()));  // inside the other one
    EXPECT_TRUE(near(at(*image, {200, 10.2}), kAccent));      // its outline
    EXPECT_TRUE(near(at(*image, {140.3, 30}), kAccent));      // the divider
    // The corners are rounded: the very corner pixel stays white.
    EXPECT_TRUE(near(at(*image, {10.1, 10.1}), Color::white(), 40));
}

// A reused table row gives its control the same titles again, at the same
// frame: both titles still show, white on the tint and the tint on white.
TEST(ui_ControlsRender, SegmentedTitlesShowAfterTheyAreReplaced) {
    auto segments = SegmentedControl::make({"Portrait \u2195", "Landscape \u2194"}, {10, 10, 260, SegmentedControl::height});
    segments->setSelectedSegmentIndex(0);
    ASSERT_TRUE(renderOnPanel(segments, {280, 50}, "segmented-before-reuse"));
    segments->setTitles({"Portrait \u2195", "Landscape \u2194"});
    segments->setSelectedSegmentIndex(0);
    auto image = renderOnPanel(segments, {280, 50}, "segmented-reused");
    ASSERT_TRUE(image);
    // Title pixels: white inside the tinted segment, tinted inside the white one (away from the outline).
    auto titlePixels = [&](std::int64_t index, const Color& ink) {
        const Rect inside = onPanel(*segments, segments->rectForSegmentAtIndex(index).insetBy(6, 6));
        return countPixels(*image, [&](int x, int y, std::uint32_t argb) {
            const Point p{x / kScale, y / kScale};
            return inside.contains(p) && near(argb, ink, 40);
        });
    };
    EXPECT_GT(titlePixels(0, Color::white()), 40);
    EXPECT_GT(titlePixels(1, kAccent), 40);
}

TEST(ui_ControlsRender, StepperIsOneOutlineWithADivider) {
    auto stepper = Stepper::make({10, 10, 94, 29});
    stepper->setValue(5);
    auto image = renderOnPanel(stepper, {114, 49}, "stepper");
    ASSERT_TRUE(image);
    EXPECT_TRUE(near(at(*image, {57, 20}), kAccent));          // the divider
    EXPECT_TRUE(near(at(*image, {30, 10.2}), kAccent));        // the outline
    EXPECT_TRUE(near(at(*image, {20, 30}), Color::white()));   // inside
}

TEST(ui_ControlsRender, ColorPickerShowsTheMapAtItsBrightnessAndAShadedSlider) {
    auto picker = ColorPickerView::make({10, 10, 214, 235});
    picker->setBrightnessMinimum(0);
    picker->setColor({1, 80.0 / 255, 70.0 / 255, 1});
    auto image = renderOnPanel(picker, {234, 255}, "colorpicker");
    ASSERT_TRUE(image);
    const Rect map = onPanel(*picker, picker->mapRect());
    // Full saturation at the rim: red at the right, cyan at the left; grey-white at the centre.
    EXPECT_TRUE(near(at(*image, {map.maxX() - 3, map.midY()}), {1, 0.03, 0.03, 1}, 20));
    EXPECT_TRUE(near(at(*image, {map.minX() + 3, map.midY()}), {0, 0.97, 0.97, 1}, 20));
    EXPECT_TRUE(near(at(*image, {map.midX() + 0.5, map.midY() + 0.5}), Color::white(), 6));
    // Outside the disc the panel shows.
    EXPECT_TRUE(near(at(*image, {map.minX() + 2, map.minY() + 2}), Color::white(), 2));
    const Rect slider = onPanel(*picker, picker->sliderRect());
    EXPECT_TRUE(near(at(*image, {slider.minX() + 2, slider.midY()}), Color::black(), 30));
    const Point cursor = onPanel(*picker, picker->cursor().center());
    EXPECT_TRUE(near(at(*image, cursor), kAccent, 6));  // the cursor shows the colour picked
    // At half brightness the whole map is half as bright.
    picker->setColor({0.5, 0.5 * 80 / 255, 0.5 * 70 / 255, 1});
    auto dim = renderOnPanel(picker, {234, 255}, "colorpicker-dim");
    ASSERT_TRUE(dim);
    EXPECT_TRUE(near(at(*dim, {map.maxX() - 3, map.midY()}), {0.5, 0.015, 0.015, 1}, 10));
    EXPECT_TRUE(near(at(*dim, {map.midX() + 0.5, map.midY() + 0.5}), {0.5, 0.5, 0.5, 1}, 4));
    EXPECT_TRUE(near(at(*dim, {slider.maxX() - 2, slider.midY()}), kAccent, 12));  // the slider's bright end
}
