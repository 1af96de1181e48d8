// Picture files: JPEG decoded by TurboJPEG and PNG, told apart by their
// content; damaged, truncated and absurd files give no image.
#include "platform/foundation/DeviceFiles.h"
#include "platform/ui/Image.h"

#include <gtest/gtest.h>
#include <turbojpeg.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

using namespace ui;

namespace {

using Bytes = std::vector<std::uint8_t>;

// A w x h JPEG of four flat quadrants: red, green / blue, white (RGB pixels
// compressed at high quality without chroma subsampling, so colours survive).
Bytes quadrantJpeg(int w, int h) {
    std::vector<unsigned char> rgb(std::size_t(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            unsigned char* p = &rgb[(std::size_t(y) * w + x) * 3];
            const bool right = x >= w / 2, bottom = y >= h / 2;
            const unsigned char r = !bottom && !right ? 255 : bottom && right ? 255 : 0;
            const unsigned char g = !bottom && right ? 255 : bottom && right ? 255 : 0;
            const unsigned char b = bottom ? 255 : 0;
            p[0] = r, p[1] = g, p[2] = b;
        }
    tjhandle tj = tjInitCompress();
    unsigned char* out = nullptr;
    unsigned long size = 0;
    EXPECT_EQ(tjCompress2(tj, rgb.data(), w, 0, h, TJPF_RGB, &out, &size, TJSAMP_444, 95, 0), 0) << tjGetErrorStr2(tj);
    Bytes jpeg(out, out + size);
    tjFree(out);
    tjDestroy(tj);
    return jpeg;
}

// A grey ramp from black at the left to white at the right, one channel.
Bytes greyJpeg(int w, int h) {
    std::vector<unsigned char> grey(std::size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) grey[std::size_t(y) * w + x] = static_cast<unsigned char>(255 * x / (w - 1));
    tjhandle tj = tjInitCompress();
    unsigned char* out = nullptr;
    unsigned long size = 0;
    EXPECT_EQ(tjCompress2(tj, grey.data(), w, 0, h, TJPF_GRAY, &out, &size, TJSAMP_GRAY, 95, 0), 0) << tjGetErrorStr2(tj);
    Bytes jpeg(out, out + size);
    tjFree(out);
    tjDestroy(tj);
    return jpeg;
}

Bytes pngBytes(int w, int h) {
    auto image = Image::draw({double(w), double(h)}, 1.0, [](cairo_t*) {});
    const auto path = std::filesystem::temp_directory_path() / ("orrery-png-" + std::to_string(::getpid()) + ".png");
    EXPECT_TRUE(image->writePng(path));
    std::ifstream in(path, std::ios::binary);
    Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(path);
    return bytes;
}

// Checks a pixel's colour within JPEG's loss; alpha must be opaque.
void expectColour(const Image& image, int x, int y, std::uint32_t rgb) {
    const std::uint32_t p = image.pixel(x, y);
    EXPECT_EQ(p >> 24, 0xffu) << x << "," << y;
    for (int shift : {16, 8, 0})
        EXPECT_NEAR(int((p >> shift) & 0xff), int((rgb >> shift) & 0xff), 12) << x << "," << y << " shift " << shift;
}

class ui_ImageFile : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = std::filesystem::temp_directory_path() / ("orrery-images-" + std::to_string(::getpid()));
        std::filesystem::create_directories(root_ / "Bundle");
        foundation::setDeviceRoot(root_);
    }
    void TearDown() override { std::filesystem::remove_all(root_); }

    // Writes a file under the device's /Bundle folder; returns its device path.
    std::string write(const std::string& name, const Bytes& bytes) {
        std::ofstream out(root_ / "Bundle" / name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return "/Bundle/" + name;
    }

    std::filesystem::path root_;
};

}  // namespace

TEST_F(ui_ImageFile, DecodesAJpegIntoOpaquePixelsOfTheRightColours) {
    auto image = Image::fromJpegData(quadrantJpeg(32, 16));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixelWidth(), 32);
    EXPECT_EQ(image->pixelHeight(), 16);
    expectColour(*image, 4, 4, 0xff0000);
    expectColour(*image, 28, 4, 0x00ff00);
    expectColour(*image, 4, 12, 0x0000ff);
    expectColour(*image, 28, 12, 0xffffff);
}

TEST_F(ui_ImageFile, DecodesAGreyJpegIntoGreyPixels) {
    auto image = Image::fromJpegData(greyJpeg(64, 8));
    ASSERT_TRUE(image);
    expectColour(*image, 0, 4, 0x000000);
    expectColour(*image, 63, 4, 0xffffff);
    expectColour(*image, 32, 4, 0x818181);
}

