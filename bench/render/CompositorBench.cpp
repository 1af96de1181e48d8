// Whole frames of a dock-sized carousel strip at 2x: 8 and 30 icon views
// (image + label) in a cylinder and in a cover flow, standing still and
// scrolling (every item's transform changes every frame).
#include "bench/render/CarouselScene.h"
#include "platform/render/Compositor.h"

#include <benchmark/benchmark.h>

namespace {

using render_bench::Arrangement;

void renderStill(benchmark::State& state, Arrangement arrangement) {
    auto strip = render_bench::carouselStrip(arrangement, int(state.range(0)));
    render::Compositor compositor(2.0);
    for (auto _ : state) {
        compositor.forgetFrame();  // drawn whole: unchanged, it would draw nothing
        benchmark::DoNotOptimize(compositor.render(*strip, 0));
    }
}

void renderScrolling(benchmark::State& state, Arrangement arrangement) {
    const int count = int(state.range(0));
    auto strip = render_bench::carouselStrip(arrangement, count);
    render::Compositor compositor(2.0);
    double scroll = 0;
    for (auto _ : state) {
        scroll += 1.0 / 60;  // one item per second
        render_bench::scrollTo(*strip, arrangement, scroll);
        benchmark::DoNotOptimize(compositor.render(*strip, 0));
    }
}

void BM_CylinderFrame(benchmark::State& state) { renderStill(state, Arrangement::cylinder); }
void BM_CoverFlowFrame(benchmark::State& state) { renderStill(state, Arrangement::coverFlow); }
void BM_CylinderScrollingFrame(benchmark::State& state) { renderScrolling(state, Arrangement::cylinder); }
void BM_CoverFlowScrollingFrame(benchmark::State& state) { renderScrolling(state, Arrangement::coverFlow); }

BENCHMARK(BM_CylinderFrame)->Arg(8)->Arg(30)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CoverFlowFrame)->Arg(8)->Arg(30)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CylinderScrollingFrame)->Arg(8)->Arg(30)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CoverFlowScrollingFrame)->Arg(8)->Arg(30)->Unit(benchmark::kMillisecond);

}  // namespace
