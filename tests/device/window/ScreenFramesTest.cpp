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
#include <vector>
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
    std::vector<render::PixelBox> damage_;
    device::ScreenFrames::Present present_ = [this](const ui::Image&, const std::vector<render::PixelBox>& damage) {
        ++presented_;
        damage_ = damage;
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

// The dock's 3D carousel turning: each frame, drawn only where damaged, is
// the frame a fresh full redraw gives, and the screen around the dock is not
// drawn again.
TEST_F(WindowFrames, EveryFrameOfATurningCarouselIsTheFullRedraw) {
    const ui::Window& window = *session_->homeScreen()->springBoard().window();
    int differing = 0, whole = 0;
    present_ = [&](const ui::Image& frame, const std::vector<render::PixelBox>& damage) {
        ++presented_;
        const auto fresh = render::renderToImage(window, foundation::RunLoop::main().now(), 1.0);
        if (std::memcmp(frame.data(), fresh->data(), std::size_t(frame.stride()) * frame.pixelHeight()) != 0) ++differing;
        for (const auto& box : damage) whole += box == render::PixelBox{0, 0, frame.pixelWidth(), frame.pixelHeight()};
        return true;
    };
    run("drag -120 0 0.25");
    EXPECT_GE(framesOver(0.5), 10u);
    EXPECT_EQ(differing, 0);
    EXPECT_EQ(whole, 0);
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

// What is drawn over a frame (the help, an alert box) is unknown to the
// compositor: that frame and the next are shown whole, and the next one no
// longer has any of it.
TEST_F(WindowFrames, AFrameDrawnOverIsShownWholeAndTheNextOneIsClean) {
    auto& loop = foundation::RunLoop::main();
    const ui::Window& window = *session_->homeScreen()->springBoard().window();
    ui::Image::Ptr shown;
    const device::ScreenFrames::Present keep = [&](const ui::Image& frame, const std::vector<render::PixelBox>& damage) {
        shown = ui::Image::make(frame.pixelWidth(), frame.pixelHeight(), frame.scale());
        std::memcpy(shown->data(), frame.data(), std::size_t(frame.stride()) * frame.pixelHeight());
        damage_ = damage;
        return true;
    };
    const auto scribble = [](const ui::Image::Ptr& frame, double, render::Compositor&) {
        std::memset(frame->data(), 0x7f, std::size_t(frame->stride()) * 10);
    };
    frames_.invalidate();
    ASSERT_TRUE(frames_.update(window, loop.now(), keep, scribble));
    const render::PixelBox whole{0, 0, shown->pixelWidth(), shown->pixelHeight()};
    EXPECT_EQ(damage_, std::vector{whole});
    frames_.invalidate();
    loop.advanceBy(1);
    ASSERT_TRUE(frames_.update(window, loop.now(), keep));
    EXPECT_EQ(damage_, std::vector{whole});
    const auto fresh = render::renderToImage(window, loop.now(), 1.0);
    EXPECT_EQ(std::memcmp(shown->data(), fresh->data(), std::size_t(fresh->stride()) * fresh->pixelHeight()), 0);
}

// The window copies the compositor's damage, and all of the frame when it
// may have lost what it showed or the frame changed size.
TEST(ShownFrame, CopiesTheDamageOfAFrameItStillHolds) {
    device::ShownFrame shown;
    auto frame = ui::Image::make(8, 20, 1.0);
    const std::vector<render::PixelBox> knob{{1, 2, 3, 4}, {5, 9, 7, 12}}, none{};
    const std::vector<render::PixelBox> whole{{0, 0, 8, 20}};
    EXPECT_EQ(shown.boxesToCopy(*frame, knob), whole) << "the first frame";
    EXPECT_EQ(shown.boxesToCopy(*frame, knob), knob);
    EXPECT_EQ(shown.boxesToCopy(*frame, none), none);
    shown.forget();
    EXPECT_EQ(shown.boxesToCopy(*frame, knob), whole) << "after the window lost its pixels";
    EXPECT_EQ(shown.boxesToCopy(*ui::Image::make(8, 12, 1.0), knob), (std::vector<render::PixelBox>{{0, 0, 8, 12}}))
        << "another size";
}

}  // namespace
