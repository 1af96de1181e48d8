// Cost of one scroll step during a deceleration and of one full layout pass,
// for a circular, a cover-flow and the time-machine carousel.
#include "carousel/Zoetrope.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Window.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr double kFrame = 1.0 / 60;

class Source : public ZoetropeDataSource {
public:
    std::int64_t numberOfItemsInCarousel(Zoetrope&) override { return 1000; }
    ui::View::Ptr viewForItemAtIndex(Zoetrope&, std::int64_t, ui::View::Ptr reusing) override {
        return reusing ? reusing : ui::View::make({0, 0, 30, 30});
    }
};

// Answers every option with the default, as a client that overrides nothing does.
class Delegate : public ZoetropeDelegate {};

struct Scene {
    std::shared_ptr<foundation::ManualClock> clock = std::make_shared<foundation::ManualClock>(1000.0);
    ui::Window::Ptr window = ui::Window::make({0, 0, 320, 200});
    Source source;
    Delegate delegate;
    Zoetrope::Ptr carousel = Zoetrope::make({0, 50, 320, 100});

    explicit Scene(std::int64_t type) {
        foundation::RunLoop::main().setClock(clock);
        carousel->setType(type);
        carousel->setDelegate(&delegate);
        carousel->setDataSource(&source);
        window->addSubview(carousel);
        carousel->layoutIfNeeded();
        foundation::RunLoop::main().advanceBy(1.0);
        // Nearly no friction: the deceleration outlasts the benchmark.
        carousel->setDecelerationRate(0.9999);
    }
    ~Scene() { carousel->removeFromSuperview(); }

    // A fling of 10 items per second (5 points a frame) from the first item,
    // lifted without pausing. Started from where the last one ended, a fling
    // would soon meet the end of the list and decelerate for a few frames only.
    void fling() {
        carousel->setScrollOffset(0);
        const double y = 100;
        window->sendTouch(ui::TouchPhase::Began, {300, y}, clock->now());
        for (int i = 1; i <= 12; ++i) {
            clock->advance(kFrame);
            window->sendTouch(ui::TouchPhase::Moved, {300 - i * 5.0, y}, clock->now());
        }
        window->sendTouch(ui::TouchPhase::Ended, {300 - 12 * 5.0, y}, clock->now());
    }
};

void stepDuringDeceleration(benchmark::State& state) {
    Scene scene(state.range(0));
    Zoetrope& c = *scene.carousel;
    scene.fling();
    std::int64_t decelerating = 0;
    std::size_t loaded = 0;
    for (auto _ : state) {
        if (!c.decelerating()) {
            state.PauseTiming();
            scene.fling();
            state.ResumeTiming();
        }
        decelerating += c.decelerating() ? 1 : 0;
        loaded += c.itemViews().size();
        scene.clock->advance(kFrame);
        c.step();
    }
    // Per timed step: the items laid out, and the share that decelerates (1
    // unless the scene rests somewhere).
    state.counters["loaded"] = benchmark::Counter(static_cast<double>(loaded), benchmark::Counter::kAvgIterations);
    state.counters["decelerating"] =
        benchmark::Counter(static_cast<double>(decelerating), benchmark::Counter::kAvgIterations);
}

void fullLayoutPass(benchmark::State& state) {
    Scene scene(state.range(0));
    Zoetrope& c = *scene.carousel;
    c.setScrollOffset(500.25);
    for (auto _ : state) c.layoutSubviews();
    state.counters["loaded"] = static_cast<double>(c.itemViews().size());
}

void carouselTypes(benchmark::internal::Benchmark* b) {
    b->ArgName("type");
    for (std::int64_t type : {ZoetropeTypeCylinder, ZoetropeTypeCoverFlow1, ZoetropeTypeTimeMachine}) b->Arg(type);
}

}  // namespace

BENCHMARK(stepDuringDeceleration)->Apply(carouselTypes);
BENCHMARK(fullLayoutPass)->Apply(carouselTypes);
