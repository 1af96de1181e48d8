// The golden-image helper: tolerance, the worst pixel, and the actual image
// kept next to a failing golden.
#include "tests/platform/render/GoldenImage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

class render_GoldenImage : public ::testing::Test {
protected:
    void SetUp() override {
        // One folder per case: ctest runs the cases in parallel processes.
        dir_ = std::filesystem::path(::testing::TempDir()) /
               ("render-golden-test-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Leftovers of an earlier run must go, because a stale actual image would break the check
        // that a match writes nothing.
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        reference_ = ui::Image::make(8, 6, 2.0);
        // Red grows with x up to 7 * 30 = 210 and blue with y up to 5 * 40 = 200, so neither
        // overflows its byte and each pixel is unique. Full opacity makes premultiplied and plain
        // colours the same.
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 8; ++x) setPixel(*reference_, x, y, 0xff000000u | (x * 30) << 16 | (y * 40));
        ASSERT_TRUE(reference_->writePng(goldenPath()));
    }
    static void setPixel(ui::Image& image, int x, int y, std::uint32_t argb) {
        // The stride is in bytes and is applied before the cast, after which x counts whole
        // pixels. Nothing checks the range.
        reinterpret_cast<std::uint32_t*>(image.data() + y * image.stride())[x] = argb;
    }
    ui::Image::Ptr copyOfReference() const {
        auto copy = ui::Image::make(8, 6, 2.0);
        // Copies whole rows with any padding, which works because both images have the same size
        // and so the same stride.
        std::copy(reference_->data(), reference_->data() + reference_->stride() * 6, copy->data());
        return copy;
    }
    std::filesystem::path goldenPath() const { return dir_ / "scene.png"; }
    std::filesystem::path actualPath() const { return dir_ / "scene.actual.png"; }

    std::filesystem::path dir_;
    ui::Image::Ptr reference_;
};

TEST_F(render_GoldenImage, MatchesWithinTheToleranceWithoutWritingAnything) {
    auto nearly = copyOfReference();
    // Blue goes from 80 to 82, exactly at the tolerance, without carrying into green.
    setPixel(*nearly, 3, 2, reference_->pixel(3, 2) + 2);
    EXPECT_TRUE(golden::matchesGoldenFile(*nearly, goldenPath(), 2));
    EXPECT_FALSE(std::filesystem::exists(actualPath()));
}

TEST_F(render_GoldenImage, ReportsTheWorstPixelAndKeepsTheActualImage) {
    auto changed = copyOfReference();
    // Flips one bit of red, from 150 to 214, a difference of 64 that is clearly the worst.
    setPixel(*changed, 5, 1, reference_->pixel(5, 1) ^ 0x00400000u);
    // Blue goes from 160 to 163, just one step over the tolerance, so it counts as differing
    // without being the worst.
    setPixel(*changed, 1, 4, reference_->pixel(1, 4) + 3);
    auto result = golden::matchesGoldenFile(*changed, goldenPath(), 2);
    ASSERT_FALSE(result);
    EXPECT_NE(std::string(result.message()).find("2 pixels differ"), std::string::npos) << result.message();
    EXPECT_NE(std::string(result.message()).find("worst at (5, 1)"), std::string::npos) << result.message();
    auto kept = ui::Image::fromPngFile(actualPath());
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->pixel(5, 1), changed->pixel(5, 1));
    // The golden itself is never touched.
    EXPECT_EQ(ui::Image::fromPngFile(goldenPath())->pixel(5, 1), reference_->pixel(5, 1));
}

TEST_F(render_GoldenImage, FailsOnASizeChangeOrAMissingGolden) {
    auto wider = ui::Image::make(9, 6, 2.0);
    EXPECT_FALSE(golden::matchesGoldenFile(*wider, goldenPath()));
    // Clears the image that the size mismatch has just stored.
    std::filesystem::remove(actualPath());
    // The image equals the reference, so the absent file is the only reason to fail.
    auto missing = golden::matchesGoldenFile(*reference_, dir_ / "absent.png");
    EXPECT_FALSE(missing);
    EXPECT_TRUE(std::filesystem::exists(dir_ / "absent.actual.png"));
}

}  // namespace
