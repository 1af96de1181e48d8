// The table: a scroll view of sections of rows. Each section has a header
// and a footer (a text the table draws, or a view the delegate gives) above
// and below its rows. Only the cells of rows in view exist; cells leaving
// the view go to a reuse pool by identifier. The data source and delegate
// are not owned and must outlive the table (or be unset first).
#pragma once

#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableViewCell.h"

#include <compare>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace ui {

class TableView;

struct IndexPath {
    std::int64_t section = 0, row = 0;
    auto operator<=>(const IndexPath&) const = default;
};

enum class TableViewStyle { plain, grouped };

// A height the table works out itself (header and footer heights from their texts).
inline constexpr double TableViewAutomaticDimension = -1;

class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    virtual std::int64_t numberOfSectionsInTableView(TableView&) { return 1; }
    virtual std::int64_t numberOfRowsInSection(TableView&, std::int64_t section) = 0;
    // A cell for the row, typically from dequeueReusableCellWithIdentifier.
    virtual TableViewCell::Ptr cellForRowAtIndexPath(TableView&, const IndexPath& indexPath) = 0;
    // Empty: no text.
    virtual std::string titleForHeaderInSection(TableView&, std::int64_t) { return ""; }
    virtual std::string titleForFooterInSection(TableView&, std::int64_t) { return ""; }

    // Editing mode. A row that may not be edited shows no editing control
    // and no reorder control.
    virtual bool canEditRowAtIndexPath(TableView&, const IndexPath&) { return true; }
    // A data source that reorders its rows answers true (and moves them in moveRowAtIndexPath).
    virtual bool canMoveRowAtIndexPath(TableView&, const IndexPath&) { return false; }
    // The user confirmed a delete or tapped an insert control on the row;
    // the data source changes its rows and tells the table.
    virtual void commitEditingStyle(TableView&, TableViewCellEditingStyle, const IndexPath&) {}
    // The user dropped a dragged row elsewhere: the table already shows it
    // there; the data source moves it in its own rows.
    virtual void moveRowAtIndexPath(TableView&, const IndexPath& /*from*/, const IndexPath& /*to*/) {}
};

class TableViewDelegate {
public:
    virtual ~TableViewDelegate() = default;
    // The table's rowHeight when not answered.
    virtual double heightForRowAtIndexPath(TableView& table, const IndexPath& indexPath);
    // TableViewAutomaticDimension: from the title (or the custom view's height).
    virtual double heightForHeaderInSection(TableView&, std::int64_t) { return TableViewAutomaticDimension; }
    virtual double heightForFooterInSection(TableView&, std::int64_t) { return TableViewAutomaticDimension; }
    // A view shown instead of the header's or footer's text; null for the text.
    virtual View::Ptr viewForHeaderInSection(TableView&, std::int64_t) { return nullptr; }
    virtual View::Ptr viewForFooterInSection(TableView&, std::int64_t) { return nullptr; }
    virtual TextAlignment alignmentForFooterInSection(TableView&, std::int64_t) { return TextAlignment::left; }
    // After a tap selected the row (the table does not deselect it by itself).
    virtual void didSelectRowAtIndexPath(TableView&, const IndexPath&) {}

    // Editing mode: the control at the left of an editable row.
    virtual TableViewCellEditingStyle editingStyleForRowAtIndexPath(TableView&, const IndexPath&) {
        return TableViewCellEditingStyle::remove;
    }
    virtual std::string titleForDeleteConfirmationButtonForRowAtIndexPath(TableView&, const IndexPath&) { return "Delete"; }
    // Whether a row without an editing control still makes room for one.
    virtual bool shouldIndentWhileEditingRowAtIndexPath(TableView&, const IndexPath&) { return true; }
    // Where a dragged row goes when the user proposes a place: the proposal
    // itself, another place, or the source itself (the move is refused).
    // Places are the row's index path once moved there.
    virtual IndexPath targetIndexPathForMoveFromRowAtIndexPath(TableView&, const IndexPath& /*source*/,
                                                               const IndexPath& proposed) {
        return proposed;
    }
};

