// A grouped table in editing mode as drawn: red delete and green insert
// controls at the left, grey reorder lines at the right, a red confirmation
// button with its white title; and loading rows with the grey activity
// indicator as accessory. Each scene is also written out for review.
#include "ManualClockFixture.h"

#include "platform/render/Compositor.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"
#include "tests/platform/render/RenderTestSupport.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

using namespace render_test;
using namespace ui;

namespace {

constexpr double kScale = 2;

// An application editor's shape: enabled rows that delete, disabled rows that insert, all movable.
struct Editor : TableViewDataSource, TableViewDelegate {
    std::vector<std::vector<std::string>> rows{{"Mail", "Music", "Photos"}, {"Calendar", "Clock"}};
    bool loading = false;

    std::int64_t numberOfSectionsInTableView(TableView&) override { return 2; }
    std::int64_t numberOfRowsInSection(TableView&, std::int64_t s) override {
        return loading ? 1 : std::int64_t(rows[std::size_t(s)].size());
    }
    std::string titleForHeaderInSection(TableView&, std::int64_t s) override {
        return s == 0 ? "Enabled Applications - 3" : "Disabled Applications";
    }
    TableViewCell::Ptr cellForRowAtIndexPath(TableView&, const IndexPath& p) override {
        auto cell = TableViewCell::make();
        if (loading) {
            auto spinner = ActivityIndicatorView::make(ActivityIndicatorStyle::gray);
            spinner->setFrame({0, 0, 24, 24});
            spinner->startAnimating();
            cell->setAccessoryView(spinner);
            cell->textLabel().setText(p.section == 0 ? "Loading Enabled Applications..." : "Loading Disabled Applications...");
            return cell;
        }
        cell->textLabel().setText(rows[std::size_t(p.section)][std::size_t(p.row)]);
        cell->imageView().setImage(icon(p));
        cell->setShowsReorderControl(true);
        return cell;
    }
    bool canMoveRowAtIndexPath(TableView&, const IndexPath&) override { return true; }
    TableViewCellEditingStyle editingStyleForRowAtIndexPath(TableView&, const IndexPath& p) override {
        return p.section == 0 ? TableViewCellEditingStyle::remove : TableViewCellEditingStyle::insert;
    }
    std::string titleForDeleteConfirmationButtonForRowAtIndexPath(TableView&, const IndexPath&) override { return "Disable"; }
    bool shouldIndentWhileEditingRowAtIndexPath(TableView&, const IndexPath&) override { return false; }

    // A rounded square of its own colour per row.
    static Image::Ptr icon(const IndexPath& p) {
        const double hue = double(p.section * 3 + p.row) / 5;
        return Image::draw({29, 29}, kScale, [&](cairo_t* cr) {
            cairo_new_sub_path(cr);
            const double r = 6.5, s = 29;
            cairo_arc(cr, s - r, r, r, -M_PI / 2, 0);
            cairo_arc(cr, s - r, s - r, r, 0, M_PI / 2);
            cairo_arc(cr, r, s - r, r, M_PI / 2, M_PI);
            cairo_arc(cr, r, r, r, M_PI, 3 * M_PI / 2);
            cairo_close_path(cr);
            cairo_set_source_rgb(cr, 0.3 + 0.6 * hue, 0.5, 0.9 - 0.6 * hue);
            cairo_fill(cr);
        });
    }
};

std::uint32_t at(const Image& image, Point p) { return image.pixel(int(p.x * kScale), int(p.y * kScale)); }

::testing::AssertionResult near(std::uint32_t argb, const Color& c, int tolerance = 14) {
    auto close = [&](std::uint32_t channel, double v) { return std::abs(int(channel) - int(std::lround(v * 255))) <= tolerance; };
    if (close(redOf(argb), c.r) && close(greenOf(argb), c.g) && close(blueOf(argb), c.b))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel " << std::hex << argb;
}

Point centreOf(const Rect& r) { return {r.midX(), r.midY()}; }

class ui_TableEditingRender : public ManualClockTest {
protected:
    void SetUp() override {
        ManualClockTest::SetUp();
        window->addSubview(table);
        table->setDataSource(&editor);
        table->setDelegate(&editor);
    }
    void TearDown() override {
        table->setDataSource(nullptr);
        table->setDelegate(nullptr);
        ManualClockTest::TearDown();
    }
    // Once every animation has ended.
    Image::Ptr render(const std::string& name) {
        advance(1);
        window->layoutIfNeeded();
        auto image = render::renderToImage(*window, now(), kScale);
        if (image) keepForReview(*image, name);
        return image;
    }
    RowEditingInfo info(const IndexPath& p) { return table->editingInfoForRowAtIndexPath(p).value_or(RowEditingInfo{}); }

    Window::Ptr window = Window::make({0, 0, 320, 400});
    TableView::Ptr table = TableView::make({0, 0, 320, 400});
    Editor editor;
};

const Color kRed{1, 59.0 / 255, 48.0 / 255, 1};
const Color kGreen{76.0 / 255, 217.0 / 255, 100.0 / 255, 1};

}  // namespace

