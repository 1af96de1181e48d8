/*
 * Lays out sections of rows in a scroll view and keeps cells just for the rows in view. Changes
 * mark the geometry invalid; the next question about it, or the next layout, asks the data source
 * and delegate again and rebuilds sections_. Layout then places the header and footer views,
 * recycles cells that left the view and makes those that entered, with pool_ holding spare cells
 * by reuse identifier. The selection is kept as an index path, not in a cell, so it survives
 * recycling. The data source must already hold the new data when a reload, insert or delete is
 * called.
 */
#include "platform/ui/TableView.h"

#include "platform/ui/Control.h"
#include "platform/ui/TableViewLayout.h"

#include <algorithm>
#include <cctype>
#include <set>

namespace ui {

namespace {

constexpr double kRowChangeDuration = 0.3;
constexpr double kSectionGap = 17.5;        // half the space between two groups
constexpr double kFirstHeaderHeight = 35;   // above the first group
constexpr double kTitleHeaderGap = 20.5;    // what a header's text adds
constexpr double kTextInset = 15;
constexpr double kHeaderTextBottom = 7;
constexpr double kFooterTextTop = 7;
constexpr double kSectionTextSize = 13;
const Color kSectionTextGrey{109.0 / 255, 109.0 / 255, 114.0 / 255, 1};

std::string upperCased(std::string text) {
    // Only ASCII letters change. Bytes from 0x80 up belong to multi-byte UTF-8 characters and
    // would be corrupted if converted one by one, so an accented letter stays as it is.
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x80) c = char(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

Label::Ptr sectionLabel(const std::string& text, TextAlignment alignment) {
    auto label = Label::make();
    label->setText(text);
    label->setFontSize(kSectionTextSize);
    label->setTextColor(kSectionTextGrey);
    label->setTextAlignment(alignment);
    label->setNumberOfLines(0);
    return label;
}

}  // namespace

double TableViewDelegate::heightForRowAtIndexPath(TableView& table, const IndexPath&) { return table.rowHeight(); }

// Highlights the row under a resting finger. It never recognizes: any
// recognizer that does (the tap selecting the row, a scroll, a control
// inside the row) makes it fail, which ends the highlight.
class RowPressTracker : public GestureRecognizer {
public:
    explicit RowPressTracker(TableView& table) : table_(table) {}
    // Letting every recognizer prevent this one is what ends the highlight as soon as a tap or
    // scroll wins.
    bool canBePreventedBy(const GestureRecognizer&) const override { return true; }

protected:
    void touchBegan(const Touch& touch) override {
        if (onControl(touch) || !table_.rowsSelectable()) return;
        const auto path = table_.indexPathForRowAtPoint(touch.locationInView(&table_));
        if (!path) return;
        if (TableViewCell* cell = table_.cellForRowAtIndexPath(*path)) {
            // Held weakly, so a cell that goes away during the press is not kept alive just to
            // lose its highlight.
            pressed_ = std::static_pointer_cast<TableViewCell>(cell->self());
            cell->setHighlighted(true);
        }
    }
    void touchMoved(const Touch&) override {}
    // A lifted finger also ends in Failed, so didFail is the single place where the highlight is
    // cleared.
    void touchEnded(const Touch&) override { setState(GestureState::Failed); }
    void didFail() override {
        if (auto cell = pressed_.lock()) cell->setHighlighted(false);
        pressed_.reset();
    }

private:
    // A control inside the row handles its own touches.
    bool onControl(const Touch& touch) const {
        // Walks from the touched view up to the table, so a touch on a label inside a button
        // counts as a touch on the button.
        for (const View* v = touch.view.get(); v && v != &table_; v = v->superview())
            if (dynamic_cast<const Control*>(v)) return true;
        return false;
    }
    TableView& table_;
    std::weak_ptr<TableViewCell> pressed_;
};

TableView::TableView(Rect frame, TableViewStyle style)
    : ScrollView(frame), style_(style), tap_(std::make_shared<TapGestureRecognizer>()) {
    setBackgroundColor(style == TableViewStyle::grouped ? groupedBackgroundColor() : Color::white());
    tap_->addTarget([this](GestureRecognizer&) { tapped(); });
    addGestureRecognizer(tap_);
    addGestureRecognizer(std::make_shared<RowPressTracker>(*this));
}

TableView::~TableView() = default;

void TableView::setDataSource(TableViewDataSource* d) {
    dataSource_ = d;
    // Also right for a null source: the geometry then has no sections and the table is empty.
    reloadData();
}

void TableView::setDelegate(TableViewDelegate* d) {
    delegate_ = d;
    reloadData();
}

// ---- geometry

// Footer texts wrap at the width, so a new width lays the sections out anew.
void TableView::ensureGeometry() const {
    if (!geometryValid_ || geometryWidth_ != bounds().width()) computeGeometry();
}

// Asks the data source and delegate for everything that decides where things go.
void TableView::computeGeometry() const {
    auto& self = const_cast<TableView&>(*this);  // the protocols take the table to ask about
    sections_.clear();
    // Marked valid before the data source is asked, so a callback that queries this table reads
    // the sections built so far instead of starting the computation again without end.
    geometryValid_ = true;
    geometryWidth_ = bounds().width();
    sectionViewsStale_ = true;  // the header and footer views were asked for again
    if (!dataSource_) return;
    // A negative count is taken as zero, here and for the rows below.
    const std::int64_t count = std::max<std::int64_t>(0, dataSource_->numberOfSectionsInTableView(self));
    const double textWidth = std::max(0.0, bounds().width() - 2 * kTextInset);
    double y = 0;
    for (std::int64_t s = 0; s < count; ++s) {
        Section sec;
        sec.header = dataSource_->titleForHeaderInSection(self, s);
        sec.footer = dataSource_->titleForFooterInSection(self, s);
        if (delegate_) {
            sec.footerAlignment = delegate_->alignmentForFooterInSection(self, s);
            sec.headerView = delegate_->viewForHeaderInSection(self, s);
            sec.footerView = delegate_->viewForFooterInSection(self, s);
        }
        const double asked = delegate_ ? delegate_->heightForHeaderInSection(self, s) : TableViewAutomaticDimension;
        // An answer of zero or more is used as given. A negative one falls back to the custom
        // view's own height, then to the standard spacing: 35 + 20.5 = 55.5 for a first section
        // with a title, 17.5 + 20.5 = 38 for a later one, 17.5 for a later one without.
        if (asked >= 0) sec.headerHeight = asked;
        else if (sec.headerView) sec.headerHeight = sec.headerView->frame().height();
        else sec.headerHeight = (s == 0 ? kFirstHeaderHeight : kSectionGap) + (sec.header.empty() ? 0 : kTitleHeaderGap);
        sec.headerTop = y;
        y += sec.headerHeight;

        const std::int64_t rows = std::max<std::int64_t>(0, dataSource_->numberOfRowsInSection(self, s));
        for (std::int64_t r = 0; r < rows; ++r) {
            const double h = delegate_ ? delegate_->heightForRowAtIndexPath(self, {s, r}) : rowHeight_;
            // Tops are running sums in content coordinates: after a header of 35, rows of 44 start
            // at 35, 79 and 123. Changing one height moves everything below it, which is why the
            // geometry is always rebuilt whole.
            sec.rowTops.push_back(y);
            sec.rowHeights.push_back(std::max(0.0, h));
            y += sec.rowHeights.back();
        }

        const double footerAsked = delegate_ ? delegate_->heightForFooterInSection(self, s) : TableViewAutomaticDimension;
        if (footerAsked >= 0) {
            sec.footerHeight = footerAsked;
        } else if (sec.footerView) {
            sec.footerHeight = sec.footerView->frame().height();
        } else {
            // This label only measures the text and is then dropped; the one shown is made in
            // placeSectionViews. Both come from sectionLabel and use the same text width, so the
            // space kept here fits the text drawn there.
            const auto label = sectionLabel(sec.footer, sec.footerAlignment);
            const double text = sec.footer.empty() ? 0 : label->sizeThatFits({textWidth, 0}).height + kFooterTextTop;
            // The gap below this group joins the gap above the next one: 17.5 + 17.5 = 35 between
            // two groups without texts.
            sec.footerHeight = kSectionGap + text;
        }
        sec.footerTop = y;
        y += sec.footerHeight;
        sections_.push_back(std::move(sec));
    }
}

std::int64_t TableView::numberOfSections() const {
    ensureGeometry();
    return std::int64_t(sections_.size());
}

std::int64_t TableView::numberOfRowsInSection(std::int64_t section) const {
    ensureGeometry();
    // A section out of range has zero rows, so callers can check a whole path by comparing its row
    // with this count.
    if (section < 0 || section >= std::int64_t(sections_.size())) return 0;
    return std::int64_t(sections_[std::size_t(section)].rowTops.size());
}

Rect TableView::rectForRowAtIndexPath(const IndexPath& p) const {
    // The count also brings the geometry up to date and rejects a bad section, so sections_ can be
    // indexed directly below.
    if (p.row < 0 || p.row >= numberOfRowsInSection(p.section)) return {};
    const Section& sec = sections_[std::size_t(p.section)];
    return {0, sec.rowTops[std::size_t(p.row)], bounds().width(), sec.rowHeights[std::size_t(p.row)]};
}

Rect TableView::rectForHeaderInSection(std::int64_t section) const {
    if (section < 0 || section >= numberOfSections()) return {};
    const Section& sec = sections_[std::size_t(section)];
    return {0, sec.headerTop, bounds().width(), sec.headerHeight};
}

Rect TableView::rectForFooterInSection(std::int64_t section) const {
    if (section < 0 || section >= numberOfSections()) return {};
    const Section& sec = sections_[std::size_t(section)];
    return {0, sec.footerTop, bounds().width(), sec.footerHeight};
}

std::optional<IndexPath> TableView::indexPathForRowAtPoint(Point p) const {
    ensureGeometry();
    // The top edge belongs to a row and the bottom edge to the next: with rows of 44 from 35 on, y
    // 79 hits the second row. Headers, footers and rows of zero height are never hit.
    for (std::size_t s = 0; s < sections_.size(); ++s) {
        const Section& sec = sections_[s];
        for (std::size_t r = 0; r < sec.rowTops.size(); ++r)
            if (p.y >= sec.rowTops[r] && p.y < sec.rowTops[r] + sec.rowHeights[r] && p.x >= 0 && p.x < bounds().width())
                return IndexPath{std::int64_t(s), std::int64_t(r)};
    }
    return std::nullopt;
}

// ---- reloading

void TableView::reloadData() {
    // Comes first, while the cells and rows the drag refers to are still in place.
    abandonRowDrag();
    // The cells go to the pool, not away, so the next layout can dequeue them for the new data.
    for (const auto& [path, cell] : visible_) recycle(cell);
    visible_.clear();
    geometryValid_ = false;
    // The selection stays if its row still exists. With a selection set, this check already asks
    // the data source for the new geometry, before any layout.
    if (selected_ && (selected_->row >= numberOfRowsInSection(selected_->section))) selected_.reset();
    setNeedsLayout();
}

void TableView::reloadRowsAtIndexPaths(const std::vector<IndexPath>& paths, bool animated) {
    // The new contents may have another height; the layout requested at the end then moves every
    // row to its place.
    geometryValid_ = false;
    for (const IndexPath& p : paths) {
        auto it = visible_.find(p);
        // A row out of view has no cell to replace and gets fresh contents when it scrolls in.
        if (it == visible_.end()) continue;
        const Rect frame = it->second->frame();
        // Recycled before the new cell is requested, so the data source can dequeue this very
        // cell. The old frame was saved above because the replacement starts out there.
        recycle(it->second);
        visible_.erase(it);
        const auto cell = makeCell(p);
        if (!cell) continue;
        View::performWithoutAnimation([&] { cell->setFrame(frame); });
        if (animated) addFadeTransition(*cell, kRowChangeDuration);
    }
    setNeedsLayout();
}

void TableView::insertRowsAtIndexPaths(const std::vector<IndexPath>& paths, bool animated) {
    applyRowChanges({}, paths, animated);
}

void TableView::deleteRowsAtIndexPaths(const std::vector<IndexPath>& paths, bool animated) {
    applyRowChanges(paths, {}, animated);
}

// The cells that stay move to their new rows; removed ones fade out and
// leave at the end; new rows in view fade in.
void TableView::applyRowChanges(const std::vector<IndexPath>& removedList, const std::vector<IndexPath>& insertedList,
                                bool animated) {
    // As sets, the lists may come in any order and hold duplicates.
    const std::set<IndexPath> removed(removedList.begin(), removedList.end());
    const std::set<IndexPath> inserted(insertedList.begin(), insertedList.end());
    std::map<IndexPath, TableViewCell::Ptr> kept;
    std::vector<TableViewCell::Ptr> leaving;
    for (const auto& [path, cell] : visible_) {
        // The cells are rekeyed, not made again: one whose row remains goes under its new path,
        // and one whose row was removed leaves visible_, so layout no longer moves or recycles it.
        if (auto to = movedRow(path, removed, inserted)) kept[*to] = cell;
        else leaving.push_back(cell);
    }
    visible_ = std::move(kept);
    // The selection follows its row to the new path and is dropped when that row is deleted.
    if (selected_) selected_ = movedRow(*selected_, removed, inserted);
    geometryValid_ = false;

    if (!animated) {
        for (const auto& cell : leaving) recycle(cell);
        setNeedsLayout();
        return;
    }
    // The layout runs inside the block, so the remaining cells glide to their new frames while the
    // leaving ones fade. The inserted paths are matched against the new geometry, so they count
    // rows as they are after the change.
    View::animate(kRowChangeDuration, [&] {
        for (const auto& cell : leaving) cell->setAlpha(0);
        layoutRows(inserted);
    }, [table = std::weak_ptr<View>(self()), leaving](bool) {
        // The table may have gone with its page meanwhile.
        auto alive = std::static_pointer_cast<TableView>(table.lock());
        // The leaving cells stay subviews until the fade ends, and the captured list keeps them
        // alive. Their alpha goes back to 1 so that a pooled cell is not invisible when it is used
        // again.
        for (const auto& cell : leaving) {
            if (alive) alive->recycle(cell);
            View::performWithoutAnimation([&] { cell->setAlpha(1); });
        }
    });
}

// ---- cells

TableViewCell::Ptr TableView::dequeueReusableCellWithIdentifier(const std::string& identifier) {
    auto it = pool_.find(identifier);
    if (it == pool_.end() || it->second.empty()) return nullptr;
    // The cell recycled last comes back first, and prepareForReuse runs before the data source
    // fills it.
    auto cell = it->second.back();
    it->second.pop_back();
    cell->prepareForReuse();
    return cell;
}

void TableView::recycle(const TableViewCell::Ptr& cell) {
    // A cell must not carry an open delete confirmation or a running animation over to the row it
    // shows next.
    if (confirming_.lock() == cell) hideDeleteConfirmation(false);
    cell->layer().removeAllAnimations();
    cell->removeFromSuperview();
    // A cell without an identifier could never be asked for again, so it is not pooled.
    if (!cell->reuseIdentifier().empty()) pool_[cell->reuseIdentifier()].push_back(cell);
}

TableViewCell::Ptr TableView::makeCell(const IndexPath& p) {
    if (!dataSource_) return nullptr;
    auto cell = dataSource_->cellForRowAtIndexPath(*this, p);
    if (!cell) return nullptr;
    // A data source may hand back a cell that is still shown elsewhere.
    for (auto it = visible_.begin(); it != visible_.end(); ++it)
        if (it->second == cell) {
            // The old entry goes so that one cell never stands for two paths, where layout would
            // place it twice.
            visible_.erase(it);
            break;
        }
    // Put at the bottom, so headers, footers and other subviews stay above the rows.
    insertSubview(cell, 0);
    if (editing_) configureEditing(*cell, p);
    cell->setEditing(editing_, false);
    // Restores the look of a selected row that was scrolled away and back. With no selection the
    // empty optional equals no path, so this is false.
    cell->setSelected(selected_ == p);
    visible_[p] = cell;
    return cell;
}

TableViewCell* TableView::cellForRowAtIndexPath(const IndexPath& p) {
    // Layout runs first so that a pending reload or scroll is reflected. The result is still null
    // for a row out of view.
    layoutIfNeeded();
    auto it = visible_.find(p);
    return it == visible_.end() ? nullptr : it->second.get();
}

std::optional<IndexPath> TableView::indexPathForCell(const TableViewCell* cell) const {
    for (const auto& [path, c] : visible_)
        if (c.get() == cell) return path;
    return std::nullopt;
}

std::vector<IndexPath> TableView::indexPathsForVisibleRows() {
    layoutIfNeeded();
    std::vector<IndexPath> paths;
    for (const auto& [path, cell] : visible_) paths.push_back(path);
    return paths;
}

View* TableView::headerViewForSection(std::int64_t section) const {
    auto it = headerViews_.find(section);
    return it == headerViews_.end() ? nullptr : it->second.get();
}

View* TableView::footerViewForSection(std::int64_t section) const {
    auto it = footerViews_.find(section);
    return it == footerViews_.end() ? nullptr : it->second.get();
}

// ---- layout

void TableView::layoutSubviews() { layoutRows({}); }

// Section views and the cells in view at their places; the rows in
// `appearing` fade in (inside an animation block).
void TableView::layoutRows(const std::set<IndexPath>& appearing) {
    ensureGeometry();
    // The content ends at the bottom of the last footer. It is set before anything is placed, and
    // the section views come before the cells.
    const double height = sections_.empty() ? 0 : sections_.back().footerTop + sections_.back().footerHeight;
    setContentSize({bounds().width(), height});
    placeSectionViews();
    placeCells(appearing);
}

namespace {

// The view showing a section's header or footer: the custom one, else a
// label of the text (the one shown before when its text and alignment are
// unchanged, so it moves with the rows instead of jumping), else none.
View::Ptr sectionView(const View::Ptr& custom, const std::string& text, TextAlignment alignment, const View::Ptr& shown) {
    if (custom) return custom;
    if (text.empty()) return nullptr;
    // A null or non-label view gives null here, and a new label is made.
    auto* label = dynamic_cast<Label*>(shown.get());
    if (label && label->text() == text && label->textAlignment() == alignment) return shown;
    return sectionLabel(text, alignment);
}

}  // namespace

void TableView::placeSectionViews() {
    // Views are matched up again only after the geometry was recomputed; a plain scroll just sets
    // frames further down.
    if (sectionViewsStale_) {
        std::map<std::int64_t, View::Ptr> headers, footers;
        for (std::size_t s = 0; s < sections_.size(); ++s) {
            const Section& sec = sections_[s];
            const auto key = std::int64_t(s);
            // The upper-cased text is what the label holds, so that is what must be compared for
            // reuse. Looking up a missing key adds a null entry to the old map, hence the null
            // test in the removal loop.
            if (auto v = sectionView(sec.headerView, upperCased(sec.header), TextAlignment::left, headerViews_[key])) headers[key] = v;
            if (auto v = sectionView(sec.footerView, sec.footer, sec.footerAlignment, footerViews_[key])) footers[key] = v;
        }
        // A custom view may have been moved to another parent meanwhile, so only views still in
        // this table are removed. Those kept are added again just below.
        for (auto* views : {&headerViews_, &footerViews_})
            for (const auto& [s, v] : *views)
                if (v && v->superview() == this) v->removeFromSuperview();
        headerViews_ = std::move(headers);
        footerViews_ = std::move(footers);
        for (auto* views : {&headerViews_, &footerViews_})
            for (const auto& [s, v] : *views) addSubview(v);
        sectionViewsStale_ = false;
    }
    const double w = bounds().width(), textWidth = std::max(0.0, w - 2 * kTextInset);
    for (const auto& [s, v] : headerViews_) {
        const Section& sec = sections_[std::size_t(s)];
        const double top = sec.headerTop + sectionShiftInDrag(s, false);
        if (sec.headerView) {
            v->setFrame({0, top, w, sec.headerHeight});
            continue;
        }
        const double h = static_cast<Label&>(*v).sizeThatFits({textWidth, 0}).height;
        // Header text sits on the bottom of its space: in a header 55.5 high at top 0, text 16
        // high starts at 55.5 - 7 - 16 = 32.5. Footer text hangs from the top instead, 7 below it.
        v->setFrame({kTextInset, top + sec.headerHeight - kHeaderTextBottom - h, textWidth, h});
    }
    for (const auto& [s, v] : footerViews_) {
        const Section& sec = sections_[std::size_t(s)];
        const double top = sec.footerTop + sectionShiftInDrag(s, true);
        if (sec.footerView) {
            v->setFrame({0, top, w, sec.footerHeight});
            continue;
        }
        const double h = static_cast<Label&>(*v).sizeThatFits({textWidth, 0}).height;
        v->setFrame({kTextInset, top + kFooterTextTop, textWidth, h});
    }
}

void TableView::placeCells(const std::set<IndexPath>& appearing) {
    // While a row is dragged the others stand up to its height off their places.
    const double slack = drag_ ? drag_->height : 0;
    // The negative inset widens the range above and below, so a row pushed into view by the drag
    // has a cell.
    const Rect seen = bounds().insetBy(0, -slack);
    std::set<IndexPath> wanted;
    for (std::size_t s = 0; s < sections_.size(); ++s)
        for (std::size_t r = 0; r < sections_[s].rowTops.size(); ++r) {
            const double top = sections_[s].rowTops[r], bottom = top + sections_[s].rowHeights[r];
            // A row that only touches the edge of the range does not count as in view.
            if (bottom > seen.minY() && top < seen.maxY()) wanted.insert({std::int64_t(s), std::int64_t(r)});
        }
    // Cells out of view are recycled before new ones are made, so a scroll can reuse the cell that
    // left at one end for the row entering at the other. The dragged cell is kept even when its
    // row is out of range, since the finger still holds it.
    for (auto it = visible_.begin(); it != visible_.end();) {
        if (wanted.contains(it->first) || isDragged(*it->second)) {
            ++it;
            continue;
        }
        recycle(it->second);
        it = visible_.erase(it);
    }
    for (const IndexPath& p : wanted) {
        const Rect frame = rectForRowAtIndexPath(p);
        const bool last = p.row + 1 == numberOfRowsInSection(p.section);
        auto found = visible_.find(p);
        TableViewCell::Ptr cell = found != visible_.end() ? found->second : nullptr;
        if (!cell) {
            cell = makeCell(p);
            if (!cell) continue;
            const bool fades = appearing.contains(p);
            // Without this, a new cell inside an animation block would slide in from wherever its
            // last use left it. Only the alpha set after it is animated, which makes the fade from
            // 0 to 1.
            View::performWithoutAnimation([&] {
                cell->setFrame(frame);
                if (drag_) placeDuringDrag(p, *cell);
                cell->setAlpha(fades ? 0.0f : 1.0f);
            });
            if (fades) cell->setAlpha(1);
        } else if (drag_) {
            placeDuringDrag(p, *cell);
        } else {
            // Inside the block of applyRowChanges this is the line that makes a remaining cell
            // glide to its new row.
            cell->setFrame(frame);
        }
        // Set on every pass, because an insert or delete can change which row is first or last
        // without making a new cell.
        cell->setSeparators(p.row == 0, last ? 0 : TableViewCell::margin, separatorColor_);
    }
}

// ---- selection

void TableView::selectRowAtIndexPath(const IndexPath& p, bool animated) {
    // One row at most is selected. The old one is cleared before the new path is checked, so a
    // path out of range leaves nothing selected.
    if (selected_ && *selected_ != p) deselectRowAtIndexPath(*selected_, animated);
    if (p.row < 0 || p.row >= numberOfRowsInSection(p.section)) return;
    selected_ = p;
    // A row out of view needs nothing here; makeCell gives its cell the selected look later.
    if (auto it = visible_.find(p); it != visible_.end()) it->second->setSelected(true, animated);
}

void TableView::deselectRowAtIndexPath(const IndexPath& p, bool animated) {
    // Naming a row other than the selected one does nothing.
    if (selected_ != p) return;
    selected_.reset();
    if (auto it = visible_.find(p); it != visible_.end()) it->second->setSelected(false, animated);
}

void TableView::tapped() {
    // The target may be called for other states too; only a finished tap counts.
    if (tap_->state() != GestureState::Ended) return;
    // A tap beside a delete confirmation only puts it away.
    if (!confirming_.expired()) {
        hideDeleteConfirmation(true);
        return;
    }
    if (!rowsSelectable()) return;
    const auto path = indexPathForRowAtPoint(tap_->locationInView(this));
    if (!path) return;
    // The row is selected before the delegate hears of it, so the delegate may deselect it from
    // the callback. Tapping the selected row again tells the delegate again, while selecting from
    // code never does.
    selectRowAtIndexPath(*path, false);
    if (delegate_) delegate_->didSelectRowAtIndexPath(*this, *path);
}

}  // namespace ui
