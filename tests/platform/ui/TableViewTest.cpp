// The table: what it asks its data source and delegate, where rows,
// headers and footers go, cell reuse, selection, row insertion and removal,
// scrolling by drag, and touches on controls inside rows.
#include "ManualClockFixture.h"

#include "platform/ui/Button.h"
#include "platform/ui/Stepper.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using namespace ui;

namespace {

// Rows per section, heights per row (44 when absent) and texts, all
// changeable by the test; every question asked is recorded.
struct Model : TableViewDataSource, TableViewDelegate {
    // One entry per section, so its size is the section count. Titles are looked up by section
    // without a bounds check, so headers and footers need at least as many entries as this has. A
    // longer list does no harm: a test that shrinks to one section may leave the second title in
    // place.
    std::vector<std::int64_t> rows{3, 2};
    std::map<IndexPath, double> heights;
    std::map<std::int64_t, double> headerHeights;
    std::map<std::int64_t, View::Ptr> headerViews;
    std::vector<std::string> headers{"First", ""}, footers{"", "A footer"};
    std::vector<IndexPath> asked, selected;
    // Counts cells built from scratch, not cells handed out, so a test can tell reuse from
    // creation.
    int made = 0;

    std::int64_t numberOfSectionsInTableView(TableView&) override { return std::int64_t(rows.size()); }
    std::int64_t numberOfRowsInSection(TableView&, std::int64_t s) override { return rows[std::size_t(s)]; }
    // Every question is recorded before anything else, whether or not a cell can be reused. A new
    // cell is built only when the table has none to give back under the same identifier.
    TableViewCell::Ptr cellForRowAtIndexPath(TableView& t, const IndexPath& p) override {
        asked.push_back(p);
        auto cell = t.dequeueReusableCellWithIdentifier("cell");
        if (!cell) {
            ++made;
            cell = TableViewCell::make(TableViewCellStyle::defaultStyle, "cell");
        }
        // Set on reused cells too, since they still carry the text of the row they showed before.
        cell->textLabel().setText(std::to_string(p.section) + ":" + std::to_string(p.row));
        return cell;
    }
    std::string titleForHeaderInSection(TableView&, std::int64_t s) override { return headers[std::size_t(s)]; }
    std::string titleForFooterInSection(TableView&, std::int64_t s) override { return footers[std::size_t(s)]; }
    double heightForRowAtIndexPath(TableView& t, const IndexPath& p) override {
        auto it = heights.find(p);
        // Falls back to the base class's answer, so the tests also exercise the delegate's default
        // height.
        return it == heights.end() ? TableViewDelegate::heightForRowAtIndexPath(t, p) : it->second;
    }
    double heightForHeaderInSection(TableView&, std::int64_t s) override {
        auto it = headerHeights.find(s);
        return it == headerHeights.end() ? TableViewAutomaticDimension : it->second;
    }
    View::Ptr viewForHeaderInSection(TableView&, std::int64_t s) override {
        auto it = headerViews.find(s);
        return it == headerViews.end() ? nullptr : it->second;
    }
    TextAlignment alignmentForFooterInSection(TableView&, std::int64_t) override { return TextAlignment::center; }
    void didSelectRowAtIndexPath(TableView&, const IndexPath& p) override { selected.push_back(p); }
};

// The members are destroyed in reverse order, the model before the table. The table holds plain
// pointers to the model, so TearDown detaches them while both are still alive.
class ui_TableView : public ManualClockTest {
protected:
    void SetUp() override {
        ManualClockTest::SetUp();
        window->addSubview(table);
        table->setDataSource(&model);
        table->setDelegate(&model);
        // Lays the table out at once, so cells, headers and footers exist before the first line of
        // each test.
        table->layoutIfNeeded();
    }
    void TearDown() override {
        // Null when a test has dropped the table itself; such a test must clear both pointers on
        // its own first.
        if (table) {
            table->setDataSource(nullptr);
            table->setDelegate(nullptr);
        }
        ManualClockTest::TearDown();
    }
    // A quick tap at a point of the window.
    void tap(Point p) {
        // Only the time stamps differ: the clock itself does not move, so an animation started by
        // the tap still begins at now().
        window->sendTouch(TouchPhase::Began, p, now());
        window->sendTouch(TouchPhase::Ended, p, now() + 0.05);
    }
    // Moves the finger in four equal steps, then lifts it where the last step ended; a dy of -100
    // passes through -25, -50 and -75. The closing layout brings in the rows that scrolled into
    // view, so tests can query them straight away.
    void drag(Point from, double dy) {
        window->sendTouch(TouchPhase::Began, from, now());
        for (int i = 1; i <= 4; ++i) window->sendTouch(TouchPhase::Moved, {from.x, from.y + dy * i / 4}, now() + 0.01 * i);
        window->sendTouch(TouchPhase::Ended, {from.x, from.y + dy}, now() + 0.05);
        table->layoutIfNeeded();
    }
    // Where a row shows in the window.
    Point centreOf(const IndexPath& p) {
        // The row's rectangle is in content coordinates; converting to a null view gives window
        // coordinates, which touches need. The result depends on the current scroll offset, so it
        // must be computed again after scrolling.
        const Rect r = table->rectForRowAtIndexPath(p);
        return table->convertPointToView({r.midX(), r.midY()}, nullptr);
    }