// What a visible row offers in editing mode, with its controls' places in
// window coordinates (none when not shown): for tools that drive the table
// by touches, as a user would.
struct RowEditingInfo {
    TableViewCellEditingStyle editingStyle = TableViewCellEditingStyle::none;
    bool showsReorderControl = false;
    std::optional<Rect> editingControl;  // the delete or insert control
    std::optional<Rect> deleteConfirmationButton;
    std::string deleteConfirmationTitle;  // while the button shows
    std::optional<Rect> reorderControl;
};

class TableView : public ScrollView {
public:
    using Ptr = std::shared_ptr<TableView>;
    explicit TableView(Rect frame = {}, TableViewStyle style = TableViewStyle::grouped);
    ~TableView() override;
    static Ptr make(Rect frame = {}, TableViewStyle style = TableViewStyle::grouped) {
        return std::make_shared<TableView>(frame, style);
    }
    const char* className() const override { return "UITableView"; }

    TableViewStyle style() const { return style_; }
    TableViewDataSource* dataSource() const { return dataSource_; }
    void setDataSource(TableViewDataSource* d);
    TableViewDelegate* delegate() const { return delegate_; }
    void setDelegate(TableViewDelegate* d);
    double rowHeight() const { return rowHeight_; }
    void setRowHeight(double h) { rowHeight_ = h; }
    const Color& separatorColor() const { return separatorColor_; }
    static Color groupedBackgroundColor() { return {239.0 / 255, 239.0 / 255, 244.0 / 255, 1}; }

    // Asks the data source and delegate afresh: counts, heights, texts and the cells in view.
    void reloadData();
    // New cells for these rows (cross-faded when animated); counts unchanged.
    void reloadRowsAtIndexPaths(const std::vector<IndexPath>& indexPaths, bool animated);
    // The data source already has (or no longer has) these rows; the rows
    // after them move to their new places, the new rows fade in and the
    // removed ones fade out (at once when not animated). Index paths of
    // removals are the old ones, of insertions the new ones.
    void insertRowsAtIndexPaths(const std::vector<IndexPath>& indexPaths, bool animated);
    void deleteRowsAtIndexPaths(const std::vector<IndexPath>& indexPaths, bool animated);

    std::int64_t numberOfSections() const;
    std::int64_t numberOfRowsInSection(std::int64_t section) const;

    // Geometry in the table's content coordinates (what the bounds scroll over).
    Rect rectForRowAtIndexPath(const IndexPath& indexPath) const;
    Rect rectForHeaderInSection(std::int64_t section) const;
    Rect rectForFooterInSection(std::int64_t section) const;
    std::optional<IndexPath> indexPathForRowAtPoint(Point pointInContent) const;

    // The cell shown for a row in view, or null.
    TableViewCell* cellForRowAtIndexPath(const IndexPath& indexPath);
    std::optional<IndexPath> indexPathForCell(const TableViewCell* cell) const;
    std::vector<IndexPath> indexPathsForVisibleRows();
    // The header or footer shown for a section (a custom view or the text's label), or null.
    View* headerViewForSection(std::int64_t section) const;
    View* footerViewForSection(std::int64_t section) const;
    // A pooled cell with this identifier, or null.
    TableViewCell::Ptr dequeueReusableCellWithIdentifier(const std::string& identifier);

    // Programmatic selection does not call the delegate.
    void selectRowAtIndexPath(const IndexPath& indexPath, bool animated);
    void deselectRowAtIndexPath(const IndexPath& indexPath, bool animated);
    std::optional<IndexPath> indexPathForSelectedRow() const { return selected_; }

