// The list page of the settings host: a grouped table of rows built from row
// descriptions. A group row starts a section (its title the header, its
// `footerText` and `footerAlignment` the footer); the rows after it fill the
// section. The rows are built once, on first use, by loadSpecifiers().
#pragma once

#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"
#include "settings/host/RowDescription.h"
#include "settings/host/TableCell.h"

#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace settings::host {

// The index of a row that is not on the page.
inline constexpr std::int64_t NSNotFound = std::numeric_limits<std::int64_t>::max();

// What every page of the bundle has: the row that opened it, if any.
class PSController {
public:
    virtual ~PSController() = default;
    const PSSpecifier::Ptr& specifier() const { return specifier_; }
    virtual void setSpecifier(PSSpecifier::Ptr specifier) { specifier_ = std::move(specifier); }

private:
    PSSpecifier::Ptr specifier_;
};

class PSListController : public ui::ViewController,
                         public PSController,
                         public ui::TableViewDataSource,
                         public ui::TableViewDelegate {
public:
    using Ptr = std::shared_ptr<PSListController>;
    const char* className() const override { return "PSListController"; }
    // The page takes the opening row's title unless it has its own.
    void setSpecifier(PSSpecifier::Ptr specifier) override;

    // The rows, built on first use.
    const std::vector<PSSpecifier::Ptr>& specifiers();
    // Builds the rows anew and shows them.
    void reloadSpecifiers();
    // Shows one row's value again.
    void reloadSpecifier(const PSSpecifier::Ptr& specifier, bool animated = false);
    // After `after` (at the end when it is not on the page).
    void insertSpecifier(const PSSpecifier::Ptr& specifier, const PSSpecifier::Ptr& after, bool animated);
    void removeSpecifier(const PSSpecifier::Ptr& specifier, bool animated);
    // The row's position among all rows, group rows included; NSNotFound when absent.
    std::int64_t indexOfSpecifier(const PSSpecifier::Ptr& specifier);
    // The rows of the n-th group, its group row first (empty past the last group).
    std::vector<PSSpecifier::Ptr> specifiersInGroup(std::int64_t group);
    // The row shown at an index path, or null.
    PSSpecifier::Ptr specifierAtIndexPath(const ui::IndexPath& indexPath);
    std::optional<ui::IndexPath> indexPathForSpecifier(const PSSpecifier::Ptr& specifier);

    // The page's read and write operations, for the rows built with them:
    // by default the value stored under the row's `key` in the file its
    // `defaults` names (nil when none is stored), and a write of the whole
    // file with that key set.
    virtual runtime::Value readPrefValue(PSSpecifier& row);
    virtual void setPrefValue(const runtime::Value& value, PSSpecifier& row);
    PSSpecifier::Getter pageGetter();
    PSSpecifier::Setter pageSetter();

    // The frames of the named views of the page's header, for the dump; none by default.
    virtual std::vector<std::pair<std::string, ui::Rect>> debugHeaderFrames() { return {}; }

    // The table (made with the view).
    const ui::TableView::Ptr& table();
    void loadView() override;

    // Table data source and delegate.
    std::int64_t numberOfSectionsInTableView(ui::TableView&) override;
    std::int64_t numberOfRowsInSection(ui::TableView&, std::int64_t section) override;
    ui::TableViewCell::Ptr cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) override;
    std::string titleForHeaderInSection(ui::TableView&, std::int64_t section) override;
    std::string titleForFooterInSection(ui::TableView&, std::int64_t section) override;
    ui::TextAlignment alignmentForFooterInSection(ui::TableView&, std::int64_t section) override;
    double heightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) override;
    // Opens the row's page, or runs its button action.
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) override;

protected:
    // The page's rows; the base has none.
    virtual std::vector<PSSpecifier::Ptr> loadSpecifiers() { return {}; }

private:
    struct Group {
        PSSpecifier::Ptr header;  // null for rows before the first group row
        std::vector<PSSpecifier::Ptr> rows;
    };
    const std::vector<Group>& groups();
    void rowsChanged() { groupsValid_ = false; }
    const PSSpecifier* groupRow(std::int64_t section);
    void openDetail(const PSSpecifier::Ptr& row);

    std::vector<PSSpecifier::Ptr> specifiers_;
    bool loaded_ = false;
    std::vector<Group> groups_;
    bool groupsValid_ = false;
    ui::TableView::Ptr table_;
};

}  // namespace settings::host
