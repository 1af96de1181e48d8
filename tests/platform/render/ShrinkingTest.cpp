// Artwork shrunk far below its pixel size, flat and turned away under a
// perspective, comes out smooth: fine stripes average to an even grey instead
// of the moire a sampling filter alone leaves.
#include "platform/render/Compositor.h"
#include "platform/ui/ImageView.h"
#include "tests/platform/render/RenderTestSupport.h"

#include <gtest/gtest.h>

#include <cairo.h>
#include <cmath>

using namespace render_test;

namespace {

// Vertical stripes one pixel wide, white and black, over 430 x 430 pixels.
ui::Image::Ptr stripes() {
    return ui::Image::draw({430, 430}, 1.0, [](cairo_t* cr) {
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_paint(cr);
        cairo_set_source_rgb(cr, 1, 1, 1);
        for (int x = 0; x < 430; x += 2) cairo_rectangle(cr, x, 0, 1, 430);
        cairo_fill(cr);
    });
}

struct ShrinkCase {
    const char* name;
    double turn;  // about the y axis, radians, under a perspective
};

void PrintTo(const ShrinkCase& c, std::ostream* os) { *os << c.name; }

class render_Shrinking : public ::testing::TestWithParam<ShrinkCase> {};

TEST_P(render_Shrinking, FineStripesAverageToAnEvenGrey) {
    auto root = ui::View::make({0, 0, 120, 120});
    root->setBackgroundColor(ui::Color{0.2, 0.2, 0.2, 1});
    auto art = std::make_shared<ui::ImageView>(ui::Rect{10, 10, 100, 100});
    art->setImage(stripes());
    ui::Transform3D t;
    t.m34 = -1.0 / 500;
    art->setTransform(ui::Transform3DRotate(t, GetParam().turn, 0, 1, 0));
    root->addSubview(art);
    auto image = render::renderToImage(*root, 0, 0.5);  // about 8.6 image pixels per target pixel, more when turned
    keepForReview(*image, std::string("shrunk_stripes_") + GetParam().name);

    // The middle half of the drawn artwork, away from its edges.
    PixelRect box{image->pixelWidth(), image->pixelHeight(), 0, 0};
    countPixels(*image, [&](int x, int y, std::uint32_t p) {
        if (redOf(p) == 51 && greenOf(p) == 51) return false;  // the background
        box = {std::min(box.x0, x), std::min(box.y0, y), std::max(box.x1, x + 1), std::max(box.y1, y + 1)};
        return true;
    });
    ASSERT_FALSE(box.empty());
    const int w = box.x1 - box.x0, h = box.y1 - box.y0;
    double sum = 0, squares = 0;
    int n = 0;
    for (int y = box.y0 + h / 4; y < box.y1 - h / 4; ++y)
        for (int x = box.x0 + w / 4; x < box.x1 - w / 4; ++x) {
            double v = redOf(image->pixel(x, y));
            sum += v;
            squares += v * v;
            ++n;
        }
    ASSERT_GT(n, 10);
    const double mean = sum / n, deviation = std::sqrt(std::max(0.0, squares / n - mean * mean));
    EXPECT_NEAR(mean, 0.5 * 255, 20);
    EXPECT_LT(deviation, 12) << "mean " << mean;
}

INSTANTIATE_TEST_SUITE_P(render_Artwork, render_Shrinking,
                         ::testing::Values(ShrinkCase{"flat", 0}, ShrinkCase{"turned", 1.0}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
