/*
 * Runs the desktop's application list against XDG directories filled with made-up entries,
 * checking which are listed, how changes arrive and what launching does. One shared fixture sets
 * the environment and writes the entries before the first test; the listed ones, save one, start a
 * script that appends a line to a common record, and the tests read that record to see what ran.
 * The last test deletes a program that earlier ones expect to find listed, so within one process
 * they rely on the order in which they are written.
 */
#include "desktop/applications/DesktopApplications.h"
#include "platform/foundation/RunLoop.h"
#include "tests/desktop/support/PumpUntil.h"
#include "tests/desktop/support/ScopedEnvironment.h"
#include "tests/desktop/support/ScratchDir.h"

#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <chrono>
#include <cstring>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

using desktop::DesktopApplications;
using foundation::RunLoop;
namespace fs = std::filesystem;

using desktop_test::pumpUntil;
using desktop_test::ScopedEnvironment;

namespace {

// GIO reads the XDG directories once per process, so the fixture data
// directories are made and named before any test runs.
struct FixtureData {
    // Declared first because the paths below are built from it as the members are initialised in
    // order.
    desktop_test::ScratchDir scratch;
    fs::path system = scratch.path() / "system";
    fs::path home = scratch.path() / "home";
    fs::path launches = scratch.path() / "launches";
    fs::path recorder = scratch.path() / "record.sh";
    fs::path vanishing = scratch.path() / "vanishing.sh";

    FixtureData() {
        setenv("XDG_DATA_HOME", home.c_str(), 1);
        setenv("XDG_DATA_DIRS", system.c_str(), 1);
        setenv("XDG_CURRENT_DESKTOP", "OrreryTest", 1);
        // Each launch appends its tag and startup id, or "none" when the id is unset or empty: the
        // entry tagged shown, started without one, records "shown none".
        scratch.write(recorder, "#!/bin/sh\necho \"$1 ${DESKTOP_STARTUP_ID:-none}\" >> " + launches.string() + "\n");
        fs::permissions(recorder, fs::perms::owner_all);
        entry("system", "org.example.Shown", "Name=Shown\nIcon=shown-icon.png\nStartupWMClass=ShownWindow\n" + exec("shown"));
        entry("system", "org.example.Noticed", "Name=Noticed\nStartupNotify=true\n" + exec("noticed"));
        entry("system", "absolute-icon", "Name=Absolute\nIcon=/opt/icons/abs.svg\n" + exec("absolute"));
        // The subfolders become part of the id, joined with dashes: sub-dir-nested.
        entry("system", "sub/dir/nested", "Name=Nested\n" + exec("nested"));
        // GIO leaves out entries whose program is missing; this one's goes once listed.
        entry("system", "missing-program", "Name=Missing\nExec=/nonexistent/program --flag\n");
        scratch.write(vanishing, "#!/bin/sh\n");
        fs::permissions(vanishing, fs::perms::owner_all);
        entry("system", "vanishing", "Name=Vanishing\nExec=" + vanishing.string() + "\n");
        // From here on the entries must stay out of the list: hidden outright, meant for another
        // desktop, excluded from this one, or without a program to run.
        entry("system", "no-display", "Name=NoDisplay\nNoDisplay=true\n" + exec("no-display"));
        entry("system", "hidden", "Name=Hidden\nHidden=true\n" + exec("hidden"));
        entry("system", "other-desktop", "Name=Other\nOnlyShowIn=KDE;\n" + exec("other"));
        entry("system", "not-here", "Name=NotHere\nNotShowIn=OrreryTest;\n" + exec("not-here"));
        entry("system", "no-exec", "Name=NoExec\n");
        entry("system", "hidden-by-user", "Name=HiddenByUser\n" + exec("hidden-by-user"));
        // Has the same id as the system entry before it. The user's directory takes precedence, so
        // its Hidden key must suppress both.
        entry("home", "hidden-by-user", "Name=HiddenByUser\nHidden=true\n");
        // A broken group header and invalid UTF-8; the entry must be passed over without upsetting
        // the rest of the listing.
        scratch.write(system / "applications/malformed.desktop", "\x01\x02[Desktop Entry\nName=\xff\xfe\n=\n");
        scratch.write(system / "applications/link.desktop", "[Desktop Entry]\nType=Link\nName=Link\nURL=http://example.com\n");
    }

    std::string exec(const std::string& tag) const { return "Exec=" + recorder.string() + " " + tag + "\n"; }

    // Takes "system" or "home" as the data directory, and an id whose slashes become subfolders.
    // The returned path lets a test delete the entry again.
    fs::path entry(const char* where, const std::string& id, const std::string& keys) const {
        return scratch.write(scratch.path() / where / "applications" / (id + ".desktop"),
                             "[Desktop Entry]\nType=Application\n" + keys);
    }

