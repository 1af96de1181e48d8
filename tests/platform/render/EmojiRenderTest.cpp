// Colour emoji in labels: drawn in colour at the label's size (not at the
// emoji font's native bitmap size), faded with the text colour's alpha, and
// plain symbols left monochrome.
#include "platform/render/Compositor.h"
#include "platform/ui/EmojiShortCodes.h"
#include "platform/ui/Label.h"
#include "tests/platform/render/RenderTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace render_test;

namespace {

constexpr double kScale = 2.0;

// Clearly coloured: the channels differ a lot (black, grey and white text do not).
bool coloured(std::uint32_t p) {
    const std::uint32_t r = redOf(p), g = greenOf(p), b = blueOf(p);
    return alphaOf(p) > 64 && std::max({r, g, b}) - std::min({r, g, b}) > 80;
}

PixelRect colouredBox(const ui::Image& image) {
    PixelRect box{image.pixelWidth(), image.pixelHeight(), 0, 0};
    countPixels(image, [&](int x, int y, std::uint32_t p) {
        if (!coloured(p)) return false;
        box = {std::min(box.x0, x), std::min(box.y0, y), std::max(box.x1, x + 1), std::max(box.y1, y + 1)};
        return true;
    });
    return box;
}

std::uint32_t maxAlpha(const ui::Image& image) {
    std::uint32_t most = 0;
    countPixels(image, [&](int, int, std::uint32_t p) {
        most = std::max(most, alphaOf(p));
        return false;
    });
    return most;
}

ui::Image::Ptr renderLabel(const std::string& text, double fontSize, ui::Color colour, bool background) {
    auto label = ui::Label::make({0, 0, 260, fontSize * 2});
    label->setText(text);
    label->setFontSize(fontSize);
    label->setTextColor(colour);
    if (background) label->setBackgroundColor(ui::Color::white());
    return render::renderToImage(*label, 0, kScale);
}

}  // namespace

TEST(render_Emoji, AThumbsDownIsDrawnInColourAtTheLabelsSize) {
    const std::string text = ui::expandEmojiShortCodes(":thumbsdown: Un-favorited :thumbsdown:");
    for (double size : {8.0, 17.0, 30.0}) {
        auto image = renderLabel(text, size, ui::Color::black(), true);
        keepForReview(*image, "emoji-thumbsdown-" + std::to_string(int(size)));
        const PixelRect box = colouredBox(*image);
        ASSERT_FALSE(box.empty()) << size;
        // Both emoji: colour at the left end and near the middle-right end of the text.
        const int height = box.y1 - box.y0;
        EXPECT_GT(height, 0.6 * size * kScale) << size;
        EXPECT_LT(height, 1.4 * size * kScale) << size;
        EXPECT_LT(box.x0, int(2 * size * kScale)) << size;
        EXPECT_GT(box.x1 - box.x0, int(5 * size * kScale)) << size;
    }
}

TEST(render_Emoji, ATranslucentLabelFadesItsEmojiToo) {
    const std::string thumb(*ui::emojiForShortCode("thumbsdown"));
    auto opaque = renderLabel(thumb, 20, ui::Color::black(), false);
    auto faded = renderLabel(thumb, 20, {0, 0, 0, 0.5}, false);
    keepForReview(*faded, "emoji-faded");
    EXPECT_EQ(maxAlpha(*opaque), 255u);
    EXPECT_NEAR(int(maxAlpha(*faded)), 128, 3);
}

TEST(render_Emoji, AWhiteStarStaysAMonochromeGlyph) {
    auto image = renderLabel("\u2606 Favorited \u2606", 17, {1, 0, 0, 1}, true);
    keepForReview(*image, "white-star");
    // Red text only: every inked pixel is a shade of red on white, none another hue.
    EXPECT_EQ(countPixels(*image, [](int, int, std::uint32_t p) {
                  return alphaOf(p) > 0 && (greenOf(p) != blueOf(p) || redOf(p) < greenOf(p));
              }),
              0);
    EXPECT_GT(countPixels(*image, [](int, int, std::uint32_t p) { return redOf(p) > 200 && greenOf(p) < 100; }), 50);
}
