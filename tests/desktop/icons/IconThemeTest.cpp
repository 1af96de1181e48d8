/*
 * Looks up icon names in a small tree of themes built in a scratch directory, and compares the
 * paths found relative to that tree. The fixture writes the index files and dummy icons in SetUp,
 * before a case constructs its IconTheme over the two base directories and the pixmaps directory.
 * The user's theme name and the default base directories are tested apart from that, as they
 * depend on environment variables and settings files.
 */
#include "desktop/icons/IconTheme.h"
#include "tests/desktop/support/ScopedEnvironment.h"
#include "tests/desktop/support/ScratchDir.h"

#include <gtest/gtest.h>

#include <cstdlib>

using desktop::IconTheme;
using desktop_test::ScopedEnvironment;
namespace fs = std::filesystem;

namespace {

// Two base directories and a pixmaps directory holding:
//   Child   inherits Parent and a theme that is not installed; a second part
//           of it lies in the second base directory (without index.theme)
//   Parent  inherits Child back (a loop)
//   hicolor inherited by nobody, searched last
//   Broken  an index.theme that is not a key file
class IconThemeTest : public ::testing::Test {
protected:
    // Must stay the first member: the paths below are initialised from it, in order of
    // declaration.
    desktop_test::ScratchDir scratch;
    fs::path first = scratch.path() / "icons";
    fs::path second = scratch.path() / "share/icons";
    fs::path pixmaps = scratch.path() / "pixmaps";

    void SetUp() override {
        // The 48x48@2 folder is listed under ScaledDirectories, not Directories, so "shared" at
        // scale 2 is found only if that key is read too.
        scratch.write("icons/Child/index.theme",
                      "[Icon Theme]\nName=Child\nInherits=Parent,NotInstalled\n"
                      "Directories=48x48/apps,scalable/apps\nScaledDirectories=48x48@2/apps\n"
                      "[48x48/apps]\nSize=48\nType=Fixed\n"
                      "[48x48@2/apps]\nSize=48\nScale=2\nType=Fixed\n"
                      "[scalable/apps]\nSize=48\nType=Scalable\nMinSize=16\nMaxSize=256\n");
        icon("icons/Child/48x48/apps/child-only.png");
        icon("icons/Child/48x48/apps/shared.png");
        icon("icons/Child/48x48@2/apps/shared.png");
        icon("icons/Child/scalable/apps/vector.svg");
        icon("share/icons/Child/48x48/apps/second-root.png");

        scratch.write("icons/Parent/index.theme",
                      "[Icon Theme]\nName=Parent\nInherits=Child\n"
                      "Directories=16x16/apps,32x32/apps,64x64/apps,unlisted\n"
                      "[16x16/apps]\nSize=16\nType=Fixed\n"
                      "[32x32/apps]\nSize=32\nThreshold=2\n"
                      "[64x64/apps]\nSize=64\nType=Fixed\n");
        // An exact match for "shared" at 16, there to lose against Child's 48 pixel one.
        icon("icons/Parent/16x16/apps/shared.png");
        icon("icons/Parent/16x16/apps/parent-only.png");
        icon("icons/Parent/64x64/apps/parent-only.png");
        icon("icons/Parent/32x32/apps/threshold.png");
        // Lies in a listed folder under a name that is looked up, but its extension is not one of
        // an icon.
        icon("icons/Parent/32x32/apps/not-an-icon.xcf");

        scratch.write("share/icons/hicolor/index.theme",
                      "[Icon Theme]\nName=Hicolor\nDirectories=48x48/apps\n[48x48/apps]\nSize=48\nType=Threshold\n");
        icon("share/icons/hicolor/48x48/apps/hicolor-only.png");

        scratch.write("icons/Broken/index.theme", "\x01\x02 this is [not a key file\n=\n");
        // Would be found if a theme were searched without a readable index.
        icon("icons/Broken/48x48/apps/broken-only.png");
        icon("pixmaps/loose.png");
    }

    // The content is no image at all; lookup goes by names and folders and does not decode.
    void icon(const fs::path& relative) { scratch.write(relative, "icon"); }

    // The order is that of the search: first before second, with pixmaps last for loose files.
    IconTheme theme(const std::string& name) const { return IconTheme(name, {first, second, pixmaps}); }

