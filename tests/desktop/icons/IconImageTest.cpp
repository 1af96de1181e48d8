/*
 * Loads PNG and SVG files through loadIconImage and checks single pixels of the square image that
 * comes back. The files are made in a scratch directory: PNGs are drawn with cairo, SVGs written
 * as text, and damaged ones derived from a good PNG's bytes. Input that cannot or should not be
 * decoded has to yield no image, without a crash, a huge allocation or a hang.
 */
#include "desktop/icons/IconImage.h"
#include "tests/desktop/support/ScratchDir.h"

#include <gtest/gtest.h>

#include <cairo.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

using desktop::loadIconImage;
namespace fs = std::filesystem;

namespace {

// Pixels are ARGB with alpha in the top byte, so the opaque colours begin with ff and an untouched
// pixel is 0.
constexpr std::uint32_t kRed = 0xffff0000, kBlue = 0xff0000ff, kClear = 0;

class IconImageTest : public ::testing::Test {
protected:
    desktop_test::ScratchDir scratch;

    // A PNG of one colour, wider than it is high.
    fs::path widePng(const char* name, int width, int height) {
        auto file = scratch.path() / name;
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
        cairo_t* cr = cairo_create(surface);
        cairo_set_source_rgb(cr, 1, 0, 0);
        cairo_paint(cr);
        cairo_destroy(cr);
        cairo_surface_write_to_png(surface, file.c_str());
        cairo_surface_destroy(surface);
        return file;
    }

    std::string bytesOf(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
};

// 64x32 scaled by 0.75 gives 48x24, centred in rows 12 to 35. The size asked for is already in
// pixels: the scale of 2 is carried on the image and does not enlarge it.
TEST_F(IconImageTest, APngFillsTheSquareKeepingItsAspectCentred) {
    auto image = loadIconImage(widePng("wide.png", 64, 32), 48, 2.0);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixelWidth(), 48);
    EXPECT_EQ(image->pixelHeight(), 48);
    EXPECT_EQ(image->scale(), 2.0);
    EXPECT_EQ(image->pixel(24, 24), kRed);
    EXPECT_EQ(image->pixel(1, 24), kRed);
    EXPECT_EQ(image->pixel(24, 4), kClear);   // above the 48x24 band
    EXPECT_EQ(image->pixel(24, 44), kClear);  // below it
}

// The 50:100 viewBox fitted into 40 gives a band 20 wide and 40 high, in columns 10 to 29.
TEST_F(IconImageTest, AnSvgIsDrawnAtTheAskedSizeWhateverItDeclares) {
    // Declared huge and tall: only its aspect counts.
    auto file = scratch.write("tall.svg",
                              "<svg xmlns='http://www.w3.org/2000/svg' width='50000000' height='100000000' "
                              "viewBox='0 0 50 100'><rect width='50' height='100' fill='#0000ff'/></svg>");
    auto image = loadIconImage(file, 40);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixelWidth(), 40);
    EXPECT_EQ(image->pixelHeight(), 40);
    EXPECT_EQ(image->pixel(20, 20), kBlue);
    EXPECT_EQ(image->pixel(20, 1), kBlue);
    EXPECT_EQ(image->pixel(3, 20), kClear);  // left of the 20x40 band
    EXPECT_EQ(image->pixel(37, 20), kClear);
}

TEST_F(IconImageTest, HostileOrBrokenFilesGiveNoImage) {
    auto png = bytesOf(widePng("good.png", 64, 64));
    // A valid header declaring 100000 x 100000 pixels.
    auto huge = png;
    // PNG stores the width at byte 16 and the height at byte 20, each as a big-endian 32-bit
    // number; 0x000186a0 is 100000.
    for (int k : {16, 20}) {
        huge[k] = 0;
        huge[k + 1] = 0x01;
        huge[k + 2] = char(0x86);
        huge[k + 3] = char(0xa0);
    }
    struct Case {
        const char* name;
        // A std::string and not a C string, because the PNG and gzip bytes contain zeros that
        // would cut it short.
        std::string bytes;
    } cases[] = {
        {"empty.png", ""},
        {"truncated.png", png.substr(0, png.size() / 2)},
        {"header-only.png", png.substr(0, 8)},
        {"huge.png", huge},
        {"text.png", "this is not an image at all"},
        {"broken.svg", "<svg xmlns='http://www.w3.org/2000/svg'><rect width='10'"},
        {"compressed.svgz", std::string("\x1f\x8b\x08\x00", 4) + "rest"},
    };
    for (const auto& c : cases) EXPECT_FALSE(loadIconImage(scratch.write(c.name, c.bytes), 48)) << c.name;

    // 100 MB (sparse, so the test writes nothing much): refused unread.
    auto large = scratch.write("large.svg", "<svg xmlns='http://www.w3.org/2000/svg'>");
    fs::resize_file(large, 100 * 1024 * 1024);
    EXPECT_FALSE(loadIconImage(large, 48));

    // A missing file, a directory and a size of zero are refused as well.
    EXPECT_FALSE(loadIconImage(scratch.path() / "missing.png", 48));
    EXPECT_FALSE(loadIconImage(scratch.path(), 48));
    EXPECT_FALSE(loadIconImage(widePng("zero.png", 8, 8), 0));
}

// Opening a FIFO for reading normally blocks until someone opens it for writing. Nobody does here,
// so a loader that waited would hang the test instead of failing it.
TEST_F(IconImageTest, AFifoIsRefusedWithoutWaitingForAWriter) {
    auto fifo = scratch.path() / "icon.png";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_FALSE(loadIconImage(fifo, 48));
}

}  // namespace