    Window::Ptr window = Window::make({0, 0, 320, 568});
    TableView::Ptr table = TableView::make({0, 0, 320, 568});
    Model model;
};

}  // namespace

TEST_F(ui_TableView, LaysOutSectionsFromHeadersRowsAndFooters) {
    // Section 0: 35 + 20.5 for its title; section 1: 17.5 without one.
    EXPECT_EQ(table->rectForHeaderInSection(0), (Rect{0, 0, 320, 55.5}));
    // Each rectangle starts where the one before ends: rows at 55.5, 99.5 and 143.5, the footer at
    // 143.5 + 44 = 187.5, the next header at 187.5 + 17.5 = 205 and its first row at 222.5.
    EXPECT_EQ(table->rectForRowAtIndexPath({0, 0}), (Rect{0, 55.5, 320, 44}));
    EXPECT_EQ(table->rectForRowAtIndexPath({0, 2}), (Rect{0, 143.5, 320, 44}));
    EXPECT_EQ(table->rectForFooterInSection(0), (Rect{0, 187.5, 320, 17.5}));
    EXPECT_EQ(table->rectForHeaderInSection(1), (Rect{0, 205, 320, 17.5}));
    EXPECT_EQ(table->rectForRowAtIndexPath({1, 0}).minY(), 222.5);
    // Out of range: nothing.
    EXPECT_EQ(table->rectForRowAtIndexPath({0, 3}), Rect{});
    EXPECT_EQ(table->rectForRowAtIndexPath({2, 0}), Rect{});
    // A y of 20 falls in the header, which belongs to no row; 100 falls in row 1, which spans 99.5
    // to 143.5.
    EXPECT_FALSE(table->indexPathForRowAtPoint({10, 20}));
    EXPECT_EQ(table->indexPathForRowAtPoint({10, 100}), (IndexPath{0, 1}));
    // The texts are shown: the header upper-cased above its rows, the footer below, centred.
    auto* header = dynamic_cast<Label*>(table->headerViewForSection(0));
    ASSERT_TRUE(header);
    EXPECT_EQ(header->text(), "FIRST");
    EXPECT_LE(header->frame().maxY(), 55.5);
    // An empty title still takes up its 17.5 points, but no view is made for it.
    EXPECT_FALSE(table->headerViewForSection(1));
    auto* footer = dynamic_cast<Label*>(table->footerViewForSection(1));
    ASSERT_TRUE(footer);
    EXPECT_EQ(footer->textAlignment(), TextAlignment::center);
    EXPECT_GE(footer->frame().minY(), table->rectForFooterInSection(1).minY());
}

