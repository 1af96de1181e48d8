/*
 * Runs the list of running windows against a live X display, with one openbox started for the
 * suite and small client programs as the windows. A test opens a client, takes the window id it
 * prints, and turns the main run loop until the list shows the expected change. A second
 * connection, separate from the one under test, tells what the window manager itself did. The
 * tests on the fixture are skipped without a display or a window manager; the one about a display
 * that cannot be opened needs neither.
 */
#include "desktop/windows/XcbRunningWindows.h"
#include "platform/foundation/RunLoop.h"
#include "tests/desktop/support/ChildProcess.h"
#include "tests/desktop/support/PumpUntil.h"

#include <gtest/gtest.h>

#include <xcb/xcb.h>
#include <xcb/xcb_ewmh.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>

using namespace desktop;
using desktop_test::ChildProcess;
using foundation::RunLoop;

using desktop_test::pumpUntil;

namespace {

// The test's own look at the display, to see what the window manager did.
class Display {
public:
    Display() {
        connection_ = xcb_connect(nullptr, &screen_);
        ready_ = !xcb_connection_has_error(connection_) &&
                 xcb_ewmh_init_atoms_replies(&ewmh_, xcb_ewmh_init_atoms(connection_, &ewmh_), nullptr);
    }
    // A failed connection is still an object that has to be disconnected, while the EWMH data is
    // there to wipe only after the atoms have arrived.
    ~Display() {
        if (ready_) xcb_ewmh_connection_wipe(&ewmh_);
        xcb_disconnect(connection_);
    }
    bool ready() const { return ready_; }

    // Needs ready(), because the screens array is filled in together with the atoms. The window
    // manager announces itself by naming a check window on the root; no reply or no such window
    // counts as none running.
    bool hasWindowManager() {
        xcb_window_t check = XCB_NONE;
        return xcb_ewmh_get_supporting_wm_check_reply(
                   &ewmh_, xcb_ewmh_get_supporting_wm_check(&ewmh_, ewmh_.screens[screen_]->root), &check, nullptr) &&
               check != XCB_NONE;
    }
    bool managesWindow(xcb_window_t window) {
        xcb_ewmh_get_windows_reply_t list{};
        if (!xcb_ewmh_get_client_list_reply(&ewmh_, xcb_ewmh_get_client_list(&ewmh_, screen_), &list, nullptr))
            return false;
        bool found = std::find(list.windows, list.windows + list.windows_len, window) != list.windows + list.windows_len;
        // The window array lies inside the reply, so the search has to be finished before the
        // wipe.
        xcb_ewmh_get_windows_reply_wipe(&list);
        return found;
    }
    xcb_window_t activeWindow() {
        xcb_window_t active = XCB_NONE;
        xcb_ewmh_get_active_window_reply(&ewmh_, xcb_ewmh_get_active_window(&ewmh_, screen_), &active, nullptr);
        return active;
    }

private:
    xcb_connection_t* connection_ = nullptr;
    xcb_ewmh_connection_t ewmh_{};
    int screen_ = 0;
    bool ready_ = false;
};

// A fixture client's window; it goes when this does.
struct ClientWindow {
    // Destroying the process object ends the client, and the X server then destroys its window.
    std::unique_ptr<ChildProcess> process;
    std::uint32_t id = 0;
};

ClientWindow openClient(const std::string& instance, const std::string& wmClass, const std::string& kind = "normal",
                        std::string pid = "self") {
    ClientWindow client;
    // The fixture sets the pid it is told; "self" asks for its own through sh.
    std::string pidArgument = pid == "self" ? "$$" : pid;
    // The script gets the program as $0 and the rest as $1 to $3, so these need no quoting. The
    // pid is pasted into the script text instead, so that the shell expands $$; as exec keeps the
    // pid, the fixture is told the very pid that ChildProcess reports.
    client.process = std::make_unique<ChildProcess>(std::vector<std::string>{
        "sh", "-c", "exec \"$0\" \"$1\" \"$2\" \"$3\" " + pidArgument, X_CLIENT_FIXTURE, instance, wmClass, kind});
    // A client that prints nothing gives an empty line, which becomes 0, an id that no window has.
    client.id = std::uint32_t(std::strtoul(client.process->firstLine().c_str(), nullptr, 10));
    return client;
}

std::string listed(const RunningWindows& windows) {
    std::string text;
    for (const TopLevelWindow& w : windows.windows()) text += std::to_string(w.id) + " " + w.wmInstance + "; ";
    return text;
}

bool lists(const RunningWindows& windows, std::uint32_t id) {
    // Kept in a local so that begin and end come from the same list.
    auto all = windows.windows();
    return std::any_of(all.begin(), all.end(), [&](const TopLevelWindow& w) { return w.id == id; });
}

class XcbRunningWindowsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!std::getenv("DISPLAY")) return;
        windowManager_ = new ChildProcess({"openbox", "--sm-disable"});
        // Ready once it manages a window: it announces itself before that.
        Display display;
        auto probe = openClient("probe", "Probe");
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        // The probe shows that openbox really manages windows. After 15 seconds the loop gives up
        // without failing, and SetUp decides for each test whether it can run. The probe's window
        // goes when this function returns.
        while (display.ready() && !display.managesWindow(probe.id) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    static void TearDownTestSuite() {
        delete windowManager_;
        windowManager_ = nullptr;
    }
    void SetUp() override {
        // The order matters: hasWindowManager reads data that exists only when the display is
        // ready.
        if (!std::getenv("DISPLAY") || !display.ready() || !display.hasWindowManager())
            GTEST_SKIP() << "needs an X display with openbox";
        std::string error;
        windows = XcbRunningWindows::connect(RunLoop::main(), error);
        ASSERT_TRUE(windows) << error;
    }

    // Shared by the suite's tests, while gtest makes a new fixture object, and so a new display
    // and window list, for each test.
    static ChildProcess* windowManager_;
    Display display;
    std::unique_ptr<XcbRunningWindows> windows;
};

