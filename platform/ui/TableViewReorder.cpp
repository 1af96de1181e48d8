// Dragging a row by its reorder control: the row follows the finger, the
// rows around it make room where it would land, the delegate's move rule
// decides that place, and on release the data source is told of the move
// (not when the row lands where it started). A finger held near the top or
// bottom edge of what shows scrolls the table on (run-loop timer), the
// row with it.
#include "platform/ui/TableViewLayout.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ui {

namespace {
constexpr double kMakeRoomDuration = 0.2;
constexpr double kDropDuration = 0.25;
constexpr float kLiftedShadowOpacity = 0.3f;
constexpr double kAutoscrollSpeed = 600;    // points per second with the finger at the edge
constexpr double kAutoscrollInterval = 1.0 / 60;

void lift(TableViewCell& cell, bool lifted) {
    cell.layer().setShadowOpacity(lifted ? kLiftedShadowOpacity : 0.0f);
    cell.layer().setShadowOffset({0, 0});
    cell.layer().setShadowRadius(4);
}
}  // namespace

std::optional<IndexPath> TableView::indexPathForDraggedRow() const {
    if (!drag_) return std::nullopt;
    return drag_->source;
}

bool TableView::isDragged(const TableViewCell& cell) const { return drag_ && drag_->cell.lock().get() == &cell; }

bool TableView::beginRowDrag(TableViewCell& cell, Point p) {
    const auto path = indexPathForCell(&cell);
    if (drag_ || !path || !editing_ || !cell.isShowingReorderControl()) return false;
    hideDeleteConfirmation(false);
    drag_ = std::make_unique<RowDrag>();
    drag_->cell = std::static_pointer_cast<TableViewCell>(cell.self());
    drag_->source = drag_->target = *path;
    drag_->grab = p.y - cell.frame().minY();
    drag_->height = cell.frame().height();
    drag_->finger = {p.x - contentOffset().x, p.y - contentOffset().y};
    bringSubviewToFront(&cell);
    lift(cell, true);
    drag_->autoscroll = foundation::RunLoop::main().scheduleTimer(
        kAutoscrollInterval, true, [table = std::weak_ptr<View>(self())] {
            if (auto alive = std::static_pointer_cast<TableView>(table.lock())) alive->autoscrollDraggedRow();
        });
    return true;
}

// Scrolls faster the nearer the finger is to the edge, within the content's reach.
void TableView::autoscrollDraggedRow() {
    if (!drag_) return;
    const double y = drag_->finger.y;
    const double top = contentInset().top + dragAutoscrollEdge, bottom = bounds().height() - contentInset().bottom - dragAutoscrollEdge;
    double depth = 0;
    if (y < top) depth = -std::min(1.0, (top - y) / dragAutoscrollEdge);
    else if (y > bottom) depth = std::min(1.0, (y - bottom) / dragAutoscrollEdge);
    if (depth == 0) return;
    const double offset = std::clamp(contentOffset().y + depth * kAutoscrollSpeed * kAutoscrollInterval, minimumOffsetY(), maximumOffsetY());
    if (offset == contentOffset().y) return;
    setContentOffset({contentOffset().x, offset});
    continueRowDrag({drag_->finger.x + contentOffset().x, drag_->finger.y + offset});
}

void TableView::continueRowDrag(Point p) {
    if (!drag_) return;
    const auto cell = drag_->cell.lock();
    if (!cell) return;
    drag_->finger = {p.x - contentOffset().x, p.y - contentOffset().y};
    const double top = std::clamp(p.y - drag_->grab, 0.0, std::max(0.0, contentSize().height - drag_->height));
    View::performWithoutAnimation([&] { cell->setFrame({0, top, bounds().width(), drag_->height}); });
    const IndexPath proposed = proposedDropPath(top + drag_->height / 2);
    const IndexPath target = checkedTarget(
        delegate_ ? delegate_->targetIndexPathForMoveFromRowAtIndexPath(*this, drag_->source, proposed) : proposed);
    if (target == drag_->target) return;
    drag_->target = target;
    View::animate(kMakeRoomDuration, [&] { makeRoomForDraggedRow(); });
}

// The row settles at its target; when that is a new place the table takes
// the move into its own rows first, then tells the data source (which may
// reload).
void TableView::endRowDrag(bool dropped) {
    if (!drag_) return;
    const std::unique_ptr<RowDrag> drag = std::move(drag_);
    const auto cell = drag->cell.lock();
    if (cell) lift(*cell, false);
    const IndexPath from = drag->source, to = dropped ? drag->target : drag->source;
    if (to != from) {
        std::map<IndexPath, TableViewCell::Ptr> moved;
        for (const auto& [path, c] : visible_) {
            if (c == cell) moved[to] = c;
            else if (const auto place = movedRow(path, {from}, {to})) moved[*place] = c;
        }
        visible_ = std::move(moved);
        if (selected_) selected_ = selected_ == from ? to : movedRow(*selected_, {from}, {to});
        geometryValid_ = false;
        if (dataSource_) dataSource_->moveRowAtIndexPath(*this, from, to);
    }
    View::animate(kDropDuration, [&] { layoutRows({}); });
}

