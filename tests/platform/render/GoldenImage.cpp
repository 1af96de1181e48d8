/*
 * Loads a reference PNG, compares it with a rendered image pixel by pixel and turns the outcome
 * into a test assertion. A missing file, a different pixel size and a difference above the
 * tolerance each fail, and each failure stores the rendered image beside the reference and adds
 * its path to the message. The size check comes before the pixel loop, which indexes both images
 * with one set of coordinates. Comparison by name only builds the path and hands over to the
 * comparison by file.
 */
#include "tests/platform/render/GoldenImage.h"

#include <cstdio>
#include <cstdlib>

namespace golden {

namespace {

// Returns the largest difference among the four bytes, not their sum. Each byte is converted to
// int before subtracting, since an unsigned difference would wrap: 0x10 against 0x12 must give 2.
int channelDifference(std::uint32_t a, std::uint32_t b) {
    int worst = 0;
    for (int shift = 0; shift < 32; shift += 8)
        worst = std::max(worst, std::abs(int((a >> shift) & 0xff) - int((b >> shift) & 0xff)));
    return worst;
}

// The prefix, eight digits and the terminator take 11 of the 16 characters.
std::string hex(std::uint32_t argb) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08x", argb);
    return text;
}

std::filesystem::path actualPathFor(const std::filesystem::path& goldenPng) {
    auto path = goldenPng;
    // Only the last extension is replaced, so scene.png becomes scene.actual.png.
    path.replace_extension(".actual.png");
    return path;
}

// A failed write changes only the wording, so the mismatch itself is still reported.
std::string keepActual(const ui::Image& actual, const std::filesystem::path& goldenPng) {
    auto path = actualPathFor(goldenPng);
    return actual.writePng(path) ? "; actual image written to " + path.string()
                                 : "; could not write the actual image to " + path.string();
}

}  // namespace

std::filesystem::path goldenDirectory() { return ORRERY_GOLDEN_DIR; }

::testing::AssertionResult matchesGoldenFile(const ui::Image& actual, const std::filesystem::path& goldenPng,
                                             int tolerance) {
    // The scale is borrowed from the actual image and never compared; only pixel sizes and values
    // decide.
    auto expected = ui::Image::fromPngFile(goldenPng, actual.scale());
    if (!expected)
        return ::testing::AssertionFailure() << "no golden image " << goldenPng << keepActual(actual, goldenPng);
    if (expected->pixelWidth() != actual.pixelWidth() || expected->pixelHeight() != actual.pixelHeight())
        return ::testing::AssertionFailure() << "size " << actual.pixelWidth() << "x" << actual.pixelHeight()
                                             << " differs from the golden's " << expected->pixelWidth() << "x"
                                             << expected->pixelHeight() << keepActual(actual, goldenPng);
    int worst = 0, worstX = 0, worstY = 0, differing = 0;
    for (int y = 0; y < actual.pixelHeight(); ++y)
        for (int x = 0; x < actual.pixelWidth(); ++x) {
            int d = channelDifference(actual.pixel(x, y), expected->pixel(x, y));
            if (d > tolerance) ++differing;
            // The strict comparison keeps the first of equally bad pixels in row order.
            // Differences within the tolerance are tracked here too, though they are not counted
            // as differing.
            if (d > worst) worst = d, worstX = x, worstY = y;
        }
    if (worst <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << differing << " pixels differ by more than " << tolerance
                                         << "; worst at (" << worstX << ", " << worstY << "): actual "
                                         << hex(actual.pixel(worstX, worstY)) << ", golden "
                                         << hex(expected->pixel(worstX, worstY)) << keepActual(actual, goldenPng);
}

::testing::AssertionResult matchesGolden(const ui::Image& actual, const std::string& name, int tolerance) {
    // The suffix is appended, not substituted, so a name containing a dot stays whole.
    return matchesGoldenFile(actual, goldenDirectory() / (name + ".png"), tolerance);
}

}  // namespace golden
