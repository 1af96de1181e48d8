// The autostart entry: written where the session looks, runs the program with
// its arguments whatever characters they hold, and removed again.
#include "desktop/host/Autostart.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace desktop {
namespace {

// Two layers of escaping add up here. Quoting puts a backslash before a dollar sign, a double
// quote or a backslash, and the key file's string format then doubles every backslash. So $HOME
// gets two backslashes in front, and a single backslash ends up as four. A percent sign is doubled
// because Exec uses it for field codes, and an empty argument becomes a pair of quotes so that it
// is not lost.
TEST(AutostartTest, ExecArgumentsAreQuotedAndEscapedWhereTheyMustBe) {
    struct Case {
        std::string argument, exec;
    };
    const Case cases[] = {
        {"/usr/bin/orrery-desktop", "/usr/bin/orrery-desktop"},
        {"/home/a b/orrery", "\"/home/a b/orrery\""},
        {"$HOME", "\"\\\\$HOME\""},
        {"say \"hi\"", "\"say \\\\\"hi\\\\\"\""},
        {"back\\slash", "\"back\\\\\\\\slash\""},
        {"100%", "\"100%%\""},
        {"", "\"\""},
    };
    for (const Case& c : cases) EXPECT_EQ(execArgument(c.argument), c.exec) << c.argument;
}

TEST(AutostartTest, OnWritesTheEntryAndOffRemovesIt) {
    auto config = std::filesystem::temp_directory_path() / ("desktop_autostart_" + std::to_string(getpid()));
    // Clears what an earlier process with the same pid may have left.
    std::filesystem::remove_all(config);
    // Points the entry away from the user's real configuration; this has to precede every
    // autostart call below.
    ASSERT_EQ(setenv("XDG_CONFIG_HOME", config.c_str(), 1), 0);
    auto entry = config / "autostart" / "orrery-desktop.desktop";
    EXPECT_EQ(autostartEntryPath(), entry);

    std::string problem;
    ASSERT_TRUE(enableAutostart({"/opt/orrery/bin/orrery-desktop", "--root", "/tmp/my root"}, problem)) << problem;
    std::ifstream in(entry);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("[Desktop Entry]\nType=Application\n"), std::string::npos);
    EXPECT_NE(text.str().find("\nExec=/opt/orrery/bin/orrery-desktop --root \"/tmp/my root\"\n"), std::string::npos)
        << text.str();
    // No sibling with the .new suffix may stay behind in the autostart folder.
    EXPECT_FALSE(std::filesystem::exists(entry.string() + ".new"));

    ASSERT_TRUE(disableAutostart(problem)) << problem;
    EXPECT_FALSE(std::filesystem::exists(entry));
    EXPECT_TRUE(disableAutostart(problem)) << "none left is not an error";

    // A folder where the entry should go is reported, not clobbered.
    std::filesystem::create_directories(entry / "inside");
    EXPECT_FALSE(enableAutostart({"/bin/true"}, problem));
    EXPECT_NE(problem.find(entry.string()), std::string::npos) << problem;
    EXPECT_TRUE(std::filesystem::exists(entry / "inside"));
    std::filesystem::remove_all(config);
}

}  // namespace
}  // namespace desktop
