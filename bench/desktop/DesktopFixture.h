// Desktop entries and a hicolor icon theme for the desktop benchmarks, made
// in a folder of their own: `count` entries, each with a PNG icon at three
// sizes and every third with an SVG one too, and the XDG variables pointing
// there (no system entries are read).
#pragma once

#include "platform/ui/Image.h"

#include <cairo.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace bench {

inline std::string desktopFixtureId(int i) { return "org.example.App" + std::to_string(i); }

inline void makeDesktopFixture(const std::filesystem::path& dir, int count) {
    namespace fs = std::filesystem;
    fs::path data = dir / "data", icons = data / "icons/hicolor";
    const int sizes[] = {48, 64, 128};
    std::string directories;
    for (int size : sizes) {
        std::string sub = std::to_string(size) + "x" + std::to_string(size) + "/apps";
        fs::create_directories(icons / sub);
        directories += sub + ",";
    }
    fs::create_directories(icons / "scalable/apps");
    fs::create_directories(data / "applications");
    fs::create_directories(dir / "system");
    std::ofstream theme(icons / "index.theme");
    theme << "[Icon Theme]\nName=Hicolor\nDirectories=" << directories << "scalable/apps\n";
    for (int size : sizes) theme << "\n[" << size << "x" << size << "/apps]\nSize=" << size << "\nType=Fixed\n";
    theme << "\n[scalable/apps]\nSize=128\nMinSize=8\nMaxSize=512\nType=Scalable\n";
    for (int i = 0; i < count; ++i) {
        std::string id = desktopFixtureId(i);
        for (int size : sizes) {
            auto image = ui::Image::draw({double(size), double(size)}, 1, [&](cairo_t* cr) {
                cairo_set_source_rgb(cr, (i % 7) / 7.0, (i % 5) / 5.0, 0.6);
                cairo_arc(cr, size / 2.0, size / 2.0, size / 2.2, 0, 6.2832);
                cairo_fill(cr);
            });
            image->writePng(icons / (std::to_string(size) + "x" + std::to_string(size)) / "apps" / (id + ".png"));
        }
        if (i % 3 == 0)
            std::ofstream(icons / "scalable/apps" / (id + ".svg"))
                << "<svg xmlns='http://www.w3.org/2000/svg' width='16' height='16'><circle cx='8' cy='8' r='7' "
                   "fill='#3a6'/></svg>";
        std::ofstream(data / "applications" / (id + ".desktop"))
            << "[Desktop Entry]\nType=Application\nName=Application " << i << "\nExec=/bin/true\nIcon=" << id << "\n";
    }
    setenv("XDG_DATA_HOME", data.c_str(), 1);
    setenv("XDG_DATA_DIRS", (dir / "system").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
    setenv("HOME", dir.c_str(), 1);
}

}  // namespace bench