    // Makes the results independent of where the scratch directory lies, and turns a miss into
    // text that can stand in the table.
    std::string rel(const std::optional<std::string>& found) const {
        return found ? fs::relative(*found, scratch.path()).string() : "(none)";
    }
};

// The size is in unscaled units: 32 at scale 2 asks for 64 pixels.
struct Lookup {
    const char* name;
    int size, scale;
    const char* expected;
};

// For "parent-only" there are 16 and 64 to choose from. At 20 the distances are 4 and 44, so 16
// wins; at 48 they are 32 and 16, so 64 wins; 32 at scale 2 hits 64 exactly. "threshold" at 34 is
// just within 32 plus its threshold of 2. The names that miss also show that the loop between
// Child and Parent ends, and that a name holding a path cannot climb into another theme.
TEST_F(IconThemeTest, FindsTheClosestIconOfTheNearestTheme) {
    const Lookup cases[] = {
        {"child-only", 48, 1, "icons/Child/48x48/apps/child-only.png"},
        // The theme itself wins over what it inherits, even at another size.
        {"shared", 48, 1, "icons/Child/48x48/apps/shared.png"},
        {"shared", 16, 1, "icons/Child/48x48/apps/shared.png"},
        {"shared", 48, 2, "icons/Child/48x48@2/apps/shared.png"},
        {"vector", 200, 1, "icons/Child/scalable/apps/vector.svg"},
        {"second-root", 48, 1, "share/icons/Child/48x48/apps/second-root.png"},
        // Inherited theme: nearest size on either side.
        {"parent-only", 20, 1, "icons/Parent/16x16/apps/parent-only.png"},
        {"parent-only", 48, 1, "icons/Parent/64x64/apps/parent-only.png"},
        {"parent-only", 32, 2, "icons/Parent/64x64/apps/parent-only.png"},
        {"threshold", 34, 1, "icons/Parent/32x32/apps/threshold.png"},
        {"hicolor-only", 16, 1, "share/icons/hicolor/48x48/apps/hicolor-only.png"},
        {"loose", 48, 1, "pixmaps/loose.png"},
        {"not-an-icon", 32, 1, "(none)"},
        {"broken-only", 48, 1, "(none)"},
        {"nowhere", 48, 1, "(none)"},
        {"../Parent/16x16/apps/parent-only", 16, 1, "(none)"},
        {"", 48, 1, "(none)"},
        {"child-only", 0, 1, "(none)"},
    };
    auto child = theme("Child");
    for (const auto& c : cases)
        EXPECT_EQ(rel(child.lookup(c.name, c.size, c.scale)), c.expected) << c.name << " at " << c.size << "@" << c.scale;
}

// The third name would lead to the real Child folder if it were joined to a base directory, so
// finding no "child-only" shows that it was not followed. Pixmaps and hicolor stay reachable
// whatever the theme is.
TEST_F(IconThemeTest, MissingOrBrokenThemesFallBackToHicolor) {
    for (const char* name : {"Broken", "NotInstalled", "../icons/Child"}) {
        auto fallback = theme(name);
        EXPECT_EQ(rel(fallback.lookup("hicolor-only", 48, 1)), "share/icons/hicolor/48x48/apps/hicolor-only.png") << name;
        EXPECT_EQ(rel(fallback.lookup("child-only", 48, 1)), "(none)") << name;
        EXPECT_EQ(rel(fallback.lookup("loose", 48, 1)), "pixmaps/loose.png") << name;
    }
}

// The path comes back unchanged, with neither extension nor size considered: the .xcf file that a
// lookup by name refuses is accepted here. It has to be a file, so the existing scratch directory
// gives nothing.
TEST_F(IconThemeTest, AnAbsolutePathIsUsedWhenItIsAFile) {
    auto child = theme("Child");
    auto file = (scratch.path() / "icons/Parent/32x32/apps/not-an-icon.xcf").string();
    EXPECT_EQ(child.lookup(file, 48, 1), file);
    EXPECT_EQ(child.lookup((scratch.path() / "missing.png").string(), 48, 1), std::nullopt);
    EXPECT_EQ(child.lookup(scratch.path().string(), 48, 1), std::nullopt);
}

TEST_F(IconThemeTest, AnIconAddedLaterIsFoundOnceTheIndexIsRevalidated) {
    auto child = theme("Child");
    // Looking up before the file exists makes sure that an earlier miss does not outlive
    // revalidate.
    ASSERT_EQ(rel(child.lookup("late", 48, 1)), "(none)");
    icon("icons/Child/48x48/apps/late.png");
    child.revalidate();
    EXPECT_EQ(rel(child.lookup("late", 48, 1)), "icons/Child/48x48/apps/late.png");
    // The reverse case: a path that was found must not be returned once its file is gone.
    fs::remove(scratch.path() / "icons/Child/48x48/apps/late.png");
    child.revalidate();
    EXPECT_EQ(rel(child.lookup("late", 48, 1)), "(none)");
}

TEST(IconThemeUser, ReadsTheThemeNameFromTheGtkSettings) {
    desktop_test::ScratchDir config;
    // Both places lie in the scratch directory and start out empty, so the settings of whoever
    // runs the test play no part. The paths are temporaries, and their c_str() pointers end with
    // this declaration.
    ScopedEnvironment env{{"XDG_CONFIG_HOME", (config.path() / "home").c_str()},
                          {"XDG_CONFIG_DIRS", (config.path() / "system").c_str()}};
    EXPECT_EQ(IconTheme::userThemeName(), "hicolor");
    config.write("system/gtk-3.0/settings.ini", "[Settings]\ngtk-icon-theme-name=SystemTheme\n");
    EXPECT_EQ(IconTheme::userThemeName(), "SystemTheme");
    // The user's own file wins over the system one once it exists.
    config.write("home/gtk-3.0/settings.ini", "[Settings]\ngtk-icon-theme-name=UserTheme\n");
    EXPECT_EQ(IconTheme::userThemeName(), "UserTheme");
    // With its section header left unclosed, the user's file counts as absent and the system's
    // name is used again.
    config.write("home/gtk-3.0/settings.ini", "[Settings\ngarbage");
    EXPECT_EQ(IconTheme::userThemeName(), "SystemTheme");
    // A name with path separators is refused, and as the user's file is still broken, the default
    // remains.
    config.write("system/gtk-3.0/settings.ini", "[Settings]\ngtk-icon-theme-name=../../etc\n");
    EXPECT_EQ(IconTheme::userThemeName(), "hicolor");
}

}  // namespace

