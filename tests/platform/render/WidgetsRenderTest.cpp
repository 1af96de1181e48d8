// The widgets as drawn: a grouped table of rows under a navigation bar, a
// switch in both states, bordered buttons, hairline separators, and wrapped
// and shrunk labels.
#include "platform/render/Compositor.h"
#include "platform/render/Text.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ComposeSheet.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"
#include "tests/platform/render/RenderTestSupport.h"

#include <gtest/gtest.h>

using namespace render_test;

namespace {

// Two groups: link rows with chevrons, a switch row and a centred button
// row, with header and footer texts.
class SamplePage : public ui::ViewController, public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    void loadView() override {
        table_ = ui::TableView::make(ui::Screen::main().bounds());
        // The table is handed pointers to this page as source and delegate; Scene holds the page
        // by shared_ptr while a test draws.
        table_->setDataSource(this);
        table_->setDelegate(this);
        setView(table_);
    }
    std::int64_t numberOfSectionsInTableView(ui::TableView&) override { return 2; }
    // These counts must agree with the titles table in cellForRowAtIndexPath: the second group
    // fills two of its three slots, and the third is a null pointer.
    std::int64_t numberOfRowsInSection(ui::TableView&, std::int64_t s) override { return s == 0 ? 3 : 2; }
    std::string titleForHeaderInSection(ui::TableView&, std::int64_t s) override { return s == 0 ? "Tweak Settings" : "Extras"; }
    std::string titleForFooterInSection(ui::TableView&, std::int64_t s) override {
        return s == 1 ? "Place the settings file in /var/mobile/Library/ before importing." : "";
    }
    ui::TextAlignment alignmentForFooterInSection(ui::TableView&, std::int64_t) override { return ui::TextAlignment::center; }
    ui::TableViewCell::Ptr cellForRowAtIndexPath(ui::TableView& t, const ui::IndexPath& p) override {
        // A cell that has left the table may come back here for a different row; a new one is made
        // only when none is waiting.
        auto cell = t.dequeueReusableCellWithIdentifier("row");
        if (!cell) cell = ui::TableViewCell::make(ui::TableViewCellStyle::defaultStyle, "row");
        static const char* titles[2][3] = {{"Enabled Applications", "Carousel Settings", "Hide Labels"},
                                           {"Respring", "Reset To Defaults"}};
        cell->textLabel().setText(titles[p.section][p.row]);
        // A reused cell can still carry the accessory or alignment of its former row, so these go
        // back to plain before the row's own choices are applied.
        cell->setAccessoryType(ui::TableViewCellAccessoryType::none);
        cell->setAccessoryView(nullptr);
        cell->textLabel().setTextAlignment(ui::TextAlignment::left);
        if (p.section == 0 && p.row < 2) cell->setAccessoryType(ui::TableViewCellAccessoryType::disclosureIndicator);
        if (p.section == 0 && p.row == 2) {
            auto sw = ui::Switch::make();
            sw->setOn(true);
            cell->setAccessoryView(sw);
        }
        if (p.section == 1) {
            cell->textLabel().setTextAlignment(ui::TextAlignment::center);
            cell->textLabel().setTextColor(p.row == 0 ? ui::Color{1, 0, 0, 1} : ui::Color{1, 0.5, 0, 1});
        }
        return cell;
    }
    ui::TableView::Ptr table_;
};

struct Scene {
    ui::Window::Ptr window = ui::Window::make(ui::Screen::main().bounds());
    ui::NavigationController::Ptr nav;
    // The member initialisers run before the constructor body, so the window and the page already
    // exist when the body wires them together.
    std::shared_ptr<SamplePage> page = std::make_shared<SamplePage>();

