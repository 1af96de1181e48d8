// Whole frames of a dock-sized carousel strip at 2x: 8 and 30 icon views
// (image + label) in a cylinder and in a cover flow.
#include "bench/render/CarouselScene.h"
#include "platform/render/Compositor.h"

#include <benchmark/benchmark.h>

namespace {

void renderStrip(benchmark::State& state, render_bench::Arrangement arrangement) {
    auto strip = render_bench::carouselStrip(arrangement, int(state.range(0)));
    render::Compositor compositor(2.0);
    for (auto _ : state) benchmark::DoNotOptimize(compositor.render(*strip, 0));
}

void BM_CylinderFrame(benchmark::State& state) { renderStrip(state, render_bench::Arrangement::cylinder); }
void BM_CoverFlowFrame(benchmark::State& state) { renderStrip(state, render_bench::Arrangement::coverFlow); }

BENCHMARK(BM_CylinderFrame)->Arg(8)->Arg(30)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CoverFlowFrame)->Arg(8)->Arg(30)->Unit(benchmark::kMillisecond);

}  // namespace