    // Gives the whole record, or an empty string when nothing has been launched.
    std::string launched() const {
        std::ifstream in(launches);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

FixtureData& fixture() {
    static FixtureData data;
    return data;
}
// Forces the fixture into being during static initialisation; left to its first use in a test, it
// could come after GIO has read the environment.
[[maybe_unused]] const FixtureData& madeBeforeMain = fixture();

// A launched program runs on its own, so its record appears some time after launch returns. The
// size is checked too, because the shell creates the file before echo writes into it.
bool waitForFile(const fs::path& file) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (!fs::exists(file) || fs::file_size(file) == 0) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

class DesktopApplicationsTest : public ::testing::Test {
protected:
    // Drops the record of earlier tests, so that what is read belongs to the current one. Removing
    // a missing file is no error.
    void SetUp() override { fs::remove(fixture().launches); }
};

TEST_F(DesktopApplicationsTest, ListsTheShownEntriesWithTheirKeys) {
    DesktopApplications applications(RunLoop::main());
    std::vector<std::string> ids;
    for (const auto& application : applications.applications()) ids.push_back(application.id);
    // The order follows the ids and not the names: Nested comes after Shown because its id begins
    // with "sub".
    EXPECT_EQ(ids, (std::vector<std::string>{"absolute-icon", "org.example.Noticed", "org.example.Shown",
                                             "sub-dir-nested", "vanishing"}));

    const auto* shown = applications.find("org.example.Shown");
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->name, "Shown");
    // The image suffix is dropped from a themed icon name, while the absolute path checked below
    // is kept whole.
    EXPECT_EQ(shown->icon, "shown-icon");
    EXPECT_EQ(shown->startupWMClass, "ShownWindow");
    // Only the program itself, without the tag that follows it on the Exec line.
    EXPECT_EQ(shown->executable, fixture().recorder.string());
    EXPECT_EQ(shown->path, (fixture().system / "applications/org.example.Shown.desktop").string());
    EXPECT_EQ(applications.find("absolute-icon")->icon, "/opt/icons/abs.svg");
    EXPECT_EQ(applications.find("sub-dir-nested")->icon, "");
    EXPECT_FALSE(applications.find("hidden-by-user"));
}

TEST_F(DesktopApplicationsTest, ReportsEntriesAddedAndRemovedWhileRunning) {
    DesktopApplications applications(RunLoop::main());
    int changes = 0;
    applications.onChanged([&] { ++changes; });
    auto file = fixture().entry("home", "org.example.Late", "Name=Late\n" + fixture().exec("late"));
    ASSERT_TRUE(pumpUntil([&] { return applications.find("org.example.Late") != nullptr; }));
    // A lower bound, since writing one file can be noticed in more than one step.
    EXPECT_GE(changes, 1);
    EXPECT_EQ(applications.find("org.example.Late")->name, "Late");

    fs::remove(file);
    ASSERT_TRUE(pumpUntil([&] { return applications.find("org.example.Late") == nullptr; }));
    // Back to the five entries of the fixture, which the other tests also count on.
    EXPECT_EQ(applications.applications().size(), 5u);
}

TEST_F(DesktopApplicationsTest, LaunchRunsTheEntryWithoutPassingOnOurOwnStartupId) {
    ScopedEnvironment env{{"DISPLAY", nullptr}, {"DESKTOP_STARTUP_ID", "ours"}};
    DesktopApplications applications(RunLoop::main());
    std::string error;
    EXPECT_TRUE(applications.launch("org.example.Noticed", error)) << error;
    ASSERT_TRUE(waitForFile(fixture().launches));
    // The recorder would print "ours" had the id been inherited. This entry asks for startup
    // notification, yet gets no id of its own here either.
    EXPECT_EQ(fixture().launched(), "noticed none\n");
}

// Listens on the root window for the startup messages a launcher sends.
class StartupListener {
public:
    StartupListener() {
        connection_ = xcb_connect(nullptr, nullptr);
        // xcb_connect reports failure through the connection's state and not by a null pointer.
        // The atoms then stay XCB_NONE, and the destructor still releases the connection.
        if (xcb_connection_has_error(connection_)) return;
        root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
        // Startup messages are sent to the root window under the property change mask, so
        // selecting that mask is what delivers them.
        std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &mask);
        // Waiting for this reply also sends the mask request ahead of it, and the server handles
        // requests in order. The listener is therefore in effect once the constructor returns.
        begin_ = atom("_NET_STARTUP_INFO_BEGIN");
        more_ = atom("_NET_STARTUP_INFO");
    }
    ~StartupListener() { xcb_disconnect(connection_); }

