// Labels: text pixels in the label's colour, alignment, shrinking, and the
// pango measurer the ui layer sizes labels with.
#include "platform/render/Compositor.h"
#include "platform/render/Text.h"
#include "platform/ui/Label.h"
#include "tests/platform/render/RenderTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace render_test;

namespace {

ui::Label::Ptr makeLabel(ui::Rect frame, const std::string& text, double size = 17) {
    auto label = ui::Label::make(frame);
    label->setText(text);
    label->setFontSize(size);
    label->setTextColor(red());
    return label;
}

ui::Image::Ptr renderAlone(const ui::View::Ptr& view, double w, double h, double scale = 2.0) {
    auto root = ui::View::make({0, 0, w, h});
    root->addSubview(view);
    return render::renderToImage(*root, 0, scale);
}

TEST(render_Label, DrawsTextInItsColourInsideItsBounds) {
    auto label = makeLabel({10, 5, 100, 30}, "Safari");
    auto image = renderAlone(label, 120, 40);
    keepForReview(*image, "label");
    EXPECT_GT(countPixels(*image, [](int, int, std::uint32_t p) { return p == 0xffff0000u; }), 50);
    EXPECT_EQ(countPixels(*image, [](int, int, std::uint32_t p) { return greenOf(p) != 0 || blueOf(p) != 0; }), 0);
    PixelRect box = drawnBox(*image);
    EXPECT_GE(box.x0, 20);
    EXPECT_LE(box.x1, 220);
    EXPECT_GE(box.y0, 10);
    EXPECT_LE(box.y1, 70);
    // Vertically centred: about as much room above the glyphs as below.
    EXPECT_NEAR(box.y0 - 10, 70 - box.y1, 10);
}

TEST(render_Label, AlignsTextWithinItsWidth) {
    struct Case {
        ui::TextAlignment alignment;
        double expectedMidX;  // points
    };
    for (auto c : {Case{ui::TextAlignment::left, 20}, Case{ui::TextAlignment::center, 100}, Case{ui::TextAlignment::right, 180}}) {
        auto label = makeLabel({0, 0, 200, 30}, "Mail");
        label->setTextAlignment(c.alignment);
        double textWidth = render::measureText("Mail", label->fontName(), 17).width;
        PixelRect box = drawnBox(*renderAlone(label, 200, 30, 1.0));
        double expected = c.alignment == ui::TextAlignment::left    ? textWidth / 2
                          : c.alignment == ui::TextAlignment::right ? 200 - textWidth / 2
                                                                    : 100;
        EXPECT_NEAR((box.x0 + box.x1) / 2.0, expected, 3) << int(c.alignment);
    }
}

TEST(render_Label, ShrinksToFitItsWidthWhenAsked) {
    const std::string text = "A rather long application name";
    auto plain = makeLabel({0, 0, 80, 30}, text);
    auto shrinking = makeLabel({0, 0, 80, 30}, text);
    shrinking->setAdjustsFontSizeToFitWidth(true);
    shrinking->setMinimumScaleFactor(0.1);
    ASSERT_LT(shrinking->displayedFontSize(), 17);
    PixelRect plainBox = drawnBox(*renderAlone(plain, 80, 30));
    PixelRect shrunkBox = drawnBox(*renderAlone(shrinking, 80, 30));
    EXPECT_LT(shrunkBox.y1 - shrunkBox.y0, plainBox.y1 - plainBox.y0);
    EXPECT_LE(shrunkBox.x1, 160);
}

// Two lines in a frame too low for them at full size (a header's credit):
// the font shrinks until both lines fit the height, and they are drawn
// inside the frame, centred, just as the same lines set at that size.
TEST(render_Label, TwoLinesShrunkToTheirHeightDrawInsideTheFrame) {
    const ui::Rect frame{10, 40, 124, 40};
    auto label = makeLabel(frame, "Your dock,\nin orbit", 24);
    label->setFontName("HelveticaNeue-UltraLight");
    label->setNumberOfLines(2);
    label->setTextAlignment(ui::TextAlignment::center);
    label->setAdjustsFontSizeToFitWidth(true);
    const double shrunk = label->displayedFontSize();
    ASSERT_LT(shrunk, 24);
    double height = 0;
    for (const auto& line : label->displayedLines()) height += render::measureText(line, label->fontName(), shrunk).height;
    EXPECT_LE(height, frame.height() + 1e-9);

    auto atThatSize = makeLabel(frame, label->text(), shrunk);
    atThatSize->setFontName(label->fontName());
    atThatSize->setNumberOfLines(2);
    atThatSize->setTextAlignment(ui::TextAlignment::center);
    constexpr double scale = 2;
    const auto image = renderAlone(label, 150, 120, scale);
    keepForReview(*image, "label-two-lines-shrunk");
    const PixelRect box = drawnBox(*image);
    EXPECT_EQ(box, drawnBox(*renderAlone(atThatSize, 150, 120, scale)));
    EXPECT_GT(box.y0, frame.minY() * scale);  // not cut at the top
    EXPECT_LT(box.y1, frame.maxY() * scale);
}

TEST(render_TextMeasurer, IsInstalledIntoTheUiLayerAndUsesPointsAsFontUnits) {
    const ui::Size measured = render::measureText("Messages", "HelveticaNeue", 20);
    EXPECT_EQ(ui::measureText("Messages", "HelveticaNeue", 20), measured);
    // At 72 dpi a 20-point font has a line about 20-28 points tall (96 dpi would give ~27-37).
    EXPECT_GE(measured.height, 19);
    EXPECT_LT(measured.height, 28);
    auto label = makeLabel({0, 0, 10, 10}, "Messages", 20);
    label->sizeToFit();
    EXPECT_NEAR(label->bounds().width(), measured.width, 1e-9);
    // Bold is a different face: wider than the regular one.
    EXPECT_GT(render::measureText("Messages", "HelveticaNeue-Bold", 20).width, measured.width);
}

TEST(render_Label, ReadsOnAPerspectivePlane) {
    auto card = solidView({20, 10, 120, 60}, {1, 1, 1, 1});
    auto label = makeLabel({0, 15, 120, 30}, "Calendar", 20);
    label->setTextAlignment(ui::TextAlignment::center);
    card->addSubview(label);
    ui::Transform3D t;
    t.m34 = -1.0 / 300;
    card->setTransform(ui::Transform3DRotate(t, 0.8, 0, 1, 0));
    auto image = renderAlone(card, 160, 80);
    keepForReview(*image, "label_in_perspective");
    // Text pixels: strongly red on the white card.
    EXPECT_GT(countPixels(*image, [](int, int, std::uint32_t p) { return redOf(p) > 200 && greenOf(p) < 80; }), 50);
}

TEST(render_Label, NewTextOnAPerspectivePlaneReachesTheNextFrame) {
    auto label = makeLabel({10, 10, 100, 30}, "Mail", 20);
    ui::Transform3D t;
    t.m34 = -1.0 / 300;
    label->setTransform(ui::Transform3DRotate(t, 0.5, 0, 1, 0));
    auto root = ui::View::make({0, 0, 120, 50});
    root->addSubview(label);
    render::Compositor compositor(2.0);
    PixelRect shortText = drawnBox(*compositor.render(*root, 0));
    label->setText("Mail Mail Mail");
    PixelRect longText = drawnBox(*compositor.render(*root, 0));
    EXPECT_GT(longText.x1 - longText.x0, 2 * (shortText.x1 - shortText.x0));
}

TEST(render_Label, IsNotLaidOutAgainInLaterFrames) {
    auto root = ui::View::make({0, 0, 200, 60});
    auto flat = makeLabel({0, 0, 200, 30}, "Calendar");
    flat->setAdjustsFontSizeToFitWidth(true);  // measures its text at every frame
    auto tilted = makeLabel({0, 30, 200, 30}, "Reminders");
    ui::Transform3D t;
    t.m34 = -1.0 / 300;
    tilted->setTransform(ui::Transform3DRotate(t, 0.4, 0, 1, 0));
    root->addSubview(flat);
    root->addSubview(tilted);
    render::Compositor compositor(2.0);
    auto first = compositor.render(*root, 0);
    const auto made = render::textLayoutsMade();
    auto second = compositor.render(*root, 0);
    EXPECT_EQ(render::textLayoutsMade(), made);
    flat->setText("Calculator");
    compositor.render(*root, 0);
    EXPECT_GT(render::textLayoutsMade(), made);
}

// A screen that keeps drawing one label while thousands of others pass
// through (a home screen with thousands of applications) must not lose the
// kept one's layout whenever the cache fills.
TEST(render_Label, TextDrawnEveryFrameStaysLaidOutWhileMoreThanTheCacheHoldsPassesThrough) {
    auto hot = makeLabel({0, 0, 200, 30}, "Calendar");
    renderAlone(hot, 200, 30);
    for (int i = 0; i < 5000; ++i) {
        auto passing = makeLabel({0, 0, 200, 30}, "Passing " + std::to_string(i));
        renderAlone(passing, 200, 30);
        const auto made = render::textLayoutsMade();
        renderAlone(hot, 200, 30);
        ASSERT_EQ(render::textLayoutsMade(), made) << "laid out again after " << i << " other labels";
    }
}

// A label on a perspective plane is rasterised only where its text has ink,
// so that area must hold every pixel the text draws.
TEST(render_Label, InkAreaHoldsEveryDrawnPixel) {
    for (auto alignment : {ui::TextAlignment::left, ui::TextAlignment::center, ui::TextAlignment::right}) {
        for (int lines : {1, 2}) {
            auto label = makeLabel({0, 0, 160, 50}, lines == 1 ? "Weather" : "Weather\nMaps", 15);
            label->setNumberOfLines(0);
            label->setTextAlignment(alignment);
            PixelRect drawn = drawnBox(*renderAlone(label, 160, 50, 1.0));
            ui::Rect ink = render::textInkArea(*label);
            EXPECT_FALSE(drawn.empty());
            EXPECT_GE(drawn.x0, std::floor(ink.minX()) - 1) << int(alignment) << " " << lines;
            EXPECT_LE(drawn.x1, std::ceil(ink.maxX()) + 1) << int(alignment) << " " << lines;
            EXPECT_GE(drawn.y0, std::floor(ink.minY()) - 1) << int(alignment) << " " << lines;
            EXPECT_LE(drawn.y1, std::ceil(ink.maxY()) + 1) << int(alignment) << " " << lines;
            // And it is the text's, not the whole label's.
            EXPECT_LT(ink.width() * ink.height(), 0.8 * 160 * 50);
        }
    }
}

}  // namespace
