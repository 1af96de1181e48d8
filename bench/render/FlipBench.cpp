// A tutorial-sized panel at 2x with its 150-point picture: a frame standing
// still, a frame while the picture flips (old look, then new look), and the
// snapshot a flip takes when it begins.
#include "platform/foundation/RunLoop.h"
#include "platform/render/Compositor.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewTransition.h"

#include <benchmark/benchmark.h>
#include <cairo.h>

namespace {

struct Panel {
    ui::View::Ptr root = ui::View::make({0, 0, 375, 667});
    ui::ImageView::Ptr picture = ui::ImageView::make({112.5, 200, 150, 150});

    Panel() {
        root->setBackgroundColor(ui::Color{1, 80.0 / 255, 70.0 / 255, 1});
        auto title = ui::Label::make({20, 72, 335, 44});
        title->setText("Welcome");
        title->setFontSize(32);
        title->setTextAlignment(ui::TextAlignment::center);
        root->addSubview(title);
        picture->setImage(disc(0.2));
        root->addSubview(picture);
    }
    static ui::Image::Ptr disc(double shade) {
        return ui::Image::draw({150, 150}, 2.0, [shade](cairo_t* cr) {
            cairo_set_source_rgb(cr, shade, shade, 1 - shade);
            cairo_arc(cr, 75, 75, 70, 0, 6.3);
            cairo_fill(cr);
        });
    }
};

void BM_PanelStillFrame(benchmark::State& state) {
    Panel panel;
    render::Compositor compositor(2.0);
    for (auto _ : state) {
        compositor.forgetFrame();  // drawn whole: unchanged, it would draw nothing
        benchmark::DoNotOptimize(compositor.render(*panel.root, foundation::mediaTime()));
    }
}

// state.range(0): the share of the flip in percent (25: old look, 75: new look).
void BM_PanelFlipFrame(benchmark::State& state) {
    Panel panel;
    const double begin = foundation::mediaTime();
    ui::transitionWithView(*panel.picture, 1000, ui::ViewTransitionOption::flipFromRight,
                           [&] { panel.picture->setImage(Panel::disc(0.8)); });
    render::Compositor compositor(2.0);
    const double at = begin + 1000 * double(state.range(0)) / 100;
    for (auto _ : state) {
        compositor.forgetFrame();  // drawn whole: at one time, it would draw nothing again
        benchmark::DoNotOptimize(compositor.render(*panel.root, at));
    }
}

void BM_FlipSnapshot(benchmark::State& state) {
    Panel panel;
    render::Compositor compositor(2.0);
    for (auto _ : state) benchmark::DoNotOptimize(compositor.snapshot(*panel.picture, 0));
}

BENCHMARK(BM_PanelStillFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PanelFlipFrame)->Arg(25)->Arg(75)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FlipSnapshot)->Unit(benchmark::kMicrosecond);

}  // namespace
