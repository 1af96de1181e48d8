/*
 * Checks labels, images, image views, alerts and the main screen through their public calls, with
 * no window or display. The label tests swap in a text measurer with round numbers, so expected
 * sizes can be worked out by hand, while the image tests draw with cairo or go through files in a
 * scratch directory. The measurer, the device root and the list of alerts outlive a single widget,
 * so tests that touch the measurer or the alerts put them back, and the file tests delete their
 * directory at the end.
 */
#include "platform/foundation/DeviceFiles.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

using namespace ui;

namespace {

// Each character is 10 points wide at size 20, in proportion to the size.
Size fixedWidth(const std::string& text, const std::string&, double size) { return {text.size() * size / 2, size}; }

// Installs fixedWidth before each label test and an empty measurer afterwards. Without the reset,
// the test of the estimated measure further down would get fixedWidth's numbers when it runs in
// the same process.
class ui_Label : public ::testing::Test {
protected:
    void SetUp() override { setTextMeasurer(fixedWidth); }
    void TearDown() override { setTextMeasurer({}); }
};

// The process id keeps test programs running side by side apart, but tests within one process get
// the same directory. Each caller therefore removes it when done; creating it again is no error.
std::filesystem::path scratchDirectory() {
    auto dir = std::filesystem::temp_directory_path() / ("orrery-ui-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    return dir;
}

}  // namespace

TEST_F(ui_Label, ShrinksTheFontToFitTheWidthDownToTheMinimumScale) {
    auto label = Label::make({0, 0, 25, 25});
    label->setFontSize(20);
    label->setText("D");
    EXPECT_EQ(label->displayedFontSize(), 20);  // 10 points wide: fits
    label->setText("BD");                          // 20 points: fits
    EXPECT_EQ(label->displayedFontSize(), 20);
    label->setText("BDBDB");                       // 50 points at size 20
    EXPECT_EQ(label->displayedFontSize(), 20);     // shrinking is off
    // Five characters need 50 points at size 20 and the label is 25 wide, so the factor is 25 / 50
    // and the size 20 * 0.5 = 10.
    label->setAdjustsFontSizeToFitWidth(true);
    EXPECT_DOUBLE_EQ(label->displayedFontSize(), 10);
    // The floor wins over fitting: 20 * 0.75 = 15, although the text is then 37.5 points wide in a
    // label of 25.
    label->setMinimumScaleFactor(0.75);
    EXPECT_DOUBLE_EQ(label->displayedFontSize(), 15);
}

TEST_F(ui_Label, SizeThatFitsMeasuresTheShownLines) {
    auto label = Label::make();
    label->setFontSize(10);
    label->setText("abcd\nab\nabcdef");
    EXPECT_EQ(label->sizeThatFits({}), (Size{20, 10}));  // one line unless told otherwise
    // Zero means no limit on lines. The widest line, "abcdef", gives 6 * 5 = 30 points, and three
    // lines of 10 give the height.
    label->setNumberOfLines(0);
    EXPECT_EQ(label->sizeThatFits({}), (Size{30, 30}));
    // The third line is the widest but is not shown, so it no longer counts: "abcd" gives 20, and
    // two lines give 20.
    label->setNumberOfLines(2);
    label->sizeToFit();
    EXPECT_EQ(label->frame().size, (Size{20, 20}));
    label->setText("");
    EXPECT_EQ(label->sizeThatFits({}), (Size{0, 0}));
}

TEST_F(ui_Label, SeveralLinesShrinkToFitTheHeightToo) {
    auto label = Label::make({0, 0, 200, 40});
    label->setFontSize(24);
    label->setNumberOfLines(2);
    label->setText("Your dock,\nin orbit");  // two lines of 24 points in 40
    EXPECT_EQ(label->displayedFontSize(), 24);  // shrinking is off
    // Two lines of 24 need 48 points in a height of 40, so the size becomes 24 * 40 / 48 = 20. The
    // width plays no part, as "Your dock," takes 120 of 200 points.
    label->setAdjustsFontSizeToFitWidth(true);
    EXPECT_DOUBLE_EQ(label->displayedFontSize(), 20);
    label->setMinimumScaleFactor(0.9);
    EXPECT_DOUBLE_EQ(label->displayedFontSize(), 24 * 0.9);
    label->setNumberOfLines(1);  // one line: only the width counts
    EXPECT_EQ(label->displayedFontSize(), 24);
}

TEST_F(ui_Label, WrapsBetweenWordsAtItsWidthWhenMoreLinesAreAllowed) {
    // Ten points a character at size 20: "one two" is 70 points.
    auto label = Label::make({0, 0, 75, 100});
    label->setFontSize(20);
    label->setText("one two three four\nfive");
    EXPECT_EQ(label->displayedLines(), (std::vector<std::string>{"one two three four"}));  // one line: no wrapping
    // "one two three" would be 130 points and "three four" 100, both over 75, so a break falls
    // before "three" and before "four". The newline breaks as well.
    label->setNumberOfLines(0);
    EXPECT_EQ(label->displayedLines(), (std::vector<std::string>{"one two", "three", "four", "five"}));
    // The limit cuts off the later lines; their words are not squeezed into the last one shown.
    label->setNumberOfLines(2);
    EXPECT_EQ(label->displayedLines(), (std::vector<std::string>{"one two", "three"}));
    // A word wider than the label keeps a line of its own.
    label->setNumberOfLines(0);
    label->setText("a extraordinary b");
    EXPECT_EQ(label->displayedLines(), (std::vector<std::string>{"a", "extraordinary", "b"}));
    // sizeThatFits wraps at the width it is given, not at its own.
    label->setText("one two three");
    // At 75 points the text breaks into "one two" and "three": 70 wide and two lines of 20 high. A
    // zero in either direction sets no limit, so the next call measures 13 characters on one line.
    EXPECT_EQ(label->sizeThatFits({75, 0}), (Size{70, 40}));
    EXPECT_EQ(label->sizeThatFits({0, 0}), (Size{130, 20}));
}

TEST_F(ui_Label, IntrinsicSizesOfLabelsAndImageViews) {
    auto label = Label::make({0, 0, 75, 10});
    label->setFontSize(20);
    label->setText("one two three");
    EXPECT_EQ(label->intrinsicContentSize(), (Size{130, 20}));  // one line ignores the width
    // From two lines on, the label's own width of 75 decides where the text wraps, unlike in
    // sizeThatFits.
    label->setNumberOfLines(2);
    EXPECT_EQ(label->intrinsicContentSize(), (Size{70, 40}));
    label->setText("");
    EXPECT_EQ(label->intrinsicContentSize(), (Size{0, 0}));
    auto imageView = ImageView::make({0, 0, 10, 10});
    // Without an image there is no natural size, and the frame of 10 by 10 is not offered instead.
    // With one, the size is in points: 180 by 120 pixels at scale 2 give 90 by 60.
    EXPECT_EQ(imageView->intrinsicContentSize(), (Size{ViewNoIntrinsicMetric, ViewNoIntrinsicMetric}));
    imageView->setImage(Image::make(180, 120, 2.0));
    EXPECT_EQ(imageView->intrinsicContentSize(), (Size{90, 60}));
}

TEST(ui_LabelDefaults, HostDefaultsAndEstimatedMeasure) {
    auto label = Label::make();
    EXPECT_EQ(label->fontName(), "HelveticaNeue");
    EXPECT_EQ(label->textAlignment(), TextAlignment::left);
    EXPECT_FALSE(label->isUserInteractionEnabled());
    // Thirty is five characters of 6 points; counting bytes would give 36. The height check tells
    // the estimate from fixedWidth, which would also answer 30 here but with a height of exactly
    // 10.
    const Size estimate = measureText("héllo", "HelveticaNeue", 10);  // five characters, six bytes
    EXPECT_DOUBLE_EQ(estimate.width, 30);
    EXPECT_GT(estimate.height, 10);
}

TEST(ui_Image, DrawnPixelsArePremultipliedArgb) {
    // The callback draws in points and the image holds pixels: 4 by 3 at scale 2 becomes 8 by 6,
    // and the red half covers pixel columns 0 to 3.
    auto image = Image::draw({4, 3}, 2.0, [](cairo_t* cr) {
        cairo_set_source_rgba(cr, 1, 0, 0, 1);
        cairo_rectangle(cr, 0, 0, 2, 3);
        cairo_fill(cr);
        cairo_set_source_rgba(cr, 0, 0, 1, 0.5);
        cairo_rectangle(cr, 2, 0, 2, 3);
        cairo_fill(cr);
    });
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixelWidth(), 8);
    EXPECT_EQ(image->pixelHeight(), 6);
    EXPECT_EQ(image->size(), (Size{4, 3}));
    EXPECT_EQ(image->pixel(0, 0), 0xFFFF0000u);
    // Half-transparent blue is stored with its color already multiplied by alpha, so blue reads
    // 0x80 and not 0xFF.
    EXPECT_EQ(image->pixel(7, 5), 0x80000080u);
    EXPECT_EQ(image->pixel(8, 0), 0u);  // outside
}