TEST_F(ui_TableView, PerRowHeightsAndACustomHeaderMoveEverythingAfterThem) {
    auto custom = View::make({0, 0, 100, 30});
    model.headerViews[0] = custom;
    // The delegate's height wins over the view's own 30 points, and the view is stretched to the
    // table's width, hence the frame of 320 by 90 below.
    model.headerHeights[0] = 90;
    model.heights[{0, 1}] = 70;
    // A height of zero is a real answer and must not be taken for "use the default".
    model.heights[{1, 0}] = 0;
    table->reloadData();
    table->layoutIfNeeded();
    EXPECT_EQ(table->rectForRowAtIndexPath({0, 0}), (Rect{0, 90, 320, 44}));
    EXPECT_EQ(table->rectForRowAtIndexPath({0, 1}), (Rect{0, 134, 320, 70}));
    EXPECT_EQ(table->rectForRowAtIndexPath({0, 2}).minY(), 204);
    EXPECT_EQ(table->rectForRowAtIndexPath({1, 0}).height(), 0);
    EXPECT_EQ(table->headerViewForSection(0), custom.get());
    EXPECT_EQ(custom->frame(), (Rect{0, 0, 320, 90}));
    EXPECT_EQ(custom->superview(), table.get());
}

TEST_F(ui_TableView, MakesCellsOnlyForRowsInViewAndReusesThem) {
    model.rows = {40};
    model.headers = {""};
    model.footers = {""};
    table->reloadData();
    // Cleared after the reload, so the count below covers what the table asks when its visible
    // rows are worked out: 13 questions, one for each row.
    model.asked.clear();
    auto visible = table->indexPathsForVisibleRows();
    // 568 points show rows 0..12 below the 35-point header.
    ASSERT_EQ(visible.size(), 13u);
    EXPECT_EQ(visible.back(), (IndexPath{0, 12}));
    EXPECT_EQ(model.asked.size(), 13u);
    EXPECT_FALSE(table->cellForRowAtIndexPath({0, 20}));
    const int madeBefore = model.made;
    // The view now covers 431 to 999. Row 8 ends at 35 + 9 * 44 = 431, exactly on the top edge,
    // and row 21 starts at 959. Rows 0 to 8 leave and 13 to 21 arrive, nine each, so the leaving
    // cells can serve all the new rows.
    table->setContentOffset({0, 431});  // rows 9 to 21 in view: as many as before
    table->layoutIfNeeded();
    EXPECT_EQ(model.made, madeBefore);  // rows scrolled in take the cells scrolled out
    ASSERT_TRUE(table->cellForRowAtIndexPath({0, 20}));
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 20})->textLabel().text(), "0:20");
    EXPECT_FALSE(table->cellForRowAtIndexPath({0, 0}));
}

TEST_F(ui_TableView, ATapSelectsTheRowAndAnimatedDeselectionFadesTheHighlight) {
    tap(centreOf({0, 1}));
    ASSERT_EQ(model.selected, (std::vector<IndexPath>{{0, 1}}));
    EXPECT_EQ(table->indexPathForSelectedRow(), (IndexPath{0, 1}));
    TableViewCell* cell = table->cellForRowAtIndexPath({0, 1});
    ASSERT_TRUE(cell);
    EXPECT_TRUE(cell->isSelected());
    EXPECT_EQ(cell->selectedBackgroundView().alpha(), 1.0f);

    // The selection state changes at once; only the highlight's layer takes time to follow.
    table->deselectRowAtIndexPath({0, 1}, true);
    EXPECT_FALSE(table->indexPathForSelectedRow());
    EXPECT_FALSE(cell->isSelected());
    const Layer& highlight = cell->selectedBackgroundView().layer();
    // Asks the layer how it will look at a later moment without moving the clock. The wide bounds
    // prove that a fade is under way without fixing its curve.
    const float halfway = highlight.presentationOpacity(now() + 0.15);
    EXPECT_GT(halfway, 0.1f);
    EXPECT_LT(halfway, 0.9f);
    advance(0.31);
    EXPECT_EQ(highlight.presentationOpacity(now()), 0.0f);
    // Tapping the header area selects nothing.
    tap({100, 20});
    EXPECT_EQ(model.selected.size(), 1u);
}

