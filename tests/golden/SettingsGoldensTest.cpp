// Pages of the settings bundle rendered by settings-sim --headless (the whole
// screen at 2x), compared with reviewed goldens settings-NAME.png. The scene
// is scenes/settings-NAME.scenario. ORRERY_UPDATE_GOLDENS=1 writes the
// renders as the new goldens (look at every one before committing it).
#include "tests/platform/render/GoldenImage.h"

#include "platform/ui/Image.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

std::string quotedForShell(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

class SettingsPage : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        // Per process: builds of one tree may run the same scenes at once.
        dir_ = fs::path(::testing::TempDir()) /
               ("orrery-settings-golden-" + std::string(GetParam()) + "-" + std::to_string(getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path dir_;
};

TEST_P(SettingsPage, MatchesItsGolden) {
    const std::string name = std::string("settings-") + GetParam();
    fs::path snapshot = dir_ / "screen.png", script = dir_ / "scene.scenario", log = dir_ / "log.txt";
    {
        std::ifstream scene(fs::path(ORRERY_SCENES_DIR) / (name + ".scenario"));
        ASSERT_TRUE(scene) << "no scene " << name;
        std::ofstream out(script);
        out << scene.rdbuf() << "snapshot " << snapshot.string() << "\n";
    }
    std::string command = quotedForShell(SETTINGS_SIM) + " --headless --root " + quotedForShell((dir_ / "root").string()) +
                          " --script " + quotedForShell(script.string()) + " > " + quotedForShell(log.string()) + " 2>&1";
    int status = std::system(command.c_str());
    auto screen = ui::Image::fromPngFile(snapshot, 2.0);
    std::ifstream words(log);
    std::stringstream said;
    said << words.rdbuf();
    ASSERT_TRUE(status == 0 && screen) << "settings-sim failed: " << said.str();
    if (const char* update = std::getenv("ORRERY_UPDATE_GOLDENS"); update && std::string(update) == "1") {
        auto path = golden::goldenDirectory() / (name + ".png");
        ASSERT_TRUE(screen->writePng(path)) << "cannot write " << path;
        GTEST_SKIP() << "wrote " << path << ": look at it before committing it";
    }
    // Antialiasing of text and edges may differ by a few levels between font builds.
    EXPECT_TRUE(golden::matchesGolden(*screen, name, 6));
}

INSTANTIATE_TEST_SUITE_P(Pages, SettingsPage,
                         ::testing::Values("root-first-run", "root", "acknowledgements", "carousel-top", "color",
                                           "enabled-apps", "favorites", "hold-actions", "tutorial-welcome",
                                           "tutorial-credits", "tutorial-tap", "tutorial-hold"), [](const auto& info) {
                             std::string n = info.param;
                             for (char& c : n)
                                 if (c == '-') c = '_';
                             return n;
                         });

}  // namespace