TEST_F(ui_ImageFile, TellsJpegFromPngByContentNotByName) {
    const Bytes jpeg = quadrantJpeg(8, 8), png = pngBytes(5, 3);
    struct Case {
        const char* name;
        const Bytes& bytes;
        int width;
    };
    const Case cases[] = {{"real.jpg", jpeg, 8}, {"real.jpeg", jpeg, 8}, {"jpeg-named.png", jpeg, 8},
                          {"png-named.jpg", png, 5}, {"real.png", png, 5}, {"noextension", jpeg, 8}};
    for (const auto& c : cases) {
        auto image = Image::imageWithContentsOfFile(write(c.name, c.bytes));
        ASSERT_TRUE(image) << c.name;
        EXPECT_EQ(image->pixelWidth(), c.width) << c.name;
    }
}

TEST_F(ui_ImageFile, TakesTheScaleFromTheNameWhateverTheFormat) {
    const Bytes jpeg = quadrantJpeg(8, 8);
    EXPECT_EQ(Image::imageWithContentsOfFile(write("pic@2x.jpg", jpeg))->scale(), 2.0);
    EXPECT_EQ(Image::imageWithContentsOfFile(write("pic@3x.jpeg", jpeg))->scale(), 3.0);
    EXPECT_EQ(Image::imageWithContentsOfFile(write("pic.jpg", jpeg))->scale(), 1.0);
    EXPECT_EQ(Image::imageWithContentsOfFile(write("pic@2x.png", pngBytes(4, 4)))->size().width, 2.0);
}

TEST_F(ui_ImageFile, RefusesDamagedTruncatedAndGarbageFiles) {
    const Bytes jpeg = quadrantJpeg(64, 64), png = pngBytes(16, 16);
    const auto cut = [](const Bytes& b, std::size_t n) { return Bytes(b.begin(), b.begin() + std::ptrdiff_t(n)); };
    Bytes flipped = jpeg;
    for (std::size_t i = jpeg.size() / 2; i < jpeg.size() / 2 + 64; ++i) flipped[i] ^= 0x5a;
    const std::pair<const char*, Bytes> cases[] = {
        {"empty.jpg", {}},
        {"magic-only.jpg", {0xff, 0xd8, 0xff}},
        {"before-frame-header.jpg", cut(jpeg, 20)},   // the header reads but declares no size
        {"half.jpg", cut(jpeg, jpeg.size() / 2)},     // decodes with a warning: refused
        {"no-end-marker.jpg", cut(jpeg, jpeg.size() - 2)},
        {"bit-flips.jpg", flipped},
        {"half.png", cut(png, png.size() / 2)},
        {"text.jpg", Bytes{'h', 'e', 'l', 'l', 'o'}},
        {"zeros.png", Bytes(256, 0)},
    };
    for (const auto& [name, bytes] : cases) EXPECT_FALSE(Image::imageWithContentsOfFile(write(name, bytes))) << name;
    EXPECT_FALSE(Image::imageWithContentsOfFile("/Bundle/missing.jpg"));
    EXPECT_FALSE(Image::imageWithContentsOfFile("/Bundle"));  // a folder
}

// A few header bytes can declare a picture of gigapixels: refused before any
// pixel memory is taken.
TEST_F(ui_ImageFile, RefusesAJpegDeclaringAHugeSize) {
    Bytes jpeg = quadrantJpeg(16, 16);
    // The start-of-frame segment: FF C0, length, precision, height, width.
    for (std::size_t i = 0; i + 8 < jpeg.size(); ++i)
        if (jpeg[i] == 0xff && jpeg[i + 1] == 0xc0) {
            jpeg[i + 5] = 0xff, jpeg[i + 6] = 0xf0;  // height 65520
            jpeg[i + 7] = 0xff, jpeg[i + 8] = 0xf0;  // width 65520
            break;
        }
    EXPECT_FALSE(Image::fromJpegData(jpeg));
}

namespace {
std::uint32_t crc32(const std::uint8_t* p, std::size_t n) {
    std::uint32_t c = 0xffffffffu;
    for (std::size_t i = 0; i < n; ++i) {
        c ^= p[i];
        for (int k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320u ^ (c >> 1) : c >> 1;
    }
    return c ^ 0xffffffffu;
}
}  // namespace

// The same for a PNG whose header (with a valid checksum) declares 16000 x 16000.
TEST_F(ui_ImageFile, RefusesAPngDeclaringAHugeSize) {
    Bytes png = pngBytes(4, 4);
    for (std::size_t at : {16u, 20u}) {
        png[at] = 0, png[at + 1] = 0, png[at + 2] = 0x3e, png[at + 3] = 0x80;  // 16000
    }
    const std::uint32_t crc = crc32(&png[12], 17);  // chunk type and data
    for (int i = 0; i < 4; ++i) png[29 + i] = std::uint8_t(crc >> (24 - 8 * i));
    EXPECT_FALSE(Image::imageWithContentsOfFile(write("huge.png", png)));
    EXPECT_TRUE(Image::imageWithContentsOfFile(write("small.png", pngBytes(4, 4))));
}
