// The table in editing mode, driven by touches on its controls as a user
// would: the controls each row shows, delete with its confirmation, insert,
// dragging rows under the delegate's move rule, indentation, selection while
// editing, and the animated switch into and out of editing.
#include "ManualClockFixture.h"

#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

using namespace ui;

namespace {

using Style = TableViewCellEditingStyle;

// Two sections of named rows that really move when told; every editing call
// is recorded. By default section 0 deletes, section 1 inserts, and every row
// moves anywhere.
struct Editors : TableViewDataSource, TableViewDelegate {
    // Indexed by section, then row. The table's questions about counts and texts are answered from
    // here, so a test that changes it directly has to reload the table afterwards.
    std::vector<std::vector<std::string>> rows{{"A", "B", "C"}, {"D", "E"}};
    std::vector<std::string> headers{"", ""}, footers{"", ""};
    // Exceptions to the default style of a section; a path without an entry gets the default.
    std::map<IndexPath, Style> styles;
    std::set<IndexPath> fixed;  // neither edited nor moved
    // Left empty, it accepts each proposed place as it is.
    std::function<IndexPath(const IndexPath& source, const IndexPath& proposed)> rule;
    std::string deleteTitle = "Delete";
    bool indent = true;
    bool reloadOnMove = false;
    bool applyCommits = false;  // as the application editors do: change the rows, then reload
    std::vector<std::pair<Style, IndexPath>> commits;
    // Proposals are recorded whenever the table asks during a drag, moves when it tells the data
    // source of a drop. A refused drag therefore fills the first list and leaves the second empty.
    std::vector<std::pair<IndexPath, IndexPath>> moves, proposals;
    std::vector<IndexPath> selected;

    std::int64_t numberOfSectionsInTableView(TableView&) override { return std::int64_t(rows.size()); }
    std::int64_t numberOfRowsInSection(TableView&, std::int64_t s) override { return std::int64_t(rows[std::size_t(s)].size()); }
    std::string titleForHeaderInSection(TableView&, std::int64_t s) override { return headers[std::size_t(s)]; }
    std::string titleForFooterInSection(TableView&, std::int64_t s) override { return footers[std::size_t(s)]; }
    TableViewCell::Ptr cellForRowAtIndexPath(TableView& t, const IndexPath& p) override {
        // A reused cell still carries its former row's content, so the text and both settings are
        // assigned on each call, whether the cell is new or not.
        auto cell = t.dequeueReusableCellWithIdentifier("row");
        if (!cell) cell = TableViewCell::make(TableViewCellStyle::defaultStyle, "row");
        cell->textLabel().setText(name(p));
        cell->setShowsReorderControl(true);
        cell->setAccessoryType(TableViewCellAccessoryType::disclosureIndicator);
        return cell;
    }
    bool canEditRowAtIndexPath(TableView&, const IndexPath& p) override { return !fixed.contains(p); }
    // True even for the fixed rows, so when such a row shows no reorder control, it is the refusal
    // to edit that took it away.
    bool canMoveRowAtIndexPath(TableView&, const IndexPath&) override { return true; }
    void commitEditingStyle(TableView& t, Style style, const IndexPath& p) override {
        commits.push_back({style, p});
        // Without applying, the model keeps its rows, so paths used before a commit still name the
        // same rows after it.
        if (!applyCommits) return;
        // Copied before the erase, which would destroy the string. The row then goes to the end of
        // the other section: removing {0, 0} from A B C / D E gives B C / D E A.
        const std::string row = name(p);
        rows[std::size_t(p.section)].erase(rows[std::size_t(p.section)].begin() + p.row);
        if (style == Style::insert) rows[0].push_back(row);
        else rows[1].push_back(row);
        t.reloadData();
    }
    void moveRowAtIndexPath(TableView& t, const IndexPath& from, const IndexPath& to) override {
        moves.push_back({from, to});
        const std::string moved = name(from);
        auto& source = rows[std::size_t(from.section)];
        // The erase has to come before the insert, because the target row is counted in the list
        // without the dragged row. Moving {0, 0} to {0, 2} in A B C leaves B C, and inserting at 2
        // gives B C A. Within one section, source and target are the same vector.
        source.erase(source.begin() + from.row);
        auto& target = rows[std::size_t(to.section)];
        target.insert(target.begin() + to.row, moved);
        // This reloads from inside the table's own callback, while the drop is still being
        // handled.
        if (reloadOnMove) t.reloadData();
    }
    Style editingStyleForRowAtIndexPath(TableView&, const IndexPath& p) override {
        if (auto it = styles.find(p); it != styles.end()) return it->second;
        return p.section == 0 ? Style::remove : Style::insert;
    }
    std::string titleForDeleteConfirmationButtonForRowAtIndexPath(TableView&, const IndexPath&) override { return deleteTitle; }
    bool shouldIndentWhileEditingRowAtIndexPath(TableView&, const IndexPath&) override { return indent; }
    IndexPath targetIndexPathForMoveFromRowAtIndexPath(TableView&, const IndexPath& source, const IndexPath& proposed) override {
        // Recorded before the rule is applied, so tests see what the table proposed and not what
        // the rule made of it.
        proposals.push_back({source, proposed});
        return rule ? rule(source, proposed) : proposed;
    }
    void didSelectRowAtIndexPath(TableView&, const IndexPath& p) override { selected.push_back(p); }

