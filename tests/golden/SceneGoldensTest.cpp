// Scenes rendered by the simulator, compared with reviewed goldens. Each
// scene is scenes/NAME.scenario (after scenes/prelude.scenario for the dock
// scenes) and a snapshot of the whole screen at 2x; only the scene's region
// is compared (the dock view for the dock scenes), so changes elsewhere on the
// home screen do not disturb these goldens.
// ORRERY_UPDATE_GOLDENS=1 writes the rendered regions as the new goldens
// (review every one by looking at it before committing it).
#include "tests/platform/render/GoldenImage.h"

#include "platform/ui/Image.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

constexpr double kScale = 2.0;  // the snapshot's pixels per point

struct Scene {
    const char* name;
    ui::Rect regionInPoints;  // what is compared, in window points
    bool pastFirstRun = true;  // runs the prelude first
};

void PrintTo(const Scene& scene, std::ostream* os) { *os << scene.name; }

// The dock view: the bottom 96 points in portrait, the right 96 in landscape.
const ui::Rect kPortraitDock{0, 571, 375, 96};
const ui::Rect kLandscapeDock{571, 0, 96, 375};

const Scene kScenes[] = {
    {"linear", kPortraitDock},
    {"cylinder", kPortraitDock},
    {"inverted-wheel", kPortraitDock},
    {"cover-flow-1-mid-swipe", kPortraitDock},
    {"time-machine", kPortraitDock},
    {"labels-removed-glow", kPortraitDock},
    {"landscape-vertical", kLandscapeDock},
    // The first start's warning, drawn over the screen as an alert box.
    {"first-run-warning", {0, 180, 375, 300}, false},
};

std::string readFile(const fs::path& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string shellQuoted(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

ui::Image::Ptr crop(const ui::Image& image, const ui::Rect& points) {
    int x0 = int(points.origin.x * kScale), y0 = int(points.origin.y * kScale);
    int w = int(points.width() * kScale), h = int(points.height() * kScale);
    if (x0 + w > image.pixelWidth() || y0 + h > image.pixelHeight()) return nullptr;
    auto out = ui::Image::make(w, h, kScale);
    for (int y = 0; y < h; ++y)
        std::memcpy(out->data() + std::size_t(y) * out->stride(),
                    image.data() + std::size_t(y0 + y) * image.stride() + std::size_t(x0) * 4, std::size_t(w) * 4);
    return out;
}

class SimulatorScene : public ::testing::TestWithParam<Scene> {
protected:
    void SetUp() override {
        // Per process: other builds on the machine may render the same scene at once.
        dir_ = fs::path(::testing::TempDir()) /
               ("orrery-golden-" + std::string(GetParam().name) + "-" + std::to_string(getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // The whole screen after the scene, or null with the simulator's words.
    ui::Image::Ptr renderScene(std::string& problem) const {
        fs::path snapshot = dir_ / "screen.png", script = dir_ / "scene.scenario", log = dir_ / "log.txt";
        std::ofstream(script) << (GetParam().pastFirstRun ? readFile(fs::path(ORRERY_SCENES_DIR) / "prelude.scenario") : "")
                              << readFile(fs::path(ORRERY_SCENES_DIR) / (std::string(GetParam().name) + ".scenario"))
                              << "snapshot " << snapshot.string() << "\n";
        std::string command = shellQuoted(ORRERY_SIMULATOR) + " --headless --root " + shellQuoted((dir_ / "root").string()) +
                              " --script " + shellQuoted(script.string()) + " > " + shellQuoted(log.string()) + " 2>&1";
        int status = std::system(command.c_str());
        auto image = ui::Image::fromPngFile(snapshot, kScale);
        if (status != 0 || !image) problem = "springboard-sim failed: " + readFile(log);
        return status == 0 ? image : nullptr;
    }

    fs::path dir_;
};

TEST_P(SimulatorScene, MatchesItsGolden) {
    std::string problem;
    auto screen = renderScene(problem);
    ASSERT_TRUE(screen) << problem;
    auto region = crop(*screen, GetParam().regionInPoints);
    ASSERT_TRUE(region) << "the screen (" << screen->pixelWidth() << "x" << screen->pixelHeight()
                        << " pixels) does not contain the scene's region";
    std::string name = std::string(GetParam().pastFirstRun ? "dock-" : "") + GetParam().name;
    if (const char* update = std::getenv("ORRERY_UPDATE_GOLDENS"); update && std::string(update) == "1") {
        auto path = golden::goldenDirectory() / (name + ".png");
        ASSERT_TRUE(region->writePng(path)) << "cannot write " << path;
        GTEST_SKIP() << "wrote " << path << ": look at it before committing it";
    }
    // Antialiasing of text and edges may differ by a few levels between font builds.
    EXPECT_TRUE(golden::matchesGolden(*region, name, 6));
}

INSTANTIATE_TEST_SUITE_P(Scenes, SimulatorScene, ::testing::ValuesIn(kScenes),
                         [](const auto& info) {
                             std::string n = info.param.name;
                             for (char& c : n)
                                 if (c == '-') c = '_';
                             return n;
                         });

}  // namespace