    Scene() {
        auto root = ui::ViewController::make();
        root->setTitle("Settings");
        nav = ui::NavigationController::make(root);
        window->makeKeyAndVisible();
        window->setRootViewController(nav);
        page->setTitle("Orrery");
        auto button = ui::Button::make(ui::ButtonType::system, {0, 0, 60, 29});
        button->setTitle("Share");
        button->layer().setBorderWidth(1);
        button->layer().setBorderColor(button->tintColor());
        button->layer().setCornerRadius(5);
        page->navigationItem().setRightBarButtonItem(ui::BarButtonItem::make(button));
        // Pushed without animation, so the page is in its final place for a frame rendered at
        // once. Its title and bar button are set beforehand.
        nav->pushViewController(page, false);
        // Tests ask for row rectangles and render right after construction, so the layout is
        // settled here.
        window->layoutIfNeeded();
    }
};

}  // namespace

TEST(render_Widgets, GroupedTableUnderANavigationBar) {
    Scene scene;
    auto image = render::renderToImage(*scene.window, 0, 2.0);
    ASSERT_TRUE(image);
    keepForReview(*image, "grouped-table");
    const ui::Rect row = scene.page->table_->rectForRowAtIndexPath({0, 0});
    // Row rectangles are in the table's content coordinates; taking off the scroll offset gives
    // the place on screen. A row at 100 with an offset of -64 shows at 164 points, which is pixel
    // 328 at scale 2.
    const double rowTop = row.minY() - scene.page->table_->contentOffset().y;
    // Grouped grey above the first row, white inside it.
    EXPECT_EQ(image->pixel(300, int(2 * rowTop) - 10), 0xffefeff4u);
    // The samples are 10 pixels above the row's top and 20 below it, 5 and 10 points, to stay
    // clear of the edge itself.
    EXPECT_EQ(image->pixel(300, int(2 * rowTop) + 20), 0xffffffffu);
    // The hairline between the first two rows starts at the margin.
    const int separatorY = int(2 * (rowTop + row.height())) - 1;
    // The line is looked for in the last pixel row of the first table row: with a top of 100 and a
    // height of 44 points that is 288 - 1 = 287. Pixel 40 lies 20 points in, past the margin.
    EXPECT_NE(image->pixel(40, separatorY), 0xffffffffu);
    // Pixel 20 is only 10 points in, left of where the line starts, so the row's white still
    // shows.
    EXPECT_EQ(image->pixel(20, separatorY), 0xffffffffu);
}

TEST(render_Widgets, SwitchFillsWithItsOnTintAndKnobMoves) {
    for (bool on : {false, true}) {
        auto root = ui::View::make({0, 0, 71, 51});
        root->setBackgroundColor(ui::Color::white());
        // The frame gives only a position. The samples below count on the switch having its own
        // size, covering x = 16 to x = 55 points.
        auto sw = ui::Switch::make({10, 10, 0, 0});
        sw->setOn(on);
        root->addSubview(sw);
        auto image = render::renderToImage(*root, 0, 2.0);
        keepForReview(*image, on ? "switch-on" : "switch-off");
        // Left and right ends of the track: one is knob (white), the other the track.
        const std::uint32_t left = image->pixel(2 * 16, 2 * 25), right = image->pixel(2 * 55, 2 * 25);
        // The knob rests at the right when on and at the left when off, so the sample that shows
        // the track changes sides too.
        const std::uint32_t fillSide = on ? left : right, knobSide = on ? right : left;
        EXPECT_EQ(knobSide, 0xffffffffu);
        // On, green must lead red by more than 80 levels, which allows for a change of shade. Off,
        // the track is as white as the knob.
        if (on) EXPECT_GT(greenOf(fillSide), redOf(fillSide) + 80) << std::hex << fillSide;
        else EXPECT_EQ(fillSide, 0xffffffffu);
    }
}

TEST(render_Widgets, BorderFollowsTheCornerRadiusInsideTheBounds) {
    // The root gets no background, so pixels the border leaves alone stay fully transparent and
    // read as 0.
    auto root = ui::View::make({0, 0, 40, 40});
    auto framed = ui::View::make({0, 0, 40, 40});
    framed->layer().setBorderWidth(2);
    framed->layer().setBorderColor(blue());
    framed->layer().setCornerRadius(10);
    root->addSubview(framed);
    auto image = render::renderToImage(*root, 0, 1.0);
    // The 2-point stroke lies inside the bounds, so at scale 1 it covers rows 0 and 1 here and row
    // 3 is already clear.
    EXPECT_EQ(image->pixel(20, 0), 0xff0000ffu);   // on the top edge
    EXPECT_EQ(image->pixel(20, 3), 0u);            // inside the stroke
    // The centre of this pixel is about 13.4 from the corner's arc centre at (10, 10), beyond the
    // radius of 10.
    EXPECT_EQ(image->pixel(0, 0), 0u);             // cut by the rounded corner
    EXPECT_EQ(alphaOf(image->pixel(20, 20)), 0u);  // no fill
}