// Ends a drag that lost its rows (a reload, the end of editing) without a move.
void TableView::abandonRowDrag() {
    if (!drag_) return;
    if (auto cell = drag_->cell.lock()) lift(*cell, false);
    drag_.reset();
    setNeedsLayout();
}

// Every place a row taken out of `source` could be put in, with the centre
// it would have there. An empty section offers its one place.
std::vector<std::pair<IndexPath, double>> TableView::dropPlaces(const IndexPath& source, double height) const {
    std::vector<std::pair<IndexPath, double>> places;
    for (std::size_t s = 0; s < sections_.size(); ++s) {
        const Section& sec = sections_[s];
        const auto section = std::int64_t(s);
        double y = sec.headerTop + sec.headerHeight - (source.section < section ? height : 0);
        for (std::size_t r = 0;; ++r) {
            const bool isSource = source.section == section && std::int64_t(r) == source.row;
            if (!isSource) {
                const std::int64_t place = std::int64_t(r) - (source.section == section && std::int64_t(r) > source.row);
                places.push_back({{section, place}, y + height / 2});
            }
            if (r == sec.rowHeights.size()) break;
            if (!isSource) y += sec.rowHeights[r];
        }
    }
    return places;
}

// The place whose centre lies nearest to the dragged row's centre now.
IndexPath TableView::proposedDropPath(double centreY) const {
    IndexPath best = drag_->source;
    double bestDistance = std::numeric_limits<double>::infinity();
    for (const auto& [place, centre] : dropPlaces(drag_->source, drag_->height))
        if (std::abs(centre - centreY) < bestDistance) {
            bestDistance = std::abs(centre - centreY);
            best = place;
        }
    return best;
}

std::optional<double> TableView::dragDistanceForMove(const IndexPath& from, const IndexPath& place) const {
    if (from.row < 0 || from.row >= numberOfRowsInSection(from.section)) return std::nullopt;
    const Rect source = rectForRowAtIndexPath(from);
    for (const auto& [p, centre] : dropPlaces(from, source.height()))
        if (p == place) return centre - source.midY();
    return std::nullopt;
}

// A target outside the table's places keeps the row where it was.
IndexPath TableView::checkedTarget(const IndexPath& wanted) const {
    if (wanted.section < 0 || wanted.section >= std::int64_t(sections_.size())) return drag_->source;
    const std::int64_t places = numberOfRowsInSection(wanted.section) - (wanted.section == drag_->source.section ? 1 : 0);
    return wanted.row >= 0 && wanted.row <= places ? wanted : drag_->source;
}

// A row's place while the dragged row is taken out of its source and put
// in at its target (row heights as the table knows them).
Rect TableView::rectForRowInDrag(const IndexPath& p) const {
    const IndexPath &source = drag_->source, &target = drag_->target;
    const Section& sec = sections_[std::size_t(p.section)];
    // The old row shown at a place of this section, or none for the dragged row.
    auto oldRow = [&](std::int64_t place) -> std::optional<std::int64_t> {
        if (p.section == target.section) {
            if (place == target.row) return std::nullopt;
            if (place > target.row) --place;
        }
        if (p.section == source.section && place >= source.row) ++place;
        return place;
    };
    auto height = [&](std::int64_t place) {
        const auto old = oldRow(place);
        return old ? sec.rowHeights[std::size_t(*old)] : drag_->height;
    };
    double y = sec.headerTop + sec.headerHeight + sectionShiftInDrag(p.section, false);
    for (std::int64_t place = 0; place < p.row; ++place) y += height(place);
    return {0, y, bounds().width(), height(p.row)};
}

void TableView::placeDuringDrag(const IndexPath& p, TableViewCell& cell) {
    if (isDragged(cell)) return;
    if (const auto to = movedRow(p, {drag_->source}, {drag_->target})) cell.setFrame(rectForRowInDrag(*to));
}

// How far a section's header (or its footer) moves while the dragged row is
// out of its source section and in its target one.
double TableView::sectionShiftInDrag(std::int64_t section, bool footer) const {
    if (!drag_) return 0;
    auto before = [&](std::int64_t s) { return footer ? s <= section : s < section; };
    return (before(drag_->target.section) ? drag_->height : 0) - (before(drag_->source.section) ? drag_->height : 0);
}

void TableView::makeRoomForDraggedRow() {
    placeSectionViews();
    for (const auto& [path, cell] : visible_) placeDuringDrag(path, *cell);
}

}  // namespace ui
