// The table's own record of where its sections and rows go, and of a row
// being dragged: shared by its layout, its row changes and its row drags.
#pragma once

#include "platform/foundation/RunLoop.h"
#include "platform/ui/TableView.h"

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace ui {

struct TableView::Section {
    std::string header, footer;
    TextAlignment footerAlignment = TextAlignment::left;
    View::Ptr headerView, footerView;  // custom ones, or null
    double headerTop = 0, headerHeight = 0;
    std::vector<double> rowTops, rowHeights;
    double footerTop = 0, footerHeight = 0;
};

// Index paths while dragging are those of the rows as they will be once the
// dragged row is taken out of `source` and put in at `target`.
struct TableView::RowDrag {
    std::weak_ptr<TableViewCell> cell;
    IndexPath source, target;
    double grab = 0;    // the finger below the row's top
    double height = 0;  // the dragged row's
    Point finger;       // the finger's last place in the table's bounds (what shows)
    std::shared_ptr<foundation::Timer> autoscroll;
    ~RowDrag() {
        if (autoscroll) autoscroll->invalidate();
    }
};

// Where an old row lands once `removed` (old paths) are gone and `inserted`
// (new paths) are in; nothing for a removed row.
inline std::optional<IndexPath> movedRow(IndexPath p, const std::set<IndexPath>& removed, const std::set<IndexPath>& inserted) {
    if (removed.contains(p)) return std::nullopt;
    std::int64_t row = p.row;
    for (const IndexPath& r : removed)
        if (r.section == p.section && r.row < p.row) --row;
    for (const IndexPath& i : inserted)
        if (i.section == p.section && i.row <= row) ++row;
    return IndexPath{p.section, row};
}

}  // namespace ui