namespace {
// The lowest row holding a red pixel: where the glyphs sit.
int lowestInk(const ui::Image& image) {
    // Scans upwards from the bottom, so the first hit is the lowest row. Both thresholds skip the
    // faint edge pixels of smoothed glyphs.
    for (int y = image.pixelHeight() - 1; y >= 0; --y)
        for (int x = 0; x < image.pixelWidth(); ++x)
            if (redOf(image.pixel(x, y)) > 128 && alphaOf(image.pixel(x, y)) > 128) return y;
    return -1;
}
}  // namespace

TEST(render_Widgets, ShrunkTextKeepsTheBaselineOfTheFullSizeText) {
    // Only the text and the adjustment vary between calls, so differences in the results come from
    // those two. The displayed font size is returned to prove that shrinking took place.
    auto drawAt = [](const std::string& text, ui::BaselineAdjustment adjustment) {
        auto label = ui::Label::make({0, 0, 120, 44});
        label->setText(text);
        label->setFontSize(20);
        label->setTextColor(red());
        label->setAdjustsFontSizeToFitWidth(true);
        label->setMinimumScaleFactor(0.5);
        label->setBaselineAdjustment(adjustment);
        auto root = ui::View::make({0, 0, 120, 44});
        root->addSubview(label);
        return std::make_pair(render::renderToImage(*root, 0, 1.0), label->displayedFontSize());
    };
    // The letters of "nun" have no descenders, so their lowest ink marks the baseline.
    const auto [full, fullSize] = drawAt("nun", ui::BaselineAdjustment::alignBaselines);
    const auto [shrunk, shrunkSize] = drawAt("nunnunnunnunnun", ui::BaselineAdjustment::alignBaselines);
    const auto [centred, centredSize] = drawAt("nunnunnunnunnun", ui::BaselineAdjustment::alignCenters);
    // Without real shrinking the baseline comparison below would hold trivially.
    ASSERT_LT(shrunkSize, fullSize);
    EXPECT_NEAR(lowestInk(*shrunk), lowestInk(*full), 1);
    EXPECT_LT(lowestInk(*centred), lowestInk(*full) - 1);  // centring lifts the smaller glyphs
}

TEST(render_Widgets, WrappedLabelDrawsEachLineBelowTheLast) {
    auto label = ui::Label::make({0, 0, 100, 80});
    label->setText("wrapped words on lines");
    label->setTextColor(red());
    // Zero sets no limit on the number of lines; the text has no line breaks of its own, so the
    // 100-point width decides where it wraps.
    label->setNumberOfLines(0);
    auto root = ui::View::make({0, 0, 100, 80});
    root->addSubview(label);
    auto image = render::renderToImage(*root, 0, 2.0);
    keepForReview(*image, "wrapped-label");
    const auto lines = label->displayedLines();
    ASSERT_GE(lines.size(), 2u);
    const PixelRect box = drawnBox(*image);
    // No font size is set on this label, so the 17 must agree with its default.
    const double lineHeight = render::measureText(lines[0], label->fontName(), 17).height;
    // The factor 2 is the render scale. Three lines of 20 points would have to span more than 2 *
    // 20 * 2 = 80 pixels.
    EXPECT_GT(box.y1 - box.y0, 2 * (lineHeight * (lines.size() - 1)));  // taller than one line by the lines below
    EXPECT_LE(box.x1, 200);
}