    std::string name(const IndexPath& p) const { return rows[std::size_t(p.section)][std::size_t(p.row)]; }
};

// The platform's own title when a table subclass gives one.
class DisablingTable : public TableView {
public:
    using TableView::TableView;
    std::string titleForDeleteConfirmationButton(const IndexPath&) override { return "Disable"; }
};

Point centreOf(const Rect& r) { return {r.midX(), r.midY()}; }

// Puts a table in a window with the model as both data source and delegate, already in editing
// mode. Touches go through the window, so hit testing takes part, and they are stamped with the
// manual clock. Time passes when a test advances it, which lets a test look at a drag or an
// animation halfway.
class ui_TableEditing : public ManualClockTest {
protected:
    void SetUp() override {
        ManualClockTest::SetUp();
        install(TableView::make({0, 0, 320, 568}));
    }
    void TearDown() override {
        uninstall();
        ManualClockTest::TearDown();
    }
    // The table shown in the window, editing the model.
    void install(TableView::Ptr t) {
        table = std::move(t);
        window->addSubview(table);
        table->setDataSource(&model);
        table->setDelegate(&model);
        // Editing starts without animation and is laid out at once, so the control rectangles that
        // tests tap on are final.
        table->setEditing(true, false);
        table->layoutIfNeeded();
    }
    void uninstall() {
        // The table was given plain pointers to the model. The model is declared after the table
        // and so is destroyed before it; clearing the pointers first keeps the table from reaching
        // a dead model.
        table->setDataSource(nullptr);
        table->setDelegate(nullptr);
        table->removeFromSuperview();
    }
    void tap(Point p) {
        window->sendTouch(TouchPhase::Began, p, now());
        // The lift is stamped 0.05 s later, but the clock itself stays where it is, so animations
        // begun by the tap have not progressed on return.
        window->sendTouch(TouchPhase::Ended, p, now() + 0.05);
        table->layoutIfNeeded();
    }
    RowEditingInfo info(const IndexPath& p) {
        auto found = table->editingInfoForRowAtIndexPath(p);
        // An absent row is reported as a failure here with its path, and the caller gets an empty
        // value.
        EXPECT_TRUE(found) << p.section << ":" << p.row;
        return found.value_or(RowEditingInfo{});
    }
    // Where a row shows in the window.
    Point rowCentre(const IndexPath& p) { return table->convertPointToView(centreOf(table->rectForRowAtIndexPath(p)), nullptr); }
    // Grabs a row's reorder control and moves the finger by dy in small
    // steps; `release` lifts it.
    void dragHandle(const IndexPath& p, double dy, bool release = true) {
        const auto handle = info(p).reorderControl;
        // A fatal assertion in a helper returns from the helper alone; the calling test goes on.
        ASSERT_TRUE(handle);
        const Point start = centreOf(*handle);
        window->sendTouch(TouchPhase::Began, start, now());
        const int steps = 10;
        // Each position is worked out from the start, so no rounding adds up and the last one is
        // exactly dy away; 44 points become ten moves of 4.4. The clock stands still throughout,
        // so scrolling or animation that depends on time waits for a later advance.
        for (int i = 1; i <= steps; ++i) window->sendTouch(TouchPhase::Moved, {start.x, start.y + dy * i / steps}, now());
        if (release) window->sendTouch(TouchPhase::Ended, {start.x, start.y + dy}, now());
    }
    // The finger's way from one row's centre to where another row is now.
    double between(const IndexPath& from, const IndexPath& to) { return rowCentre(to).y - rowCentre(from).y; }
    std::vector<std::string> shownTexts() {
        std::vector<std::string> texts;
        // Texts come from the cells on screen, not from the model, so a table that shows stale
        // rows is caught.
        for (const IndexPath& p : table->indexPathsForVisibleRows()) texts.push_back(table->cellForRowAtIndexPath(p)->textLabel().text());
        return texts;
    }

    Window::Ptr window = Window::make({0, 0, 320, 568});
    TableView::Ptr table;
    Editors model;
};

}  // namespace

