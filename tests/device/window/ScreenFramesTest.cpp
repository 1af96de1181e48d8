// The window's frames counted on the manual clock, with the real dock library
// on a home screen booted in this process past its first run: an idle screen
// draws nothing; a change, a moving carousel or an exposure draws frames, and
// never more than one per frame interval.
#include "device/window/ScreenFrames.h"

#include "device/DeviceSession.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/DeviceFiles.h"
#include "platform/foundation/Notifications.h"
#include "platform/foundation/RunLoop.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <utility>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// The dock library loads once per process, so every case shares one device.
class WindowFrames : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        root_ = fs::temp_directory_path() / ("orrery-frames-" + std::to_string(getpid()));
        fs::create_directories(root_ / "var/mobile/Library");
        std::ofstream(root_ / "var/mobile/Library/OrreryFirstRun");
        foundation::setDeviceRoot(root_);
        foundation::useInProcessSystemCenter();
        foundation::RunLoop::main().setClock(std::make_shared<foundation::ManualClock>(1000.0));
        session_ = new device::DeviceSession(ORRERY_DOCK_LIBRARY);
        run("boot");
        run("write enabledApps -array com.apple.mobilephone com.apple.mobilemail com.apple.mobilesafari "
            "com.apple.Music com.apple.MobileSMS com.apple.mobilecal com.apple.camera com.apple.Maps");
        run("post OrreryAppsChangedNotification");
    }
    static void TearDownTestSuite() {
        delete session_;
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }

    void SetUp() override {
        ASSERT_TRUE(session_->isBooted());
        settle();
    }

    static void run(const std::string& line) {
        auto parsed = device::parseCommandLine(line);
        ASSERT_TRUE(parsed.command) << line;
        std::ostringstream out;
        auto outcome = session_->execute(*parsed.command, out);
        ASSERT_TRUE(outcome.ok()) << line << ": " << outcome.message;
    }

    // Turns the window's loop for `seconds` in steps of `step` (the frame
    // interval unless given); the frames drawn meanwhile.
    std::uint64_t framesOver(double seconds, double step = device::ScreenFrames::kDefaultFrameInterval) {
        auto& loop = foundation::RunLoop::main();
        const std::uint64_t before = frames_.framesDrawn();
        for (int i = 0, n = int(std::lround(seconds / step)); i < n; ++i) {
            loop.advanceBy(step);
            session_->homeScreen()->layoutPass();
            EXPECT_TRUE(frames_.update(*session_->homeScreen()->springBoard().window(), loop.now(), present_));
        }
        return frames_.framesDrawn() - before;
    }
    // Long enough for every scroll and animation of the dock to end.
    void settle() { framesOver(6); }

    static inline fs::path root_;
    static inline device::DeviceSession* session_ = nullptr;
    device::ScreenFrames frames_{1.0};
    int presented_ = 0;
    device::ScreenFrames::Present present_ = [this](const ui::Image&) {
        ++presented_;
        return true;
    };
};

TEST_F(WindowFrames, AnIdleScreenDrawsNoFrames) {
    EXPECT_EQ(framesOver(10), 0u);
    EXPECT_EQ(frames_.secondsUntilDue(foundation::RunLoop::main().now()), INFINITY);
}

TEST_F(WindowFrames, AnExposureDrawsOneFrame) {
    const int presented = presented_;
    frames_.invalidate();
    EXPECT_EQ(framesOver(1), 1u);
    EXPECT_EQ(presented_, presented + 1);
}

TEST_F(WindowFrames, AMovingCarouselDrawsFramesUntilItRests) {
    run("drag -120 0 0.25");
    const std::uint64_t moving = framesOver(0.5);
    EXPECT_GE(moving, 10u);  // one per interval while it decelerates
    EXPECT_LE(moving, 30u);
    settle();
    EXPECT_EQ(framesOver(5), 0u);
}

TEST_F(WindowFrames, ASettingsChangeDrawsTheNewDockThenStops) {
    run("write kListValue -int 7");
    run("post OrreryCarouselChangeNotification");
    EXPECT_GE(framesOver(0.5), 1u);
    settle();
    EXPECT_EQ(framesOver(5), 0u);
}

TEST_F(WindowFrames, ChangesFasterThanTheFrameRateDrawOneFramePerInterval) {
    auto dock = session_->homeScreen()->springBoard().dockView();
    auto& loop = foundation::RunLoop::main();
    // A change every millisecond for a second.
    auto nudge = loop.scheduleTimer(0.001, true, [&dock, n = 0]() mutable { dock->setAlpha(n++ % 2 ? 1.0f : 0.99f); });
    const std::uint64_t frames = framesOver(1, 0.001);
    nudge->invalidate();
    dock->setAlpha(1.0f);
    EXPECT_GE(frames, 55u);
    EXPECT_LE(frames, 61u);
}

// The loop wakes a little after each frame falls due, as a sleep does: the
// frames keep to the display's rate all the same, for 60 Hz and 120 Hz.
TEST_F(WindowFrames, FramesKeepToTheDisplaysRateThoughEveryWakeUpIsLate) {
    auto dock = session_->homeScreen()->springBoard().dockView();
    auto& loop = foundation::RunLoop::main();
    auto* window = session_->homeScreen()->springBoard().window().get();
    int n = 0;
    for (double hertz : {60.0, 120.0}) {
        frames_.setFrameInterval(1 / hertz);
        const std::uint64_t before = frames_.framesDrawn();
        const double start = loop.now();
        while (loop.now() - start < 1.0) {
            dock->setAlpha(n++ % 2 ? 1.0f : 0.99f);  // something changes for every frame
            loop.advanceBy(std::min(frames_.secondsUntilDue(loop.now()), 1.0) + 0.0008);
            EXPECT_TRUE(frames_.update(*window, loop.now(), present_));
        }
        EXPECT_GE(frames_.framesDrawn() - before, std::uint64_t(hertz) - 1) << hertz << " Hz";
        EXPECT_LE(frames_.framesDrawn() - before, std::uint64_t(hertz) + 1) << hertz << " Hz";
    }
    dock->setAlpha(1.0f);
}

// Only the rows a frame changes are copied to the window: a frame like the
// last copies nothing, a change copies the band from its first to its last
// changed row, and what the window may have lost is copied whole.
TEST(ShownPixels, TheChangedRowsAreTheBandWhereTheFrameDiffers) {
    device::ShownPixels shown;
    auto frame = ui::Image::make(8, 20, 1.0);
    auto expectRows = [&](const ui::Image& image, int y0, int y1, const char* when) {
        const auto rows = shown.takeChangedRows(image);
        EXPECT_EQ(rows.empty() ? std::pair(0, 0) : std::pair(rows.y0, rows.y1), std::pair(y0, y1)) << when;
    };
    auto paint = [&](int x, int y, std::uint32_t pixel) {
        reinterpret_cast<std::uint32_t*>(frame->data() + std::size_t(y) * frame->stride())[x] = pixel;
    };
    expectRows(*frame, 0, 20, "the first frame");
    expectRows(*frame, 0, 0, "the same frame again");
    paint(7, 5, 0xff102030u);
    paint(0, 9, 0xff405060u);
    expectRows(*frame, 5, 10, "two rows changed");
    expectRows(*frame, 0, 0, "what changed is shown");
    paint(3, 19, 0xffffffffu);
    expectRows(*frame, 19, 20, "the last row");
    shown.forget();
    expectRows(*frame, 0, 20, "after the window lost its pixels");
    expectRows(*ui::Image::make(8, 12, 1.0), 0, 12, "another size");
}

}  // namespace
