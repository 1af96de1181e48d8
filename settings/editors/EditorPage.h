// What the list editors share: a page view holding a grouped table of two
// sections that the page answers for, 44-point rows not indented while
// editing, the page theme while shown, the inset under the navigation bar,
// the directory query deferred until the page is on screen, and the rows
// shown while it has not run.
#pragma once

#include "platform/foundation/RunLoop.h"
#include "platform/ui/TableView.h"
#include "settings/editors/ApplicationEntry.h"
#include "settings/host/ViewController.h"

#include <memory>
#include <optional>

namespace settings::editors {

class EditorPage : public host::PSViewController, public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    explicit EditorPage(std::optional<ui::Size> contentSize);
    ~EditorPage() override;

    // The page's table (the view is made on first use).
    const ui::TableView::Ptr& table();
    void loadView() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    std::int64_t numberOfSectionsInTableView(ui::TableView&) override { return 2; }
    bool canMoveRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return true; }
    double heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return kRowHeight; }
    bool shouldIndentWhileEditingRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return false; }
    // Selecting a row only deselects it again.
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) override;

    // The state of the navigation bar's switch, for pages that have one.
    virtual std::optional<bool> navigationSwitchState() const { return std::nullopt; }

    static constexpr double kRowHeight = 44;
    static constexpr double kCachingDelay = 0.2;

protected:
    virtual ui::TableView::Ptr makeTable(ui::Rect frame);
    // Under the navigation bar on systems that draw the page beneath it:
    // 64 points from the top, 32 in landscape.
    void applyContentInset();
    // Runs cacheData() once, 0.2 seconds from now, while the page lives.
    void scheduleCaching();
    virtual void cacheData() {}

    // A row cell of class Cell, reused when one is pooled.
    template <class Cell>
    std::shared_ptr<Cell> dequeueCell(ui::TableView& table) {
        if (auto reused =
                std::dynamic_pointer_cast<Cell>(table.dequeueReusableCellWithIdentifier(Cell::kReuseIdentifier)))
            return reused;
        return std::make_shared<Cell>(ui::TableViewCellStyle::defaultStyle, Cell::kReuseIdentifier);
    }
    // The row shown until the query has run: a spinning grey indicator and the text.
    static void showLoading(ui::TableViewCell& cell, const std::string& text);
    // An application row: its icon (none when it has none) and `text`, with a reorder control.
    static void showApplication(ui::TableViewCell& cell, const ui::Image::Ptr& icon, const std::string& text);

private:
    ui::TableView::Ptr table_;
    std::shared_ptr<foundation::Timer> cachingTimer_;
};

}  // namespace settings::editors