TEST_F(ui_TableEditing, EachRowShowsTheControlsItsStyleAndMovabilityAskFor) {
    model.styles[{1, 1}] = Style::none;
    model.fixed = {{0, 2}};
    // The styles and the fixed row were changed behind the table's back, so it has to ask for them
    // again.
    table->reloadData();
    const RowEditingInfo del = info({0, 0}), ins = info({1, 0}), none = info({1, 1}), fixed = info({0, 2});
    EXPECT_EQ(del.editingStyle, Style::remove);
    EXPECT_EQ(ins.editingStyle, Style::insert);
    EXPECT_EQ(none.editingStyle, Style::none);
    EXPECT_FALSE(none.editingControl);
    // A row that may not be edited offers nothing at all.
    EXPECT_EQ(fixed.editingStyle, Style::none);
    // A row of style none may still be moved, as checked below for {1, 1}; a row that may not be
    // edited loses its reorder control as well.
    EXPECT_FALSE(fixed.showsReorderControl);
    EXPECT_FALSE(fixed.reorderControl);
    // The editing control at the left, the reorder control at the right, both within the row.
    const Rect row = table->convertRectToView(table->rectForRowAtIndexPath({0, 0}), nullptr);
    ASSERT_TRUE(del.editingControl && del.reorderControl);
    EXPECT_EQ(del.editingControl->minX(), row.minX());
    EXPECT_LT(del.editingControl->maxX(), row.midX());
    EXPECT_EQ(del.reorderControl->maxX(), row.maxX());
    EXPECT_GE(del.reorderControl->minY(), row.minY());
    EXPECT_LE(del.reorderControl->maxY(), row.maxY());
    EXPECT_TRUE(none.showsReorderControl && ins.showsReorderControl);
    EXPECT_FALSE(del.deleteConfirmationButton);
    // The accessory makes way while editing and comes back after.
    TableViewCell* cell = table->cellForRowAtIndexPath({0, 0});
    // The accessory is still known to the cell but is out of the view tree, which is why the test
    // looks at its superview and not for a null pointer.
    EXPECT_EQ(cell->shownAccessory()->superview(), nullptr);
    EXPECT_LE(cell->contentView().frame().maxX(), del.reorderControl->minX());
    table->setEditing(false, false);
    table->layoutIfNeeded();
    EXPECT_EQ(cell->shownAccessory()->superview(), cell);
    const RowEditingInfo off = info({0, 0});
    EXPECT_EQ(off.editingStyle, Style::none);
    EXPECT_FALSE(off.editingControl || off.reorderControl || off.showsReorderControl);
}

TEST_F(ui_TableEditing, ACellThatOffersNoReorderControlShowsNone) {
    TableViewCell* cell = table->cellForRowAtIndexPath({0, 1});
    // Changed on the live cell and followed by a layout. A reload would ask the model for the cell
    // again, and the model switches the control back on.
    cell->setShowsReorderControl(false);
    table->layoutIfNeeded();
    EXPECT_FALSE(info({0, 1}).reorderControl);
    EXPECT_TRUE(info({0, 1}).editingControl);
}

TEST_F(ui_TableEditing, DeleteAsksForConfirmationTitledByTheDelegateAndCommitsOnlyOnIt) {
    model.deleteTitle = "Disable";
    tap(centreOf(*info({0, 1}).editingControl));
    // The first tap opens the question and must not reach the data source.
    EXPECT_TRUE(model.commits.empty());
    RowEditingInfo shown = info({0, 1});
    ASSERT_TRUE(shown.deleteConfirmationButton);
    EXPECT_EQ(shown.deleteConfirmationTitle, "Disable");
    EXPECT_FALSE(shown.reorderControl);  // the button takes its place
    const Rect row = table->convertRectToView(table->rectForRowAtIndexPath({0, 1}), nullptr);
    EXPECT_EQ(shown.deleteConfirmationButton->maxX(), row.maxX());
    EXPECT_EQ(shown.deleteConfirmationButton->height(), row.height());
    EXPECT_FALSE(info({0, 0}).deleteConfirmationButton);

    tap(centreOf(*shown.deleteConfirmationButton));
    // Exactly one commit. The model records it without applying it, so {0, 1} is still the same
    // row when the next check asks for its confirmation.
    EXPECT_EQ(model.commits, (std::vector<std::pair<Style, IndexPath>>{{Style::remove, {0, 1}}}));
    EXPECT_FALSE(info({0, 1}).deleteConfirmationButton);
    EXPECT_TRUE(model.selected.empty());
}

