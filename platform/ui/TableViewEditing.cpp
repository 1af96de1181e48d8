// The table in editing mode: what each row offers, the delete confirmation,
// inserts, and what the rows show for tools that drive them by touches.
#include "platform/ui/TableView.h"

namespace ui {

namespace {
std::optional<Rect> inWindow(const View* view) {
    if (!view) return std::nullopt;
    return view->convertRectToView(view->bounds(), nullptr);
}
}  // namespace

void TableView::setEditing(bool editing, bool animated) {
    if (!editing) abandonRowDrag();
    editing_ = editing;
    confirming_.reset();
    layoutIfNeeded();
    for (const auto& [path, cell] : visible_) {
        if (editing) configureEditing(*cell, path);
        cell->setEditing(editing, animated);
    }
}

// Asked only while editing: a row that may not be edited offers nothing.
void TableView::configureEditing(TableViewCell& cell, const IndexPath& p) {
    const bool editable = dataSource_ && dataSource_->canEditRowAtIndexPath(*this, p);
    TableViewCellEditingStyle style = TableViewCellEditingStyle::none;
    if (editable) style = delegate_ ? delegate_->editingStyleForRowAtIndexPath(*this, p) : TableViewCellEditingStyle::remove;
    cell.setEditingStyle(style);
    cell.setReorderAllowed(editable && dataSource_->canMoveRowAtIndexPath(*this, p));
    cell.setShouldIndentWhileEditing(!delegate_ || delegate_->shouldIndentWhileEditingRowAtIndexPath(*this, p));
}

bool TableView::rowsSelectable() const {
    return confirming_.expired() && !drag_ && (!editing_ || allowsSelectionDuringEditing_);
}

std::string TableView::titleForDeleteConfirmationButton(const IndexPath& p) {
    return delegate_ ? delegate_->titleForDeleteConfirmationButtonForRowAtIndexPath(*this, p) : "Delete";
}

// A delete control shows (or puts away) its row's confirmation; an insert
// control inserts at once. While another row confirms, a tap only puts that away.
void TableView::editingControlTapped(TableViewCell& cell) {
    const auto path = indexPathForCell(&cell);
    if (!path || !editing_) return;
    const auto confirming = confirming_.lock();
    if (confirming) {
        hideDeleteConfirmation(true);
        return;
    }
    if (cell.editingStyle() == TableViewCellEditingStyle::insert) {
        if (dataSource_) dataSource_->commitEditingStyle(*this, TableViewCellEditingStyle::insert, *path);
        return;
    }
    if (cell.editingStyle() != TableViewCellEditingStyle::remove) return;
    cell.showDeleteConfirmation(titleForDeleteConfirmationButton(*path), true);
    confirming_ = std::static_pointer_cast<TableViewCell>(cell.self());
}

void TableView::deleteConfirmed(TableViewCell& cell) {
    const auto path = indexPathForCell(&cell);
    hideDeleteConfirmation(false);
    if (path && dataSource_) dataSource_->commitEditingStyle(*this, TableViewCellEditingStyle::remove, *path);
}

void TableView::hideDeleteConfirmation(bool animated) {
    if (auto cell = confirming_.lock()) cell->hideDeleteConfirmation(animated);
    confirming_.reset();
}

std::optional<RowEditingInfo> TableView::editingInfoForRowAtIndexPath(const IndexPath& p) {
    TableViewCell* cell = cellForRowAtIndexPath(p);
    if (!cell) return std::nullopt;
    RowEditingInfo info;
    info.editingStyle = editing_ ? cell->editingStyle() : TableViewCellEditingStyle::none;
    info.showsReorderControl = cell->isShowingReorderControl();
    info.editingControl = inWindow(cell->editingControl());
    if (const Button* button = cell->deleteConfirmationButton()) {
        info.deleteConfirmationButton = inWindow(button);
        info.deleteConfirmationTitle = button->currentTitle();
    }
    info.reorderControl = inWindow(cell->reorderControl());
    return info;
}

}  // namespace ui