namespace {

// The order expected is the user's directories first, then the data directories as listed, then
// pixmaps. Where a variable is given as nullptr, the usual default takes its place: .local/share
// under HOME, or /usr/local/share and /usr/share.
TEST(IconThemeUser, BaseDirectoriesFollowTheEnvironmentAndAreNeverRelative) {
    using Dirs = std::vector<fs::path>;
    {
        ScopedEnvironment env{{"HOME", "/h"}, {"XDG_DATA_HOME", nullptr}, {"XDG_DATA_DIRS", "/a:/b"}};
        EXPECT_EQ(IconTheme::defaultBaseDirs(),
                  (Dirs{"/h/.icons", "/h/.local/share/icons", "/a/icons", "/b/icons", "/usr/share/pixmaps"}));
    }
    {
        ScopedEnvironment env{{"HOME", "/h"}, {"XDG_DATA_HOME", "/d"}, {"XDG_DATA_DIRS", nullptr}};
        EXPECT_EQ(IconTheme::defaultBaseDirs(), (Dirs{"/h/.icons", "/d/icons", "/usr/local/share/icons",
                                                      "/usr/share/icons", "/usr/share/pixmaps"}));
    }
    {
        // Without HOME there is no .icons and no default data home, and the relative XDG_DATA_HOME
        // is skipped instead of being resolved against the working directory, so two entries
        // remain.
        ScopedEnvironment env{{"HOME", nullptr}, {"XDG_DATA_HOME", "relative"}, {"XDG_DATA_DIRS", "/a"}};
        EXPECT_EQ(IconTheme::defaultBaseDirs(), (Dirs{"/a/icons", "/usr/share/pixmaps"}));
    }
}

}  // namespace