TEST_F(ui_TableEditing, ATapBesideAConfirmationOrOnItsControlAgainPutsItAway) {
    // Selection is allowed so that the empty list below means something: the tap was spent on
    // putting the confirmation away, not refused because of editing mode.
    table->setAllowsSelectionDuringEditing(true);
    // Taken once and reused, since the rows rest in the same place at each later tap.
    const Point control = centreOf(*info({0, 0}).editingControl);
    tap(control);
    ASSERT_TRUE(info({0, 0}).deleteConfirmationButton);
    tap(rowCentre({1, 0}));  // elsewhere: only put away, nothing selected
    EXPECT_FALSE(info({0, 0}).deleteConfirmationButton);
    EXPECT_TRUE(model.selected.empty());
    tap(control);
    tap(control);
    EXPECT_FALSE(info({0, 0}).deleteConfirmationButton);
    // Another row's delete control puts the first one's away without confirming itself.
    tap(control);
    // This tap is used up by closing the first confirmation; opening one on {0, 2} would take
    // another tap.
    tap(centreOf(*info({0, 2}).editingControl));
    EXPECT_FALSE(info({0, 0}).deleteConfirmationButton);
    EXPECT_FALSE(info({0, 2}).deleteConfirmationButton);
    // So does a scroll by the user.
    tap(control);
    ASSERT_TRUE(info({0, 0}).deleteConfirmationButton);
    const Point from = rowCentre({1, 1});
    window->sendTouch(TouchPhase::Began, from, now());
    window->sendTouch(TouchPhase::Moved, {from.x, from.y - 30}, now());
    window->sendTouch(TouchPhase::Ended, {from.x, from.y - 30}, now());
    EXPECT_FALSE(info({0, 0}).deleteConfirmationButton);
    EXPECT_TRUE(model.commits.empty());
}

TEST_F(ui_TableEditing, AReloadPutsAConfirmationAwayAndRowsSelectAgain) {
    table->setAllowsSelectionDuringEditing(true);
    tap(centreOf(*info({0, 0}).editingControl));
    ASSERT_TRUE(info({0, 0}).deleteConfirmationButton);
    table->reloadData();
    EXPECT_FALSE(info({0, 0}).deleteConfirmationButton);
    // If the table still believed a confirmation was open, it would use up this tap and select
    // nothing.
    tap(rowCentre({1, 0}));
    EXPECT_EQ(model.selected, (std::vector<IndexPath>{{1, 0}}));
}

TEST_F(ui_TableEditing, ATableSubclassGivesItsOwnConfirmationTitle) {
    // The table from the setup has to go first, so that a single table lies under the touches and
    // is tied to the model.
    uninstall();
    install(std::make_shared<DisablingTable>(Rect{0, 0, 320, 568}));
    tap(centreOf(*info({0, 0}).editingControl));
    // The delegate still answers "Delete", so this also shows that the subclass's title wins over
    // the delegate's.
    EXPECT_EQ(info({0, 0}).deleteConfirmationTitle, "Disable");
}

TEST_F(ui_TableEditing, TheInsertControlCommitsAnInsertAtOnce) {
    tap(centreOf(*info({1, 1}).editingControl));
    EXPECT_EQ(model.commits, (std::vector<std::pair<Style, IndexPath>>{{Style::insert, {1, 1}}}));
    EXPECT_FALSE(info({1, 1}).deleteConfirmationButton);
}

TEST_F(ui_TableEditing, ADraggedRowFollowsTheFingerWhileTheOthersMakeRoom) {
    // The cells are kept by pointer to check later that the drop moves the existing views and does
    // not build new ones.
    TableViewCell* dragged = table->cellForRowAtIndexPath({0, 0});
    TableViewCell* second = table->cellForRowAtIndexPath({0, 1});
    const Rect firstPlace = table->rectForRowAtIndexPath({0, 0});
    const double dy = between({0, 0}, {0, 1});
    dragHandle({0, 0}, dy, false);
    EXPECT_EQ(table->indexPathForDraggedRow(), (IndexPath{0, 0}));
    // Checked before the clock moves: the dragged row keeps up with the finger directly, without
    // an animation.
    EXPECT_DOUBLE_EQ(dragged->frame().minY(), firstPlace.minY() + dy);
    advance(0.3);
    EXPECT_EQ(second->frame(), firstPlace);  // moved up into the freed place
    EXPECT_EQ(table->contentOffset().y, 0);  // the drag does not scroll
    EXPECT_TRUE(model.moves.empty());        // nothing moves before the release
    // During the drag, row rectangles still describe the undisturbed order, so this is the point
    // where the last move already was.
    window->sendTouch(TouchPhase::Ended, rowCentre({0, 1}), now());
    EXPECT_EQ(model.moves, (std::vector<std::pair<IndexPath, IndexPath>>{{{0, 0}, {0, 1}}}));
    EXPECT_FALSE(table->indexPathForDraggedRow());
    advance(0.3);
    // The same cell object now answers for the new path, although the model did not ask for a
    // reload.
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 1}), dragged);
    EXPECT_EQ(dragged->frame(), table->rectForRowAtIndexPath({0, 1}));
    EXPECT_EQ(shownTexts(), (std::vector<std::string>{"B", "A", "C", "D", "E"}));
    EXPECT_TRUE(model.selected.empty());
}