    // Editing mode: each row shows the control its editing style asks for,
    // and a reorder control where the cell offers one and the row may move.
    // Animated, the controls fade in and the content slides aside. A row
    // dragged by its reorder control with the finger held near the top or
    // bottom edge of what shows scrolls the table on (by run-loop timer).
    bool isEditing() const { return editing_; }
    void setEditing(bool editing, bool animated);
    // Off by default: taps on rows select nothing while editing.
    bool allowsSelectionDuringEditing() const { return allowsSelectionDuringEditing_; }
    void setAllowsSelectionDuringEditing(bool a) { allowsSelectionDuringEditing_ = a; }
    // The title of a row's delete confirmation: the delegate's (a table
    // subclass may give its own).
    virtual std::string titleForDeleteConfirmationButton(const IndexPath& indexPath);
    std::optional<RowEditingInfo> editingInfoForRowAtIndexPath(const IndexPath& indexPath);
    // The row whose reorder control a finger is dragging, if any.
    std::optional<IndexPath> indexPathForDraggedRow() const;
    // How near the top or bottom edge of what shows a finger dragging a row
    // sets the table scrolling.
    static constexpr double dragAutoscrollEdge = 40;
    // How far down (negative: up) a finger holding a row's reorder control
    // must carry it for the table to propose `place` (the row's index path
    // once moved there); none for a row or place the table does not have.
    std::optional<double> dragDistanceForMove(const IndexPath& from, const IndexPath& place) const;

    void layoutSubviews() override;

protected:
    void didScroll() override { setNeedsLayout(); }
    // A scroll by the user puts a delete confirmation away.
    void willBeginDragging() override { hideDeleteConfirmation(true); }

private:
    friend class TableViewCell;  // its editing controls report their touches here
    friend class RowPressTracker;
    struct Section;
    struct RowDrag;
    void configureEditing(TableViewCell& cell, const IndexPath& indexPath);
    void editingControlTapped(TableViewCell& cell);
    void deleteConfirmed(TableViewCell& cell);
    void hideDeleteConfirmation(bool animated);
    // Whether a tap on a row selects it now (no highlight otherwise).
    bool rowsSelectable() const;
    // Dragging a reorder control (points in the table's content coordinates).
    bool beginRowDrag(TableViewCell& cell, Point p);
    void continueRowDrag(Point p);
    void endRowDrag(bool dropped);
    void autoscrollDraggedRow();
    std::vector<std::pair<IndexPath, double>> dropPlaces(const IndexPath& source, double height) const;
    IndexPath proposedDropPath(double draggedCentreY) const;
    IndexPath checkedTarget(const IndexPath& wanted) const;
    Rect rectForRowInDrag(const IndexPath& indexPath) const;
    void makeRoomForDraggedRow();
    double sectionShiftInDrag(std::int64_t section, bool footer) const;
    bool isDragged(const TableViewCell& cell) const;
    void placeDuringDrag(const IndexPath& indexPath, TableViewCell& cell);
    void abandonRowDrag();
    void ensureGeometry() const;
    void computeGeometry() const;
    void layoutRows(const std::set<IndexPath>& appearing);
    void placeSectionViews();
    void placeCells(const std::set<IndexPath>& appearing);
    TableViewCell::Ptr makeCell(const IndexPath& indexPath);
    void recycle(const TableViewCell::Ptr& cell);
    void tapped();
    void applyRowChanges(const std::vector<IndexPath>& removed, const std::vector<IndexPath>& inserted, bool animated);

    TableViewStyle style_;
    TableViewDataSource* dataSource_ = nullptr;
    TableViewDelegate* delegate_ = nullptr;
    double rowHeight_ = 44;
    Color separatorColor_{200.0 / 255, 199.0 / 255, 204.0 / 255, 1};
    mutable std::vector<Section> sections_;
    mutable bool geometryValid_ = false;
    mutable double geometryWidth_ = 0;
    std::map<IndexPath, TableViewCell::Ptr> visible_;
    std::map<std::string, std::vector<TableViewCell::Ptr>> pool_;
    std::map<std::int64_t, View::Ptr> headerViews_, footerViews_;
    mutable bool sectionViewsStale_ = true;
    std::optional<IndexPath> selected_;
    std::shared_ptr<TapGestureRecognizer> tap_;
    bool editing_ = false;
    bool allowsSelectionDuringEditing_ = false;
    std::weak_ptr<TableViewCell> confirming_;  // the row showing its delete confirmation
    std::unique_ptr<RowDrag> drag_;
};

}  // namespace ui
