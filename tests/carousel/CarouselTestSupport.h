// Shared test clients for the carousel engine: a data source of plain views,
// a delegate that answers options from a table and records what it is told,
// and a fixture that runs the main loop on a manual clock.
#pragma once

#include "carousel/Zoetrope.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace carousel_test {

// Hands out plain views of one size; reuses the offered view when `reuse` is set.
class ViewSource : public ZoetropeDataSource {
public:
    std::int64_t count = 0;
    std::int64_t placeholders = 0;
    ui::Size itemSize{64, 64};
    bool reuse = true;
    std::function<ui::View::Ptr(ui::Rect frame)> makeView;  // plain views when unset
    std::vector<std::int64_t> itemRequests;
    std::vector<ui::View*> offeredViews;  // the reusing view of each item request
    std::vector<std::int64_t> placeholderRequests;

    std::int64_t numberOfItemsInCarousel(Zoetrope&) override { return count; }
    std::int64_t numberOfPlaceholdersInCarousel(Zoetrope&) override { return placeholders; }
    ui::View::Ptr viewForItemAtIndex(Zoetrope&, std::int64_t index, ui::View::Ptr reusing) override {
        itemRequests.push_back(index);
        offeredViews.push_back(reusing.get());
        if (reuse && reusing) return reusing;
        const ui::Rect frame{0, 0, itemSize.width, itemSize.height};
        return makeView ? makeView(frame) : ui::View::make(frame);
    }
    ui::View::Ptr placeholderViewAtIndex(Zoetrope&, std::int64_t index, ui::View::Ptr) override {
        placeholderRequests.push_back(index);
        return ui::View::make({0, 0, itemSize.width, itemSize.height});
    }
};

// Answers options from `options` (else the default) and logs every notification.
class RecordingDelegate : public ZoetropeDelegate {
public:
    std::map<ZoetropeOption, double> options;
    double itemWidth = 0;
    bool providesHold = false;
    bool allowSelection = true;
    std::vector<std::string> calls;
    std::vector<std::int64_t> selected;
    std::vector<std::int64_t> held;
    // scrollOffset and scrolling flag at the moment of each selection.
    std::vector<std::pair<double, bool>> stateAtSelection;

    double valueForOption(Zoetrope&, ZoetropeOption option, double def) override {
        auto it = options.find(option);
        return it == options.end() ? def : it->second;
    }
    double carouselItemWidth(Zoetrope&) override { return itemWidth; }

    void carouselWillBeginScrollingAnimation(Zoetrope&) override { calls.push_back("willBeginScrollingAnimation"); }
    void carouselDidEndScrollingAnimation(Zoetrope&) override { calls.push_back("didEndScrollingAnimation"); }
    void carouselDidScroll(Zoetrope&) override { calls.push_back("didScroll"); }
    void carouselCurrentItemIndexDidChange(Zoetrope&) override { calls.push_back("currentItemIndexDidChange"); }
    void carouselWillBeginDragging(Zoetrope&) override { calls.push_back("willBeginDragging"); }
    void carouselDidEndDragging(Zoetrope&, bool decelerate) override {
        calls.push_back(decelerate ? "didEndDragging:decelerate" : "didEndDragging");
    }
    void carouselWillBeginDecelerating(Zoetrope&) override { calls.push_back("willBeginDecelerating"); }
    void carouselDidEndDecelerating(Zoetrope&) override { calls.push_back("didEndDecelerating"); }

    bool shouldSelectItemAtIndex(Zoetrope&, std::int64_t) override { return allowSelection; }
    void didSelectItemAtIndex(Zoetrope& carousel, std::int64_t index) override {
        selected.push_back(index);
        stateAtSelection.emplace_back(carousel.scrollOffset(), carousel.scrolling());
    }
    bool providesDidHoldItemAtIndex() const override { return providesHold; }
    void didHoldItemAtIndex(Zoetrope&, std::int64_t index) override { held.push_back(index); }

    // The calls with consecutive repeats folded into one ("didScroll" runs every frame).
    std::vector<std::string> distinctCalls() const {
        std::vector<std::string> folded;
        for (const auto& c : calls)
            if (folded.empty() || folded.back() != c) folded.push_back(c);
        return folded;
    }
};

// A carousel in a window on a manual clock.
class CarouselTest : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60;

    std::shared_ptr<foundation::ManualClock> clock = std::make_shared<foundation::ManualClock>(1000.0);
    ui::Window::Ptr window = ui::Window::make({0, 0, 320, 200});
    ViewSource source;
    RecordingDelegate delegate;
    Zoetrope::Ptr carousel;

    void SetUp() override { foundation::RunLoop::main().setClock(clock); }
    void TearDown() override {
        if (carousel) carousel->removeFromSuperview();
    }

    // A carousel of `count` items in a 320 x 100 frame, laid out and at rest.
    Zoetrope& makeCarousel(std::int64_t type, std::int64_t count, double itemWidth = 64) {
        source.count = count;
        source.itemSize = {itemWidth, itemWidth};
        carousel = Zoetrope::make({0, 50, 320, 100});
        carousel->setType(type);
        carousel->setDelegate(&delegate);
        carousel->setDataSource(&source);
        window->addSubview(carousel);
        carousel->layoutIfNeeded();
        settle();
        delegate.calls.clear();
        return *carousel;
    }

    void advanceFrames(int frames) {
        for (int i = 0; i < frames; ++i) foundation::RunLoop::main().advanceBy(kFrame);
    }
    void advance(double seconds) { foundation::RunLoop::main().advanceBy(seconds); }
    // Runs frames until the step timer stops (at most ten seconds).
    void settle() {
        for (int i = 0; i < 600 && carousel->isAnimating(); ++i) advanceFrames(1);
    }
    double now() const { return clock->now(); }

    // A straight finger movement in window coordinates, one sample per frame,
    // lifting at the last point without pausing.
    void swipe(ui::Point from, ui::Point to, int frames) {
        window->sendTouch(ui::TouchPhase::Began, from, now());
        for (int i = 1; i <= frames; ++i) {
            advanceFrames(1);
            const double f = double(i) / frames;
            window->sendTouch(ui::TouchPhase::Moved, {from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f}, now());
        }
        window->sendTouch(ui::TouchPhase::Ended, to, now());
    }
    void tap(ui::Point at) {
        window->sendTouch(ui::TouchPhase::Began, at, now());
        advance(0.05);
        window->sendTouch(ui::TouchPhase::Ended, at, now());
    }
};

}  // namespace carousel_test