// Where a row lands under the delegate's rule, and what the data source is told.
struct MoveCase {
    const char* name;
    IndexPath from, over;  // the row dragged and the row the finger ends on
    std::function<IndexPath(const IndexPath&, const IndexPath&)> rule;
    // Empty when the row ends where it began, since the data source is then not told of a move.
    std::vector<std::pair<IndexPath, IndexPath>> moves;
    std::vector<std::string> shown;
};

// Reuses the fixture with its table and model; each case gets a fresh pair of them.
class ui_TableMoves : public ui_TableEditing, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(ui_TableMoves, LandWhereTheRuleSays) {
    const MoveCase& c = GetParam();
    model.rule = c.rule;
    dragHandle(c.from, between(c.from, c.over));
    // The delegate has to be consulted even when the rule refuses, or when the distance is zero
    // and the row stays at home.
    EXPECT_FALSE(model.proposals.empty());
    EXPECT_EQ(model.moves, c.moves);
    advance(0.3);
    EXPECT_EQ(shownTexts(), c.shown);
    // Every row sits at its place once the drop has settled.
    for (const IndexPath& p : table->indexPathsForVisibleRows())
        EXPECT_EQ(table->cellForRowAtIndexPath(p)->frame(), table->rectForRowAtIndexPath(p)) << p.section << ":" << p.row;
}

// Answering with the source path is how a delegate refuses a proposal.
const auto kSame = [](const IndexPath& source, const IndexPath&) { return source; };
const auto kWithinItsSection = [](const IndexPath& source, const IndexPath& proposed) {
    return proposed.section == source.section ? proposed : source;
};