TEST(render_Widgets, ActivityIndicatorDrawsFadingSpokesInItsColour) {
    auto root = ui::View::make({0, 0, 24, 24});
    root->setBackgroundColor(ui::Color::white());
    auto spinner = ui::ActivityIndicatorView::make(ui::ActivityIndicatorStyle::gray);
    spinner->setFrame({2, 2, 20, 20});
    spinner->startAnimating();
    root->addSubview(spinner);
    root->layoutIfNeeded();
    // The animation must have been started before its begin time can be read. Rendering at exactly
    // that time fixes the phase, so the same spoke is darkest on each run.
    const double begin = *spinner->layer().animationBeginTime("spin");
    auto image = render::renderToImage(*root, begin, 4.0);
    keepForReview(*image, "activity-indicator");
    // Grey spokes 7 points out from the centre (48, 48 pixels): the one at
    // twelve o'clock darkest, the trail behind it (eleven) nearly as dark, the
    // one ahead of it (one o'clock) palest.
    const std::uint32_t twelve = image->pixel(48, 20), eleven = image->pixel(34, 24), one = image->pixel(62, 24);
    // At scale 4, 7 points are 28 pixels: twelve o'clock is (48, 48 - 28), and the neighbours, 30
    // degrees off, lie 14 across and about 24 up.
    EXPECT_EQ(redOf(twelve), greenOf(twelve));
    EXPECT_LT(redOf(twelve), 160u);
    EXPECT_LT(redOf(eleven), redOf(twelve) + 20);
    EXPECT_GT(redOf(one), redOf(twelve) + 60);
    EXPECT_EQ(image->pixel(48, 48), 0xffffffffu);  // hollow centre
}

// The sheet's title is shown whole wherever the bar leaves room for it:
// centred on the bar when it fits between the buttons there, else in the
// room between them, never under a button.
TEST(render_Widgets, TheComposeSheetTitleIsShownWholeBetweenItsButtons) {
    // The screen is shared by the whole process, so its bounds are kept here to be put back after
    // the loop.
    const ui::Rect screen = ui::Screen::main().bounds();
    for (const double width : {320.0, 375.0, 414.0}) {
        SCOPED_TRACE(width);
        // Must come before the sheet is built: makeComposeSheet is given no size.
        ui::Screen::main().setBounds({0, 0, width, 568});
        auto none = [] {};
        auto sheet = ui::makeComposeSheet({"New Message", {{"Cancel", none}, {"Save", none}}, {"Send", none},
                                           {"To: someone", "Subject: A feature"}, "Text"});
        // Relies on the bar being the sheet's first subview. The frames are read straight from the
        // new sheet, before it joins a window.
        const ui::View& bar = *sheet->subviews().front();
        std::vector<ui::Rect> buttons;
        const ui::Label* title = nullptr;
        for (const auto& part : bar.subviews()) {
            // The text is compared as well as the type, so another label in the bar is not taken
            // for the title.
            if (auto* label = dynamic_cast<const ui::Label*>(part.get()); label && label->text() == "New Message")
                title = label;
            else if (dynamic_cast<const ui::Button*>(part.get()))
                buttons.push_back(part->frame());
        }
        ASSERT_NE(title, nullptr);
        // The huge width offered leaves the text unconstrained, so the result is the room the
        // whole title needs.
        EXPECT_GE(title->frame().width(), title->sizeThatFits({1e6, 44}).width);
        // Title and buttons are children of the same bar, so their frames compare directly.
        // Touching edges pass: a button ending at 60 may meet a title starting at 60.
        for (const ui::Rect& button : buttons)
            EXPECT_TRUE(button.maxX() <= title->frame().minX() || button.minX() >= title->frame().maxX())
                << title->frame().minX() << " " << title->frame().width();
        // The checks above cover all three widths; a picture is drawn for just this one.
        if (width == 375.0) {
            ui::Window::Ptr window = ui::Window::make(ui::Screen::main().bounds());
            window->addSubview(sheet);
            window->makeKeyAndVisible();
            window->layoutIfNeeded();
            auto image = render::renderToImage(*window, 0, 2.0);
            ASSERT_TRUE(image);
            keepForReview(*image, "compose-sheet");
        }
    }
    ui::Screen::main().setBounds(screen);
}