ChildProcess* XcbRunningWindowsTest::windowManager_ = nullptr;

TEST_F(XcbRunningWindowsTest, FollowsWindowsComingAndGoing) {
    int changes = 0;
    windows->onChanged([&] { ++changes; });
    auto client = openClient("scribble", "Scribble");
    ASSERT_NE(client.id, 0u);
    ASSERT_TRUE(pumpUntil([&] { return lists(*windows, client.id); }));
    EXPECT_GE(changes, 1);
    auto all = windows->windows();
    auto it = std::find_if(all.begin(), all.end(), [&](const TopLevelWindow& w) { return w.id == client.id; });
    EXPECT_EQ(it->wmInstance, "scribble");
    EXPECT_EQ(it->wmClass, "Scribble");
    // Holds because the shell replaced itself with the fixture instead of starting it as a child.
    EXPECT_EQ(it->pid, client.process->pid());

    // Taken before the client is stopped, so that the later comparison counts the change made by
    // its going.
    int before = changes;
    client.process->stop();
    ASSERT_TRUE(pumpUntil([&] { return !lists(*windows, client.id); }));
    EXPECT_GT(changes, before);
}

TEST_F(XcbRunningWindowsTest, LeavesOutDocksWindowsOffTheTaskBarAndOurOwn) {
    auto dock = openClient("panel", "Panel", "dock");
    auto skipping = openClient("popup", "Popup", "skip-taskbar");
    auto ours = openClient("mine", "Mine", "normal", std::to_string(getpid()));
    auto unnumbered = openClient("anon", "Anon", "normal", "none");
    // The window manager lists clients in the order they were mapped.
    auto last = openClient("app", "App");
    // Once the last window is listed, the earlier ones have had their turn, so a window still
    // absent was left out and is not merely late. The one without a pid must be there: a missing
    // pid is no reason to drop a window.
    ASSERT_TRUE(pumpUntil([&] { return lists(*windows, last.id); }));
    EXPECT_FALSE(lists(*windows, dock.id));
    EXPECT_FALSE(lists(*windows, skipping.id));
    EXPECT_FALSE(lists(*windows, ours.id));
    EXPECT_TRUE(lists(*windows, unnumbered.id));
}

TEST_F(XcbRunningWindowsTest, ActivatesTheWindowAsked) {
    auto first = openClient("first", "First");
    auto second = openClient("second", "Second");
    ASSERT_TRUE(pumpUntil([&] { return lists(*windows, first.id) && lists(*windows, second.id); }))
        << "first " << first.id << ", second " << second.id << "; listed: " << listed(*windows);
    // Waits until the second window is active, so that the later change to the first can only
    // follow from activate and not from the first window's own opening.
    ASSERT_TRUE(pumpUntil([&] { return display.activeWindow() == second.id; }));
    windows->activate(first.id);
    EXPECT_TRUE(pumpUntil([&] { return display.activeWindow() == first.id; }));
}

TEST(XcbRunningWindowsConnect, SaysWhichDisplayCannotBeOpened) {
    std::string error;
    EXPECT_FALSE(XcbRunningWindows::connect(RunLoop::main(), error, ":4242"));
    EXPECT_EQ(error, "cannot open the X display \":4242\"");
}

}  // namespace