TEST_F(ui_TableView, DraggingScrollsWithinTheInsetContent) {
    model.rows = {30};
    table->setContentInset({64, 0, 0, 0});
    // With a top inset of 64 the resting position is -64, not 0.
    table->setContentOffset({0, -64});
    table->reloadData();
    table->layoutIfNeeded();
    const double contentHeight = table->contentSize().height;
    // The inset is not part of the content size: 35 + 20.5 + 1320 + 17.5 = 1393.
    EXPECT_EQ(contentHeight, 35 + 20.5 + 30 * 44 + 17.5);
    drag({160, 400}, -100);  // finger up: content up
    // The offset follows the finger's whole travel, including the first step that made it a drag:
    // -64 + 100 = 36.
    EXPECT_DOUBLE_EQ(table->contentOffset().y, -64 + 100);
    // Three drags of 450 from 36 would reach 1386, well past the last offset of 1393 - 568 = 825,
    // so the limit is surely hit.
    drag({160, 500}, -450);
    drag({160, 500}, -450);
    drag({160, 500}, -450);
    EXPECT_DOUBLE_EQ(table->contentOffset().y, contentHeight - 568);  // clamped at the end
    // From 825, two pulls of 440 reach -55 and the third meets the limit; the fourth shows that it
    // holds.
    drag({160, 100}, 440);
    drag({160, 100}, 440);
    drag({160, 100}, 440);
    drag({160, 100}, 440);
    EXPECT_DOUBLE_EQ(table->contentOffset().y, -64);  // clamped at the inset top
    // A drag selects nothing.
    EXPECT_TRUE(model.selected.empty());
}

TEST_F(ui_TableView, ShortContentDoesNotScroll) {
    // The default five rows are shorter than the 568-point view, so the scroll range shrinks to
    // its start and the offset must stay exactly 0.
    drag({160, 300}, -200);
    EXPECT_EQ(table->contentOffset().y, 0);
}

TEST_F(ui_TableView, InsertedAndRemovedRowsAnimateToTheirEndState) {
    // Cells are remembered by address, so the checks below can tell a cell that moved from one
    // that was replaced.
    TableViewCell* moved = table->cellForRowAtIndexPath({0, 2});
    TableViewCell* removed = table->cellForRowAtIndexPath({0, 0});
    ASSERT_TRUE(moved && removed);
    const Rect oldFrame = moved->frame();
    View* footer = table->footerViewForSection(1);
    const double footerTop = footer->frame().minY();
    // Remove row 0, then insert two rows at the end of section 0.
    model.rows[0] = 2;
    table->deleteRowsAtIndexPaths({{0, 0}}, true);
    // The footer below moves up with the rows.
    EXPECT_EQ(table->footerViewForSection(1), footer);
    // The frame holds the end state at once, while the presentation frame tells what is drawn at a
    // given time. Both are checked, as a jump without animation would pass the first check alone.
    EXPECT_EQ(footer->frame().minY(), footerTop - 44);
    EXPECT_EQ(footer->presentationFrame(now()).minY(), footerTop);
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 1}), moved);
    EXPECT_EQ(moved->frame().minY(), oldFrame.minY() - 44);
    EXPECT_EQ(moved->presentationFrame(now()).minY(), oldFrame.minY());  // starts where it was
    EXPECT_EQ(removed->superview(), table.get());                       // still fading out
    advance(0.31);
    EXPECT_EQ(removed->superview(), nullptr);
    EXPECT_EQ(moved->presentationFrame(now()).minY(), oldFrame.minY() - 44);
    EXPECT_EQ(table->rectForHeaderInSection(1).minY(), 205 - 44);

    model.rows[0] = 4;
    // These paths are positions after the insertion: with four rows in the section, the new ones
    // are 2 and 3.
    table->insertRowsAtIndexPaths({{0, 2}, {0, 3}}, true);
    TableViewCell* added = table->cellForRowAtIndexPath({0, 3});
    ASSERT_TRUE(added);
    EXPECT_EQ(added->frame(), table->rectForRowAtIndexPath({0, 3}));
    // A new row fades in where it belongs: its frame is final from the start and only its opacity
    // changes.
    EXPECT_LT(added->layer().presentationOpacity(now()), 0.01f);
    advance(0.31);
    EXPECT_EQ(added->layer().presentationOpacity(now()), 1.0f);
    EXPECT_EQ(table->numberOfRowsInSection(0), 4);
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 1}), moved);  // rows before the insertion stay
    // Four rows now stand in section 0: 55.5 + 4 * 44 + 17.5 = 249, which is one row more than the
    // original 205.
    EXPECT_EQ(table->rectForHeaderInSection(1).minY(), 205 + 44);
}

