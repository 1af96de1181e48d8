// Where the dock window goes and what it reserves, and the scale read from the
// X resources.
#include "desktop/host/DockPlacement.h"
#include "desktop/host/X11Display.h"

#include <gtest/gtest.h>

namespace desktop {
namespace {

// The dock is 96 units thick, multiplied by the scale: 144 pixels at 1.5. The strut follows the
// order of _NET_WM_STRUT_PARTIAL: left, right, top, bottom, then a start and end pair for each of
// those edges, with the end inclusive.
TEST(DockPlacementTest, TheStripHugsTheMonitorsEdgeAndReservesItFromTheRootsEdge) {
    struct Case {
        const char* what;
        PixelRect monitor;
        int rootHeight;
        double scale;
        bool vertical;
        PixelRect frame;
        std::array<long, 12> strut;
        // Both are in units, that is, pixels divided by the scale. The screen is always given long
        // side first, while the strip keeps the monitor's real extent: 800x1280 gives a 1280x800
        // screen and an 800x96 strip.
        ui::Size screen, strip;
    };
    // Beside the taller monitor, the frame starts at y 704 of a root 1200 high, so 1200 - 704 =
    // 496 is reserved, across x 1920 to 1920 + 1280 - 1 = 3199. For the second vertical one, the
    // left strut is 1280 + 144 = 1424, across y 100 to 867.
    const Case cases[] = {
        {"one monitor",
         {0, 0, 1280, 800},
         800,
         1,
         false,
         {0, 704, 1280, 96},
         {0, 0, 0, 96, 0, 0, 0, 0, 0, 0, 0, 1279},
         {1280, 800},
         {1280, 96}},
        {"HiDPI",
         {0, 0, 2560, 1600},
         1600,
         2,
         false,
         {0, 1408, 2560, 192},
         {0, 0, 0, 192, 0, 0, 0, 0, 0, 0, 0, 2559},
         {1280, 800},
         {1280, 96}},
        // The primary monitor on the right of a taller one: the strut counts from the root's bottom.
        {"beside a taller monitor",
         {1920, 0, 1280, 800},
         1200,
         1,
         false,
         {1920, 704, 1280, 96},
         {0, 0, 0, 496, 0, 0, 0, 0, 0, 0, 1920, 3199},
         {1280, 800},
         {1280, 96}},
        {"vertical",
         {0, 0, 1280, 800},
         800,
         1,
         true,
         {0, 0, 96, 800},
         {96, 0, 0, 0, 0, 799, 0, 0, 0, 0, 0, 0},
         {1280, 800},
         {96, 800}},
        {"vertical on the second monitor",
         {1280, 100, 1024, 768},
         900,
         1.5,
         true,
         {1280, 100, 144, 768},
         {1424, 0, 0, 0, 100, 867, 0, 0, 0, 0, 0, 0},
         {1024 / 1.5, 768 / 1.5},
         {96, 768 / 1.5}},
        // A portrait monitor: the dock's screen is still landscape.
        {"portrait monitor",
         {0, 0, 800, 1280},
         1280,
         1,
         false,
         {0, 1184, 800, 96},
         {0, 0, 0, 96, 0, 0, 0, 0, 0, 0, 0, 799},
         {1280, 800},
         {800, 96}},
    };
    for (const Case& c : cases) {
        DockPlacement p = placeDock(c.monitor, c.rootHeight, c.scale, c.vertical);
        EXPECT_EQ(p.frame, c.frame) << c.what;
        EXPECT_EQ(p.strut, c.strut) << c.what;
        EXPECT_EQ(p.screen, c.screen) << c.what;
        EXPECT_EQ(p.strip, c.strip) << c.what;
    }
}

// The scale is the dpi divided by 96, so 144 gives 1.5. Text, zero and absurdly large values give
// nothing instead of a default, and the resource name must match from the start of its line.
TEST(DockPlacementTest, ScaleComesFromAUsableXftDpiOnly) {
    struct Case {
        const char* resources;
        std::optional<double> scale;
    };
    const Case cases[] = {
        {"Xft.dpi:\t144\n", 1.5},
        {"Xft.antialias:\t1\nXft.dpi:\t192\nXft.hinting:\t1\n", 2.0},
        {"Xft.dpi: 96", 1.0},
        {"", std::nullopt},
        {"Xft.dpi:\tlarge\n", std::nullopt},
        {"Xft.dpi:\t0\n", std::nullopt},
        {"Xft.dpi:\t100000\n", std::nullopt},
        {"MyXft.dpi:\t144\n", std::nullopt},  // another resource ending the same way
    };
    for (const Case& c : cases) EXPECT_EQ(scaleFromResources(c.resources), c.scale) << c.resources;
}

}  // namespace
}  // namespace desktop