    // The text of the next "new:" message; empty when none comes in time.
    std::string nextBegin() {
        std::string text;
        bool inMessage = false;
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        while (std::chrono::steady_clock::now() < deadline) {
            xcb_generic_event_t* event = xcb_poll_for_event(connection_);
            if (!event) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
                continue;
            }
            // The top bit marks events sent by another client, as these messages are; without
            // masking it off they would not match.
            if ((event->response_type & 0x7f) == XCB_CLIENT_MESSAGE) {
                auto* message = reinterpret_cast<xcb_client_message_event_t*>(event);
                if (message->type == begin_) {
                    // A begin message starts the text afresh, and continuations that arrive before
                    // one are ignored.
                    inMessage = true;
                    text.clear();
                }
                if (inMessage && (message->type == begin_ || message->type == more_)) {
                    const char* data = reinterpret_cast<const char*>(message->data.data8);
                    // The text comes in pieces of 20 bytes and ends at the first zero byte. A text
                    // of 45 bytes takes pieces of 20, 20 and 5; one of exactly 40 needs a third
                    // piece that holds only the terminator, with length 0.
                    std::size_t length = strnlen(data, 20);
                    text.append(data, length);
                    if (length < 20) {
                        free(event);
                        return text;
                    }
                }
            }
            free(event);
        }
        return {};
    }

private:
    xcb_atom_t atom(const char* name) {
        // The zero asks the server to create the atom if it does not exist yet, so the listener
        // can start before any launcher has used the name.
        auto* reply = xcb_intern_atom_reply(connection_, xcb_intern_atom(connection_, 0, std::uint16_t(strlen(name)), name), nullptr);
        xcb_atom_t value = reply ? reply->atom : XCB_NONE;
        free(reply);
        return value;
    }

    xcb_connection_t* connection_ = nullptr;
    xcb_window_t root_ = XCB_NONE;
    xcb_atom_t begin_ = XCB_NONE, more_ = XCB_NONE;
};

TEST_F(DesktopApplicationsTest, LaunchOnADisplayAnnouncesTheStartOfEntriesThatAskForIt) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
    // Created before the launch, as messages sent earlier would not reach it.
    StartupListener listener;
    DesktopApplications applications(RunLoop::main());
    std::string error;
    ASSERT_TRUE(applications.launch("org.example.Noticed", error)) << error;
    ASSERT_TRUE(waitForFile(fixture().launches));
    std::string line = fixture().launched();
    ASSERT_TRUE(line.starts_with("noticed ")) << line;
    // Skips the 8 characters of "noticed " and leaves out the newline: of the 12 characters in
    // "noticed abc\n" it takes 3 from position 8, "abc".
    std::string id = line.substr(8, line.size() - 9);
    EXPECT_NE(id, "none");
    std::string announced = listener.nextBegin();
    EXPECT_TRUE(announced.starts_with("new:")) << announced;
    // The announced id has to be the one the program received, or the desktop could not match the
    // two.
    EXPECT_NE(announced.find("ID=" + id), std::string::npos) << announced;
    EXPECT_NE(announced.find("NAME=Noticed"), std::string::npos) << announced;

    // Without this the wait below would return at once on the old record. The second entry does
    // not ask for notification, so it must get no id even on a display.
    fs::remove(fixture().launches);
    ASSERT_TRUE(applications.launch("org.example.Shown", error)) << error;
    ASSERT_TRUE(waitForFile(fixture().launches));
    EXPECT_EQ(fixture().launched(), "shown none\n");
}

TEST_F(DesktopApplicationsTest, LaunchFailuresSayWhatWentWrong) {
    DesktopApplications applications(RunLoop::main());
    ASSERT_TRUE(applications.find("vanishing"));
    // Deleted only after the list has been read, so the entry is known but can no longer start.
    // That gives a different message from ids that are not listed at all.
    fs::remove(fixture().vanishing);
    struct Case {
        const char* id;
        const char* said;
    } cases[] = {
        {"vanishing", "cannot start \"Vanishing\": its program \"VANISHING\" is not installed"},
        {"missing-program", "no application \"missing-program\" is installed"},
        {"no-display", "no application \"no-display\" is installed"},
        {"nobody", "no application \"nobody\" is installed"},
        {"", "no application \"\" is installed"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(applications.launch(c.id, error)) << c.id;
        std::string said = c.said;
        // The script's path is known only at run time, so the capitals stand in for it in the
        // table. The search respects case and passes over the name "Vanishing" earlier in the
        // message.
        if (auto at = said.find("VANISHING"); at != std::string::npos)
            said.replace(at, 9, fixture().vanishing.string());
        EXPECT_EQ(error, said);
    }
    // The no-display entry has a working program, so a launch that slipped past the filter would
    // leave a record here.
    EXPECT_FALSE(fs::exists(fixture().launches));
}

}  // namespace