TEST(ui_Image, PngRoundTripKeepsPixels) {
    auto image = Image::draw({5, 5}, 1.0, [](cairo_t* cr) {
        cairo_set_source_rgba(cr, 0.2, 0.6, 0.4, 1);
        cairo_paint(cr);
    });
    const auto dir = scratchDirectory();
    ASSERT_TRUE(image->writePng(dir / "square.png"));
    auto back = Image::fromPngFile(dir / "square.png");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->pixelWidth(), 5);
    EXPECT_EQ(back->pixel(2, 2), image->pixel(2, 2));

    // Device paths map under the device root; "@2x" files have scale 2.
    foundation::setDeviceRoot(dir);
    std::filesystem::create_directories(dir / "Library");
    std::filesystem::copy_file(dir / "square.png", dir / "Library" / "icon@2x.png",
                               std::filesystem::copy_options::overwrite_existing);
    auto device = Image::imageWithContentsOfFile("/Library/icon@2x.png");
    ASSERT_TRUE(device);
    // Five pixels at the scale of 2 taken from the file name make 2.5 points.
    EXPECT_EQ(device->size(), (Size{2.5, 2.5}));
    EXPECT_FALSE(Image::imageWithContentsOfFile("/../outside.png"));
    std::filesystem::remove_all(dir);
}