TEST_F(ui_TableView, SelectionFollowsItsRowAcrossChanges) {
    // Row 2 becomes row 1 when row 0 goes, and the selection moves with it; removing the selected
    // row itself then leaves no selection. Nothing is animated, so the clock need not advance.
    table->selectRowAtIndexPath({0, 2}, false);
    model.rows[0] = 2;
    table->deleteRowsAtIndexPaths({{0, 0}}, false);
    EXPECT_EQ(table->indexPathForSelectedRow(), (IndexPath{0, 1}));
    model.rows[0] = 1;
    table->deleteRowsAtIndexPaths({{0, 1}}, false);
    EXPECT_FALSE(table->indexPathForSelectedRow());
}

TEST_F(ui_TableView, ReloadingOneRowAsksForThatRowOnly) {
    TableViewCell* before = table->cellForRowAtIndexPath({0, 1});
    model.asked.clear();
    table->reloadRowsAtIndexPaths({{0, 1}}, true);
    EXPECT_EQ(model.asked, (std::vector<IndexPath>{{0, 1}}));
    TableViewCell* after = table->cellForRowAtIndexPath({0, 1});
    ASSERT_TRUE(after);
    EXPECT_EQ(after->frame(), table->rectForRowAtIndexPath({0, 1}));
    EXPECT_TRUE(after->layer().transitionProgress(now() + 0.1));  // cross-fading
    // Either outcome is allowed: the same cell is used again, or the old one has left the table.
    EXPECT_TRUE(before == after || before->superview() == nullptr);
    model.asked.clear();
    model.rows = {1};
    // Titles shrink along with the rows. After a full reload the one remaining row must be asked
    // for exactly once, even though a layout follows.
    model.headers = {"Only"};
    model.footers = {""};
    table->reloadData();
    table->layoutIfNeeded();
    EXPECT_EQ(model.asked, (std::vector<IndexPath>{{0, 0}}));
    EXPECT_EQ(table->numberOfSections(), 1);
}

TEST_F(ui_TableView, ATapOnASwitchInARowFlipsItWithoutSelectingTheRow) {
    auto sw = Switch::make();
    table->cellForRowAtIndexPath({0, 0})->setAccessoryView(sw);
    // The switch has no place in the window until the cell is laid out, so the layout must come
    // before its point is converted.
    table->layoutIfNeeded();
    int changes = 0;
    sw->addTarget(ControlEvent::ValueChanged, [&](Control&) { ++changes; });
    tap(sw->convertPointToView({25, 15}, nullptr));
    EXPECT_TRUE(sw->isOn());
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(model.selected.empty());
    // A disabled switch lets the row take the tap.
    sw->setEnabled(false);
    // The same point as before, but a disabled control is passed over, so the touch goes to the
    // row: the switch stays on and the row is selected.
    tap(sw->convertPointToView({25, 15}, nullptr));
    EXPECT_TRUE(sw->isOn());
    EXPECT_EQ(model.selected, (std::vector<IndexPath>{{0, 0}}));
}

TEST_F(ui_TableView, CellsPlaceTheirImageTitleAndAccessory) {
    auto cell = TableViewCell::make(TableViewCellStyle::value1, "");
    cell->setFrame({0, 0, 320, 44});
    // At a scale of 2, 58 pixels make 29 points. The image is centred in the 44-point cell, (44 -
    // 29) / 2 = 7.5, and the title starts one margin after it, at 59.
    cell->imageView().setImage(Image::make(58, 58, 2.0));
    cell->textLabel().setText("Title");
    cell->detailTextLabel().setText("Value");
    cell->setAccessoryType(TableViewCellAccessoryType::disclosureIndicator);
    cell->layoutIfNeeded();
    const View* mark = cell->shownAccessory();
    ASSERT_TRUE(mark);
    EXPECT_EQ(mark->frame().maxX(), 320 - TableViewCell::margin);
    EXPECT_EQ(cell->imageView().frame(), (Rect{15, 7.5, 29, 29}));
    EXPECT_EQ(cell->textLabel().frame().minX(), 15 + 29 + 15);
    // Text widths depend on the font, so only the order is checked: the title ends before the
    // value, and the value stays inside the content view.
    EXPECT_LE(cell->detailTextLabel().frame().maxX(), cell->contentView().frame().maxX());
    EXPECT_LE(cell->textLabel().frame().maxX(), cell->detailTextLabel().frame().minX());
    // A custom accessory takes the mark's place.
    auto custom = View::make({0, 0, 51, 31});
    cell->setAccessoryView(custom);
    cell->layoutIfNeeded();
    EXPECT_EQ(cell->shownAccessory(), custom.get());
    // A custom view keeps its own size: its left edge is 320 - 15 - 51 = 254, its top (44 - 31) /
    // 2 = 6.5, and the content view ends where it begins.
    EXPECT_EQ(custom->frame(), (Rect{320 - 15 - 51, 6.5, 51, 31}));
    EXPECT_EQ(cell->contentView().frame().maxX(), custom->frame().minX());
}

