// Opening the colour page's picker: a new picker of the page's size, laid out
// and drawn at 2x, as each opening of the page builds one.
#include "platform/render/Compositor.h"
#include "platform/ui/ColorPickerView.h"
#include "platform/ui/Screen.h"

#include <benchmark/benchmark.h>

namespace {

void BM_ColorPickerOpen(benchmark::State& state) {
    ui::Screen::main().setScale(2.0);
    for (auto _ : state) {
        auto root = ui::View::make({0, 0, 320, 400});
        auto picker = ui::ColorPickerView::make({53, 80, 213, 235});
        picker->setColor({0.2, 0.5, 0.9, 1});
        root->addSubview(picker);
        root->layoutIfNeeded();
        benchmark::DoNotOptimize(render::renderToImage(*root, 0, 2.0));
    }
}

BENCHMARK(BM_ColorPickerOpen)->Unit(benchmark::kMillisecond);

}  // namespace