// Targets are counted with the dragged row taken out. Going down, B over D lands at {1, 1}, after
// D; going up, E over B takes B's own index, {0, 1}. A over C in the same section gives {0, 2},
// the end of the shortened B C. The path {0, 7} lies outside section 0 and counts as a refusal.
INSTANTIATE_TEST_SUITE_P(Rules, ui_TableMoves, ::testing::Values(
    MoveCase{"Down", {0, 0}, {0, 2}, nullptr, {{{0, 0}, {0, 2}}}, {"B", "C", "A", "D", "E"}},
    MoveCase{"Up", {0, 2}, {0, 0}, nullptr, {{{0, 2}, {0, 0}}}, {"C", "A", "B", "D", "E"}},
    // Down onto a row's centre: that row has moved up to make room, so the dragged one goes after it.
    MoveCase{"IntoTheNextSection", {0, 1}, {1, 0}, nullptr, {{{0, 1}, {1, 1}}}, {"A", "C", "D", "B", "E"}},
    MoveCase{"ToTheEndOfTheNextSection", {0, 0}, {1, 1}, nullptr, {{{0, 0}, {1, 2}}}, {"B", "C", "D", "E", "A"}},
    MoveCase{"IntoThePreviousSection", {1, 1}, {0, 1}, nullptr, {{{1, 1}, {0, 1}}}, {"A", "E", "B", "C", "D"}},
    MoveCase{"RefusedEverywhere", {0, 0}, {0, 2}, kSame, {}, {"A", "B", "C", "D", "E"}},
    MoveCase{"RefusedAcrossSections", {0, 2}, {1, 1}, kWithinItsSection, {}, {"A", "B", "C", "D", "E"}},
    MoveCase{"RedirectedToTheTop", {1, 1}, {1, 0}, [](const IndexPath&, const IndexPath&) { return IndexPath{0, 0}; },
             {{{1, 1}, {0, 0}}}, {"E", "A", "B", "C", "D"}},
    MoveCase{"OutOfRangeKeepsItsPlace", {0, 1}, {0, 2}, [](const IndexPath&, const IndexPath&) { return IndexPath{0, 7}; },
             {}, {"A", "B", "C", "D", "E"}},
    MoveCase{"BackToWhereItStarted", {0, 1}, {0, 1}, nullptr, {}, {"A", "B", "C", "D", "E"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ui_TableEditing, ARuleThatRefusesKeepsTheOtherRowsInPlaceDuringTheDrag) {
    model.rule = kSame;
    TableViewCell* second = table->cellForRowAtIndexPath({0, 1});
    const Rect place = second->frame();
    dragHandle({0, 0}, between({0, 0}, {0, 2}), false);
    // Gives a wrongly started shift the time to show before the second row's place is compared.
    advance(0.3);
    EXPECT_EQ(second->frame(), place);
    window->sendTouch(TouchPhase::Ended, rowCentre({0, 2}), now());
    EXPECT_TRUE(model.moves.empty());
}

TEST_F(ui_TableEditing, ARowCarriedIntoTheSectionAboveMovesTheHeadersBetween) {
    model.headers = {"First", "Second"};
    model.footers = {"Below the first", ""};
    // The titles were empty when the table was set up, so the reload comes first; the header and
    // footer views fetched below depend on it.
    table->reloadData();
    table->layoutIfNeeded();
    View* header = table->headerViewForSection(1);
    View* footer = table->footerViewForSection(0);
    ASSERT_TRUE(header && footer);
    const double headerTop = header->frame().minY(), footerTop = footer->frame().minY();
    // The headers take up room between the rows, so the table is asked for the distance that leads
    // to {0, 1}.
    dragHandle({1, 1}, *table->dragDistanceForMove({1, 1}, {0, 1}), false);
    advance(0.3);
    EXPECT_EQ(header->frame().minY(), headerTop + 44);  // section 0 grew by the row
    EXPECT_EQ(footer->frame().minY(), footerTop + 44);
    // The row rectangle still gives the resting place, while the cell of "D" has been pushed down
    // by one row of 44 points.
    EXPECT_EQ(table->cellForRowAtIndexPath({1, 0})->frame().minY(), table->rectForRowAtIndexPath({1, 0}).minY() + 44);
    window->sendTouch(TouchPhase::Ended, rowCentre({0, 1}), now());
    advance(0.3);
    // The offset is the same before and after the drop, so the headers do not jump when the
    // temporary shift becomes the real layout.
    EXPECT_EQ(header->frame().minY(), headerTop + 44);  // and stays so once moved
}

TEST_F(ui_TableEditing, ARowDroppedIntoAnEmptySectionGoesThere) {
    model.rows = {{}, {"D", "E"}};
    table->reloadData();
    table->layoutIfNeeded();
    // The finger ends just under the empty section's header.
    const double emptyPlace = table->convertPointToView({0, table->rectForHeaderInSection(0).maxY() + 22}, nullptr).y;
    dragHandle({1, 1}, emptyPlace - rowCentre({1, 1}).y);
    EXPECT_EQ(model.moves, (std::vector<std::pair<IndexPath, IndexPath>>{{{1, 1}, {0, 0}}}));
    EXPECT_EQ(model.proposals.back().second, (IndexPath{0, 0}));
    // The model did not reload the table here, so the table has corrected its own row count to
    // match the move.
    EXPECT_EQ(table->numberOfRowsInSection(0), 1);
}

TEST_F(ui_TableEditing, ADataSourceThatReloadsOnTheMoveShowsTheNewOrder) {
    model.reloadOnMove = true;
    // "A" dropped over "D" lands behind it, at {1, 1}, and the reload then rebuilds the rows from
    // the changed model.
    dragHandle({0, 0}, between({0, 0}, {1, 0}));
    ASSERT_EQ(model.moves.size(), 1u);
    advance(0.3);
    EXPECT_EQ(shownTexts(), (std::vector<std::string>{"B", "C", "D", "A", "E"}));
    EXPECT_TRUE(info({1, 1}).reorderControl);
    // The row has taken on the style of the section it landed in.
    EXPECT_EQ(info({1, 1}).editingStyle, Style::insert);
}

TEST_F(ui_TableEditing, AReloadDuringADragEndsItWithoutAMove) {
    dragHandle({0, 0}, between({0, 0}, {0, 2}), false);
    table->reloadData();
    EXPECT_FALSE(table->indexPathForDraggedRow());
    // The finger lifts after the drag has already ended; the late touch must not be turned into a
    // move.
    window->sendTouch(TouchPhase::Ended, rowCentre({0, 2}), now());
    EXPECT_TRUE(model.moves.empty());
    advance(0.3);
    EXPECT_EQ(shownTexts(), (std::vector<std::string>{"A", "B", "C", "D", "E"}));
}

TEST_F(ui_TableEditing, RowsAreIndentedOnlyWhereAControlNeedsTheRoomUnlessAsked) {
    model.styles[{1, 0}] = Style::none;
    model.indent = false;
    table->reloadData();
    const double plain = TableViewCell::margin;
    TableViewCell* none = table->cellForRowAtIndexPath({1, 0});
    TableViewCell* del = table->cellForRowAtIndexPath({0, 0});
    EXPECT_EQ(none->textLabel().convertPointToView({}, none).x, plain);
    // One point of slack, so a title that starts right at the control's edge passes.
    EXPECT_GT(del->textLabel().convertPointToView({}, del).x, info({0, 0}).editingControl->maxX() - 1);
    // Indenting rows without a control leaves them room for one.
    model.indent = true;
    table->reloadData();
    // Fetched again, because a reload may put a different cell at this path.
    none = table->cellForRowAtIndexPath({1, 0});
    EXPECT_EQ(none->textLabel().convertPointToView({}, none).x, del->textLabel().convertPointToView({}, del).x);
}

TEST_F(ui_TableEditing, SelectionWhileEditingOnlyWhenAllowedAndNeverFromTheControls) {
    tap(rowCentre({1, 0}));
    EXPECT_TRUE(model.selected.empty());
    EXPECT_FALSE(table->indexPathForSelectedRow());
    // Press and lift are sent separately here, so the highlight can be looked at while the finger
    // is still down.
    window->sendTouch(TouchPhase::Began, rowCentre({1, 0}), now());
    EXPECT_FALSE(table->cellForRowAtIndexPath({1, 0})->isHighlighted());
    window->sendTouch(TouchPhase::Ended, rowCentre({1, 0}), now());

    table->setAllowsSelectionDuringEditing(true);
    tap(rowCentre({1, 0}));
    EXPECT_EQ(model.selected, (std::vector<IndexPath>{{1, 0}}));
    tap(centreOf(*info({0, 1}).reorderControl));  // a tap on the handle moves and selects nothing
    tap(centreOf(*info({1, 1}).editingControl));
    EXPECT_EQ(model.selected, (std::vector<IndexPath>{{1, 0}}));
    EXPECT_TRUE(model.moves.empty());
    // The one commit comes from the insert control; the handle and the two row taps add none.
    EXPECT_EQ(model.commits.size(), 1u);
}

TEST_F(ui_TableEditing, TogglingEditingAnimatedFadesTheControlsAndSlidesTheContent) {
    // The fixture starts in editing mode, so the test leaves it first to get a resting state to
    // animate from.
    table->setEditing(false, false);
    table->layoutIfNeeded();
    TableViewCell* cell = table->cellForRowAtIndexPath({0, 0});
    const double restingX = cell->contentView().frame().minX();
    table->setEditing(true, true);
    View* control = cell->editingControl();
    ASSERT_TRUE(control);
    // Asks how the layer will look 0.15 s from now without moving the clock, about halfway through
    // the fade. The wide limits leave the timing curve open.
    const float halfway = control->layer().presentationOpacity(now() + 0.15);
    EXPECT_GT(halfway, 0.05f);
    EXPECT_LT(halfway, 0.95f);
    const double slidingX = cell->contentView().presentationFrame(now() + 0.15).minX();
    EXPECT_GT(slidingX, restingX);
    // The plain frame already holds the final position when the animation begins; the presentation
    // frame gives the place on the way there.
    EXPECT_LT(slidingX, cell->contentView().frame().minX());
    advance(0.31);
    EXPECT_EQ(control->layer().presentationOpacity(now()), 1.0f);
    EXPECT_TRUE(info({0, 0}).reorderControl);

    table->setEditing(false, true);
    // The cell gives the control up at once although its view is still fading, so the later checks
    // use the pointer taken earlier.
    EXPECT_FALSE(cell->editingControl());
    EXPECT_GT(control->layer().presentationOpacity(now() + 0.15), 0.05f);  // still fading out
    advance(0.31);
    EXPECT_EQ(control->layer().presentationOpacity(now()), 0.0f);
    EXPECT_EQ(cell->contentView().frame().minX(), restingX);
    // Out of editing, taps select again and the controls are gone.
    tap(rowCentre({0, 0}));
    EXPECT_EQ(model.selected, (std::vector<IndexPath>{{0, 0}}));
}

TEST_F(ui_TableEditing, RowsScrolledIntoViewWhileEditingComeWithTheirControls) {
    model.rows = {std::vector<std::string>(30, "row"), {"D"}};
    table->reloadData();
    // Jumps some eighteen rows of 44 points at once, so the visible rows were not on screen when
    // editing began.
    table->setContentOffset({0, 800});
    table->layoutIfNeeded();
    const auto visible = table->indexPathsForVisibleRows();
    ASSERT_FALSE(visible.empty());
    for (const IndexPath& p : visible) {
        const RowEditingInfo row = info(p);
        EXPECT_TRUE(row.editingControl && row.reorderControl) << p.section << ":" << p.row;
    }
}

TEST_F(ui_TableEditing, AFingerHeldNearTheBottomEdgeScrollsTheDraggedRowOnward) {
    model.rows = {{}};
    for (int i = 0; i < 30; ++i) model.rows[0].push_back("row " + std::to_string(i));
    table->setContentInset({64, 0, 0, 0});
    // The negative offset matches the inset: the first row starts 64 points below the table's top
    // edge.
    table->setContentOffset({0, -64});
    table->reloadData();
    table->layoutIfNeeded();
    TableViewCell* dragged = table->cellForRowAtIndexPath({0, 1});
    const Point start = rowCentre({0, 1});
    // Brings the finger to y 555, which is 13 points above the bottom of the 568-point window, and
    // holds it there.
    dragHandle({0, 1}, 555 - start.y, false);
    const double offsetBefore = table->contentOffset().y;
    // No touch is sent in this half second, so the scrolling has to be driven by the clock alone.
    advance(0.5);
    const double scrolled = table->contentOffset().y - offsetBefore;
    EXPECT_GT(scrolled, 100);
    // The row stays under the finger while the content passes beneath.
    EXPECT_NEAR(table->convertRectToView(dragged->frame(), nullptr).midY(), 555, 23);
    advance(10);  // to the end of the content, no further
    // Ten seconds is far more than the content needs, so this shows that the scrolling stops at
    // the limit.
    EXPECT_DOUBLE_EQ(table->contentOffset().y, table->maximumOffsetY());
    window->sendTouch(TouchPhase::Ended, {start.x, 555}, now());
    ASSERT_EQ(model.moves.size(), 1u);
    EXPECT_EQ(model.moves[0].first, (IndexPath{0, 1}));
    EXPECT_EQ(model.moves[0].second, (IndexPath{0, 29}));
    // Held in the middle, nothing scrolls.
    const double settled = table->contentOffset().y;
    // Grabbed without moving, well away from both edges. The later release drops the row where it
    // was, so the number of moves stays at one.
    dragHandle({0, 24}, 0, false);
    advance(1);
    EXPECT_EQ(table->contentOffset().y, settled);
    window->sendTouch(TouchPhase::Ended, rowCentre({0, 24}), now());
    EXPECT_EQ(model.moves.size(), 1u);
}

TEST_F(ui_TableEditing, CarryingARowByTheDistanceTheTableGivesProposesThatPlace) {
    // The last pair aims at {1, 2}, behind "E": a section that receives a row has one more place
    // than it has rows.
    const std::vector<std::pair<IndexPath, IndexPath>> moves{
        {{0, 1}, {1, 0}}, {{0, 0}, {0, 2}}, {{1, 1}, {0, 0}}, {{1, 0}, {1, 1}}, {{0, 2}, {1, 2}}};
    for (const auto& [from, to] : moves) {
        // The previous round reordered the rows, so each round starts again from the same model
        // and an empty list of moves.
        model.rows = {{"A", "B", "C"}, {"D", "E"}};
        model.moves.clear();
        table->reloadData();
        table->layoutIfNeeded();
        const auto distance = table->dragDistanceForMove(from, to);
        ASSERT_TRUE(distance);
        dragHandle(from, *distance);
        EXPECT_EQ(model.moves, (std::vector<std::pair<IndexPath, IndexPath>>{{from, to}}));
        // Lets the drop settle before the next round reloads and measures.
        advance(0.3);
    }
    EXPECT_FALSE(table->dragDistanceForMove({0, 3}, {0, 0}));  // no such row
    // Within its own section a row leaves before it lands, so three rows offer the places 0 to 2,
    // and 3 is out of range.
    EXPECT_FALSE(table->dragDistanceForMove({0, 0}, {0, 3}));  // no such place
    EXPECT_FALSE(table->dragDistanceForMove({0, 0}, {2, 0}));
}

TEST_F(ui_TableEditing, ADataSourceThatReloadsOnACommitShowsItsNewRowsWithTheirControls) {
    model.applyCommits = true;
    tap(centreOf(*info({0, 0}).editingControl));
    // The confirmation's rectangle is fetched anew, as the button exists only after the first tap.
    tap(centreOf(*info({0, 0}).deleteConfirmationButton));
    EXPECT_EQ(shownTexts(), (std::vector<std::string>{"B", "C", "D", "E", "A"}));
    tap(centreOf(*info({1, 0}).editingControl));
    // "D" goes from the front of section 1 to the end of section 0, so the texts in sequence read
    // the same as before. The model's first section is checked next to tell the two states apart.
    EXPECT_EQ(shownTexts(), (std::vector<std::string>{"B", "C", "D", "E", "A"}));
    EXPECT_EQ(model.rows[0], (std::vector<std::string>{"B", "C", "D"}));
    // The reused cells show their new rows' controls, no confirmation left over.
    for (const IndexPath& p : table->indexPathsForVisibleRows()) {
        const RowEditingInfo row = info(p);
        EXPECT_EQ(row.editingStyle, p.section == 0 ? Style::remove : Style::insert);
        EXPECT_FALSE(row.deleteConfirmationButton);
        EXPECT_TRUE(row.reorderControl);
    }
    // One removal and one insertion; the reloads inside the commits did not cause a second report.
    EXPECT_EQ(model.commits.size(), 2u);
}