TEST_F(ui_TableView, ANarrowerTableWrapsItsFootersOntoMoreLines) {
    model.footers = {"", "A footer text long enough to wrap onto more lines when the table is narrow"};
    table->reloadData();
    const double wide = table->rectForFooterInSection(1).height();
    table->setFrame({0, 0, 160, 568});
    // Asked before any layout: a change of width alone must make the table measure its footers
    // again. Only the label's own frame waits for the layout that follows.
    EXPECT_GT(table->rectForFooterInSection(1).height(), wide);
    table->layoutIfNeeded();
    EXPECT_EQ(table->footerViewForSection(1)->frame().width(), 160 - 30);
}

TEST_F(ui_TableView, ADragStartingOnAButtonScrollsAndLeavesTheButtonAlone) {
    // Enough rows to make the table scrollable; with the default five, the drag would have nowhere
    // to go.
    model.rows = {30};
    table->reloadData();
    auto button = Button::make(ButtonType::system, {0, 0, 80, 30});
    button->setTitle("Export");
    table->cellForRowAtIndexPath({0, 0})->setAccessoryView(button);
    table->layoutIfNeeded();
    int presses = 0, cancels = 0;
    button->addTarget(ControlEvent::TouchUpInside, [&](Control&) { ++presses; });
    button->addTarget(ControlEvent::TouchCancel, [&](Control&) { ++cancels; });
    const Point start = button->convertPointToView({40, 15}, nullptr);
    window->sendTouch(TouchPhase::Began, start, now());
    EXPECT_TRUE(button->isHighlighted());
    EXPECT_EQ(button->titleLabel().alpha(), 0.2f);
    // One move of 40 points is enough to turn the touch into a scroll. The button is then told
    // that its touch was cancelled, so it loses its pressed look while the finger is still down
    // and the later lift does not count as a press.
    window->sendTouch(TouchPhase::Moved, {start.x, start.y - 40}, now() + 0.05);
    EXPECT_FALSE(button->isHighlighted());
    EXPECT_EQ(button->titleLabel().alpha(), 1.0f);
    window->sendTouch(TouchPhase::Ended, {start.x, start.y - 40}, now() + 0.1);
    EXPECT_EQ(presses, 0);
    EXPECT_EQ(cancels, 1);
    EXPECT_GT(table->contentOffset().y, 0);
    EXPECT_TRUE(model.selected.empty());
}

TEST_F(ui_TableView, AStepperHeldWhenAScrollTakesTheTouchStopsRepeating) {
    model.rows = {30};
    table->reloadData();
    auto stepper = Stepper::make({0, 0, 94, 29});
    table->cellForRowAtIndexPath({0, 0})->setAccessoryView(stepper);
    table->layoutIfNeeded();
    // The stepper is 94 wide, so x = 70 lies in its right half, the one that counts up. The value
    // rises as soon as the finger lands.
    const Point plus = stepper->convertPointToView({70, 15}, nullptr);
    window->sendTouch(TouchPhase::Began, plus, now());
    EXPECT_EQ(stepper->value(), 1);
    window->sendTouch(TouchPhase::Moved, {plus.x, plus.y - 40}, now());
    // The finger is still down here, so only the scroll's cancelling of the touch can have stopped
    // the repeats.
    advance(2);  // long past the repeat delay
    window->sendTouch(TouchPhase::Ended, {plus.x, plus.y - 40}, now());
    EXPECT_EQ(stepper->value(), 1);
}

