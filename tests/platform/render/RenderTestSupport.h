// Small scenes and pixel inspection shared by the compositor tests.
#pragma once

#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Image.h"
#include "platform/ui/View.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace render_test {

// Pixels are packed as 0xAARRGGBB, so opaque red is 0xffff0000. Alpha needs no mask because the
// shift of an unsigned value leaves only the top byte.
inline std::uint32_t alphaOf(std::uint32_t argb) { return argb >> 24; }
inline std::uint32_t redOf(std::uint32_t argb) { return (argb >> 16) & 0xff; }
inline std::uint32_t greenOf(std::uint32_t argb) { return (argb >> 8) & 0xff; }
inline std::uint32_t blueOf(std::uint32_t argb) { return argb & 0xff; }

// Pixel rectangle [x0, x1) x [y0, y1).
struct PixelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // Edges that meet or cross count as empty, which lets the inverted start box of drawnBox read
    // as empty.
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    bool contains(int x, int y) const { return x >= x0 && x < x1 && y >= y0 && y < y1; }
    bool operator==(const PixelRect&) const = default;
};
inline std::ostream& operator<<(std::ostream& os, const PixelRect& r) {
    return os << "[" << r.x0 << "," << r.y0 << " .. " << r.x1 << "," << r.y1 << ")";
}

// The box around every pixel that is not fully transparent.
inline PixelRect drawnBox(const ui::Image& image) {
    // Starts inverted, so the first drawn pixel sets all four edges: a lone pixel at (7, 3) gives
    // [7,3 .. 8,4). With nothing drawn the box stays inverted.
    PixelRect box{image.pixelWidth(), image.pixelHeight(), 0, 0};
    for (int y = 0; y < image.pixelHeight(); ++y)
        for (int x = 0; x < image.pixelWidth(); ++x)
            if (alphaOf(image.pixel(x, y))) {
                box.x0 = std::min(box.x0, x);
                box.y0 = std::min(box.y0, y);
                // The + 1 keeps the right and bottom edges exclusive, so x1 - x0 is a width in
                // pixels.
                box.x1 = std::max(box.x1, x + 1);
                box.y1 = std::max(box.y1, y + 1);
            }
    return box;
}

// pred runs once per pixel, row by row, so a caller may also gather results through its captures.
inline int countPixels(const ui::Image& image, const std::function<bool(int x, int y, std::uint32_t argb)>& pred) {
    int n = 0;
    for (int y = 0; y < image.pixelHeight(); ++y)
        for (int x = 0; x < image.pixelWidth(); ++x) n += pred(x, y, image.pixel(x, y)) ? 1 : 0;
    return n;
}

inline ui::View::Ptr solidView(ui::Rect frame, ui::Color color) {
    auto view = ui::View::make(frame);
    view->setBackgroundColor(color);
    return view;
}

inline ui::Color red() { return {1, 0, 0, 1}; }
inline ui::Color green() { return {0, 1, 0, 1}; }
inline ui::Color blue() { return {0, 0, 1, 1}; }

// The main loop on a manual clock for the test's lifetime.
struct ManualTime {
    // The main loop is shared, so the manual clock reaches all code that asks that loop for the
    // time.
    explicit ManualTime(double start) { foundation::RunLoop::main().setClock(std::make_shared<foundation::ManualClock>(start)); }
    // Installs a new real clock, not the one found at the start, so nested instances would not
    // restore the outer manual time.
    ~ManualTime() { foundation::RunLoop::main().setClock(std::make_shared<foundation::RealClock>()); }
    double now() const { return foundation::RunLoop::main().now(); }
    void advance(double seconds) const { foundation::RunLoop::main().advanceBy(seconds); }
};

// Writes an image for a person to look at while developing; the path is printed.
inline void keepForReview(const ui::Image& image, const std::string& name) {
    auto dir = std::filesystem::path(::testing::TempDir()) / "render-review";
    std::filesystem::create_directories(dir);
    auto path = dir / (name + ".png");
    // ASSERT_TRUE returns from this helper only: a failed write marks the test as failed, but the
    // calling test runs on.
    ASSERT_TRUE(image.writePng(path)) << path;
    std::cout << "review image: " << path.string() << "\n";
}

}  // namespace render_test
