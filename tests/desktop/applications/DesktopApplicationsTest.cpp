#include "desktop/applications/DesktopApplications.h"
#include "platform/foundation/RunLoop.h"
#include "tests/desktop/support/PumpUntil.h"
#include "tests/desktop/support/ScratchDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

using desktop::DesktopApplications;
using foundation::RunLoop;
namespace fs = std::filesystem;

using desktop_test::pumpUntil;

namespace {

// GIO reads the XDG directories once per process, so the fixture data
// directories are made and named before any test runs.
struct FixtureData {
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
        scratch.write(recorder, "#!/bin/sh\necho \"$1 ${DESKTOP_STARTUP_ID:-none}\" >> " + launches.string() + "\n");
        fs::permissions(recorder, fs::perms::owner_all);
        entry("system", "org.example.Shown", "Name=Shown\nIcon=shown-icon.png\nStartupWMClass=ShownWindow\n" + exec("shown"));
        entry("system", "org.example.Noticed", "Name=Noticed\nStartupNotify=true\n" + exec("noticed"));
        entry("system", "absolute-icon", "Name=Absolute\nIcon=/opt/icons/abs.svg\n" + exec("absolute"));
        entry("system", "sub/dir/nested", "Name=Nested\n" + exec("nested"));
        // GIO leaves out entries whose program is missing; this one's goes once listed.
        entry("system", "missing-program", "Name=Missing\nExec=/nonexistent/program --flag\n");
        scratch.write(vanishing, "#!/bin/sh\n");
        fs::permissions(vanishing, fs::perms::owner_all);
        entry("system", "vanishing", "Name=Vanishing\nExec=" + vanishing.string() + "\n");
        entry("system", "no-display", "Name=NoDisplay\nNoDisplay=true\n" + exec("no-display"));
        entry("system", "hidden", "Name=Hidden\nHidden=true\n" + exec("hidden"));
        entry("system", "other-desktop", "Name=Other\nOnlyShowIn=KDE;\n" + exec("other"));
        entry("system", "not-here", "Name=NotHere\nNotShowIn=OrreryTest;\n" + exec("not-here"));
        entry("system", "no-exec", "Name=NoExec\n");
        entry("system", "hidden-by-user", "Name=HiddenByUser\n" + exec("hidden-by-user"));
        entry("home", "hidden-by-user", "Name=HiddenByUser\nHidden=true\n");
        scratch.write(system / "applications/malformed.desktop", "\x01\x02[Desktop Entry\nName=\xff\xfe\n=\n");
        scratch.write(system / "applications/link.desktop", "[Desktop Entry]\nType=Link\nName=Link\nURL=http://example.com\n");
    }

    std::string exec(const std::string& tag) const { return "Exec=" + recorder.string() + " " + tag + "\n"; }

    fs::path entry(const char* where, const std::string& id, const std::string& keys) const {
        return scratch.write(scratch.path() / where / "applications" / (id + ".desktop"),
                             "[Desktop Entry]\nType=Application\n" + keys);
    }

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
[[maybe_unused]] const FixtureData& madeBeforeMain = fixture();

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
    void SetUp() override { fs::remove(fixture().launches); }
};

TEST_F(DesktopApplicationsTest, ListsTheShownEntriesWithTheirKeys) {
    DesktopApplications applications(RunLoop::main());
    std::vector<std::string> ids;
    for (const auto& application : applications.applications()) ids.push_back(application.id);
    EXPECT_EQ(ids, (std::vector<std::string>{"absolute-icon", "org.example.Noticed", "org.example.Shown",
                                             "sub-dir-nested", "vanishing"}));

    const auto* shown = applications.find("org.example.Shown");
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->name, "Shown");
    EXPECT_EQ(shown->icon, "shown-icon");
    EXPECT_EQ(shown->startupWMClass, "ShownWindow");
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
    EXPECT_GE(changes, 1);
    EXPECT_EQ(applications.find("org.example.Late")->name, "Late");

    fs::remove(file);
    ASSERT_TRUE(pumpUntil([&] { return applications.find("org.example.Late") == nullptr; }));
    EXPECT_EQ(applications.applications().size(), 5u);
}

TEST_F(DesktopApplicationsTest, LaunchRunsTheEntryWithoutPassingOnOurOwnStartupId) {
    std::string display = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
    unsetenv("DISPLAY");
    setenv("DESKTOP_STARTUP_ID", "ours", 1);
    DesktopApplications applications(RunLoop::main());
    std::string error;
    EXPECT_TRUE(applications.launch("org.example.Noticed", error)) << error;
    ASSERT_TRUE(waitForFile(fixture().launches));
    EXPECT_EQ(fixture().launched(), "noticed none\n");
    unsetenv("DESKTOP_STARTUP_ID");
    if (!display.empty()) setenv("DISPLAY", display.c_str(), 1);
}

TEST_F(DesktopApplicationsTest, LaunchOnADisplayAnnouncesTheStartOfEntriesThatAskForIt) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
    DesktopApplications applications(RunLoop::main());
    std::string error;
    ASSERT_TRUE(applications.launch("org.example.Noticed", error)) << error;
    ASSERT_TRUE(waitForFile(fixture().launches));
    std::string line = fixture().launched();
    EXPECT_TRUE(line.starts_with("noticed ")) << line;
    EXPECT_NE(line, "noticed none\n");
    EXPECT_NE(line.find("_TIME"), std::string::npos) << line;

    fs::remove(fixture().launches);
    ASSERT_TRUE(applications.launch("org.example.Shown", error)) << error;
    ASSERT_TRUE(waitForFile(fixture().launches));
    EXPECT_EQ(fixture().launched(), "shown none\n");
}

TEST_F(DesktopApplicationsTest, LaunchFailuresSayWhatWentWrong) {
    DesktopApplications applications(RunLoop::main());
    ASSERT_TRUE(applications.find("vanishing"));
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
        if (auto at = said.find("VANISHING"); at != std::string::npos)
            said.replace(at, 9, fixture().vanishing.string());
        EXPECT_EQ(error, said);
    }
    EXPECT_FALSE(fs::exists(fixture().launches));
}

}  // namespace