TEST_F(ui_TableEditingRender, ControlsAndAConfirmationButton) {
    table->setEditing(true, false);
    window->layoutIfNeeded();
    // A tap on the second row's delete control shows its confirmation.
    const Point control = centreOf(*info({0, 1}).editingControl);
    window->sendTouch(TouchPhase::Began, control, now());
    window->sendTouch(TouchPhase::Ended, control, now() + 0.05);
    auto image = render("table-editing");
    ASSERT_TRUE(image);

    const Rect del = *info({0, 0}).editingControl, ins = *info({1, 0}).editingControl;
    // The circles: red and green beside their white bars.
    EXPECT_TRUE(near(at(*image, {del.minX() + 24 - 8, del.midY()}), kRed));
    EXPECT_TRUE(near(at(*image, {del.minX() + 24, del.midY()}), Color::white()));
    EXPECT_TRUE(near(at(*image, {del.minX() + 24, del.midY() - 4}), kRed));  // a bar, not a cross
    EXPECT_TRUE(near(at(*image, {ins.minX() + 24 - 8, ins.midY()}), kGreen));
    EXPECT_TRUE(near(at(*image, {ins.minX() + 24, ins.midY() - 4}), Color::white()));  // a cross
    // Three grey lines in the reorder control, white between them.
    const Rect handle = *info({0, 0}).reorderControl;
    const double lineX = handle.maxX() - TableViewCell::margin - 9;
    int greyLines = 0;
    for (double y = handle.midY() - 8; y <= handle.midY() + 8; y += 0.5) {
        const std::uint32_t px = at(*image, {lineX, y});
        const bool grey = redOf(px) < 200 && std::abs(int(redOf(px)) - int(blueOf(px))) < 12;
        const bool wasGrey = redOf(at(*image, {lineX, y - 0.5})) < 200;
        greyLines += grey && !wasGrey;
    }
    EXPECT_EQ(greyLines, 3);
    // The confirmation: red with a white title, where the reorder control was.
    const RowEditingInfo confirming = info({0, 1});
    ASSERT_TRUE(confirming.deleteConfirmationButton);
    EXPECT_FALSE(confirming.reorderControl);
    const Rect button = *confirming.deleteConfirmationButton;
    EXPECT_TRUE(near(at(*image, {button.minX() + 3, button.minY() + 3}), kRed));
    const int whiteInButton = countPixels(*image, [&](int x, int y, std::uint32_t px) {
        return button.contains({x / kScale, y / kScale}) && redOf(px) > 240 && greenOf(px) > 240 && blueOf(px) > 240;
    });
    EXPECT_GT(whiteInButton, 40);  // the title's strokes
    // The row's delete control stands upright while it asks: white above the centre now.
    const Rect turned = *confirming.editingControl;
    EXPECT_TRUE(near(at(*image, {turned.minX() + 24, turned.midY() - 4}), Color::white()));
    EXPECT_TRUE(near(at(*image, {turned.minX() + 24 - 4, turned.midY()}), kRed));
}

TEST_F(ui_TableEditingRender, LoadingRowsSpinAGreyIndicatorAtTheRight) {
    editor.loading = true;
    table->reloadData();
    auto image = render("table-loading");
    ASSERT_TRUE(image);
    const View* spinner = table->cellForRowAtIndexPath({0, 0})->shownAccessory();
    ASSERT_TRUE(spinner);
    const Rect r = spinner->convertRectToView(spinner->bounds(), nullptr);
    EXPECT_EQ(r.size, (Size{24, 24}));
    EXPECT_EQ(r.maxX(), 320 - TableViewCell::margin);
    // Grey spokes: some pixels clearly darker than the white row, none coloured.
    const int grey = countPixels(*image, [&](int x, int y, std::uint32_t px) {
        return r.contains({x / kScale, y / kScale}) && redOf(px) < 170 && std::abs(int(redOf(px)) - int(blueOf(px))) < 8;
    });
    EXPECT_GT(grey, 20);
}

TEST_F(ui_TableEditingRender, ADraggedRowFloatsWithAShadowOverTheRoomMadeForIt) {
    table->setEditing(true, false);
    window->layoutIfNeeded();
    const Rect handle = *info({0, 0}).reorderControl;
    const Point start = centreOf(handle);
    window->sendTouch(TouchPhase::Began, start, now());
    for (int i = 1; i <= 6; ++i) window->sendTouch(TouchPhase::Moved, {start.x, start.y + 10.0 * i}, now());
    auto image = render("table-dragging");
    window->sendTouch(TouchPhase::Ended, {start.x, start.y + 60}, now());
    ASSERT_TRUE(image);
    // "Music" moved up into the first place; the dragged row hangs 60 points lower.
    const Rect first = table->convertRectToView(table->rectForRowAtIndexPath({0, 0}), nullptr);
    const double draggedTop = first.minY() + 60;
    // Its shadow darkens the row beneath just above its top edge.
    const std::uint32_t shaded = at(*image, {160, draggedTop - 1.5});
    EXPECT_LT(redOf(shaded), 245);
    EXPECT_TRUE(near(at(*image, {160, draggedTop + 5}), Color::white()));
}