TEST_F(ui_TableView, ARemovalStillFadingWhenTheTableGoesAwayEndsQuietly) {
    // Held weakly, so that the test itself does not keep the cell alive and can see when the last
    // owner lets go.
    std::weak_ptr<TableViewCell> leaving = std::static_pointer_cast<TableViewCell>(table->cellForRowAtIndexPath({0, 0})->self());
    model.rows[0] = 2;
    table->deleteRowsAtIndexPaths({{0, 0}}, true);
    table->setDataSource(nullptr);
    table->setDelegate(nullptr);
    // The window owns the table as well as the fixture does, so both must let go. The check below
    // then proves that the running fade does not own it either.
    table->removeFromSuperview();
    std::weak_ptr<TableView> gone = table;
    table.reset();
    EXPECT_TRUE(gone.expired());
    advance(1);  // the fade's end finds no table
    EXPECT_TRUE(leaving.expired());
}

TEST_F(ui_TableView, AFingerRestingOnARowHighlightsItUntilItLiftsOrScrolls) {
    model.rows = {30};
    table->reloadData();
    TableViewCell* cell = table->cellForRowAtIndexPath({0, 1});
    const Point p = centreOf({0, 1});
    window->sendTouch(TouchPhase::Began, p, now());
    EXPECT_TRUE(cell->isHighlighted());
    EXPECT_EQ(cell->selectedBackgroundView().alpha(), 1.0f);
    // The highlight goes at once, without a fade, so the opacity can be checked with the clock
    // standing still.
    window->sendTouch(TouchPhase::Moved, {p.x, p.y - 40}, now());  // a scroll begins
    EXPECT_FALSE(cell->isHighlighted());
    EXPECT_EQ(cell->selectedBackgroundView().alpha(), 0.0f);
    window->sendTouch(TouchPhase::Ended, {p.x, p.y - 40}, now());

    // Worked out after the scroll, since the rows no longer sit where they did when p was taken.
    const Point q = centreOf({0, 2});
    window->sendTouch(TouchPhase::Began, q, now());
    window->sendTouch(TouchPhase::Ended, q, now() + 0.05);  // a tap: selected, no longer pressed
    TableViewCell* tapped = table->cellForRowAtIndexPath({0, 2});
    EXPECT_FALSE(tapped->isHighlighted());
    EXPECT_TRUE(tapped->isSelected());

    // A finger on a control inside a row leaves the row alone.
    auto sw = Switch::make();
    table->cellForRowAtIndexPath({0, 3})->setAccessoryView(sw);
    table->layoutIfNeeded();
    window->sendTouch(TouchPhase::Began, sw->convertPointToView({25, 15}, nullptr), now());
    EXPECT_FALSE(table->cellForRowAtIndexPath({0, 3})->isHighlighted());
    // Lifts the finger so that no touch is left in progress when the fixture is torn down.
    window->sendTouch(TouchPhase::Ended, sw->convertPointToView({25, 15}, nullptr), now() + 0.05);
}

TEST(ui_ScrollView, ScrollsARectIntoViewAsLittleAsItTakesWithinTheInsets) {
    struct Case {
        const char* what;
        double startY;
        Rect rect;
        double expectedY;
    };
    // At offset y the insets leave y + 10 to y + 80 in view, and offsets run from -10 to 1000 + 20
    // - 100 = 920. A rectangle ending at 540 thus needs 540 - 80 = 460; one ending at 1030 would
    // need 950 and is held to 920; one starting at -50 would need -60 and is held to -10.
    const Case cases[] = {
        {"already in view", 0, {0, 30, 10, 40}, 0},
        {"below: its bottom at the bottom edge", 0, {0, 500, 10, 40}, 440 + 20},
        {"above: its top under the top inset", 400, {0, 100, 10, 40}, 100 - 10},
        {"past the end: the last reachable offset", 0, {0, 990, 10, 40}, 1000 + 20 - 100},
        {"before the start: the first offset", 200, {0, -50, 10, 40}, -10},
    };
    for (const Case& c : cases) {
        // A fresh view for each case, so no offset carries over from the one before.
        ScrollView view(Rect{0, 0, 100, 100});
        view.setContentSize({100, 1000});
        view.setContentInset({10, 0, 20, 0});
        view.setContentOffset({0, c.startY});
        view.scrollRectToVisible(c.rect);
        EXPECT_DOUBLE_EQ(view.contentOffset().y, c.expectedY) << c.what;
    }
}