TEST(ui_Image, UnreadableFilesAndAbsurdSizesGiveNoImage) {
    const auto dir = scratchDirectory();
    std::ofstream(dir / "not.png") << "this is not a png";
    EXPECT_FALSE(Image::fromPngFile(dir / "not.png"));
    EXPECT_FALSE(Image::fromPngFile(dir / "missing.png"));
    // A zero or negative side, a side of 100000 and a scale of zero are each answered with a null
    // image.
    EXPECT_FALSE(Image::make(0, 10));
    EXPECT_FALSE(Image::make(10, -1));
    EXPECT_FALSE(Image::make(100000, 10));
    EXPECT_FALSE(Image::make(10, 10, 0));
    std::filesystem::remove_all(dir);
}

TEST(ui_ImageView, ContentModesPlaceTheImage) {
    struct Case {
        ContentMode mode;
        Rect expected;
    };
    auto view = std::make_shared<ImageView>(Image::make(20, 10));
    EXPECT_EQ(view->frame(), (Rect{0, 0, 20, 10}));
    view->setFrame({0, 0, 62, 62});
    // The image is 20 by 10 in a square of 62. Fitting scales by 3.1 to 62 by 31 and leaves (62 -
    // 31) / 2 = 15.5 above. Filling scales by 6.2 to 124 by 62 and starts at (62 - 124) / 2 = -31.
    // Centering keeps the size and starts at (62 - 20) / 2 = 21 and (62 - 10) / 2 = 26.
    for (const Case& c : {Case{ContentMode::scaleToFill, {0, 0, 62, 62}}, Case{ContentMode::aspectFit, {0, 15.5, 62, 31}},
                          Case{ContentMode::aspectFill, {-31, 0, 124, 62}}, Case{ContentMode::center, {21, 26, 20, 10}}}) {
        view->setContentMode(c.mode);
        EXPECT_EQ(view->imageRect(), c.expected) << int(c.mode);
    }
    view->setImage(nullptr);
    EXPECT_EQ(view->imageRect(), (Rect{}));
    EXPECT_EQ(view->sizeThatFits({}), (Size{}));
}

TEST(ui_AlertView, ButtonsCallBackWithTheirIndex) {
    // The list of alerts belongs to the process, so it is emptied first; the exact comparisons
    // below would otherwise see alerts of other tests.
    AlertView::forgetAllAlerts();
    std::vector<std::string> tapped;
    // The cancel button takes index 0 and the others follow in order, so "Respring" is 1 and
    // "Never" is 2.
    auto alert = AlertView::make("Orrery", "Respring to finish", std::string("Later"), {"Respring", "Never"},
                                 [&](AlertView& a, std::int64_t i) { tapped.push_back(a.buttonTitleAtIndex(i)); });
    EXPECT_EQ(alert->numberOfButtons(), 3);
    EXPECT_EQ(alert->cancelButtonIndex(), 0);
    EXPECT_EQ(alert->buttonTitleAtIndex(2), "Never");
    EXPECT_EQ(alert->buttonTitleAtIndex(3), "");
    EXPECT_FALSE(alert->dismissWithButtonIndex(1));  // not shown yet
    alert->show();
    EXPECT_EQ(AlertView::visibleAlerts(), (std::vector<AlertView::Ptr>{alert}));
    EXPECT_FALSE(alert->dismissWithButtonIndex(3));
    EXPECT_TRUE(alert->dismissWithButtonIndex(1));
    EXPECT_FALSE(alert->isVisible());
    EXPECT_FALSE(alert->dismissWithButtonIndex(1));  // only once
    EXPECT_EQ(tapped, (std::vector<std::string>{"Respring"}));
    // A dismissed alert leaves the visible list but stays in the full one until forgetAllAlerts.
    EXPECT_EQ(AlertView::allAlerts(), (std::vector<AlertView::Ptr>{alert}));
    EXPECT_TRUE(AlertView::visibleAlerts().empty());

    auto plain = AlertView::make("Title", "", std::nullopt, {"OK"});
    // Without a cancel title the index is -1 and the other buttons start at 0.
    EXPECT_EQ(plain->cancelButtonIndex(), -1);
    EXPECT_EQ(plain->buttonTitleAtIndex(0), "OK");
    plain->show();
    EXPECT_TRUE(plain->dismissWithButtonIndex(0));  // no callback: nothing to call
    EXPECT_EQ(AlertView::allAlerts().size(), 2u);
    AlertView::forgetAllAlerts();
}

TEST(ui_Screen, MainScreenDefaults) {
    EXPECT_EQ(Screen::main().scale(), 2.0);
    EXPECT_EQ(Screen::main().bounds(), (Rect{0, 0, 320, 568}));
    EXPECT_TRUE(runtime::isKindOfClass(Screen::main().shared_from_this(), "UIScreen"));
}
