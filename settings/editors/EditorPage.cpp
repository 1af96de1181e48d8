/*
 * Builds a page around one table and serves as that table's data source and delegate until the
 * page is destroyed. The table comes into being in loadView(), so methods that can run earlier
 * have to allow for a null table_. Appearance calls put the page theme on and take it off again.
 * scheduleCaching() lets a subclass's cacheData() run later on the main run loop, and the two row
 * helpers fill cells for the time before and after it.
 */
#include "settings/editors/EditorPage.h"

#include "platform/foundation/DeviceFacts.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Window.h"
#include "settings/pages/PageTheme.h"

namespace settings::editors {

namespace {

constexpr ui::Size kDefaultSize{320, 480};
constexpr double kLoadingIndicatorSide = 24;
// From this system version on, pages are drawn beneath the navigation bar.
constexpr double kPagesUnderBarsVersion = 847.2;
constexpr double kPortraitTopInset = 64;
constexpr double kLandscapeTopInset = 32;

// Without a key window the answer is portrait.
bool interfaceIsLandscape() {
    const ui::Window* key = ui::Window::keyWindow();
    return key && key->bounds().width() > key->bounds().height();
}

}  // namespace

EditorPage::EditorPage(std::optional<ui::Size> contentSize)
    : host::PSViewController(contentSize.value_or(kDefaultSize)) {}

// The table is shared and may outlive the page, so its pointers back to the page are cleared.
EditorPage::~EditorPage() {
    if (cachingTimer_) cachingTimer_->invalidate();
    if (table_) {
        table_->setDataSource(nullptr);
        table_->setDelegate(nullptr);
    }
}

const ui::TableView::Ptr& EditorPage::table() {
    view();
    return table_;
}

ui::TableView::Ptr EditorPage::makeTable(ui::Rect frame) {
    return ui::TableView::make(frame, ui::TableViewStyle::grouped);
}

void EditorPage::loadView() {
    // The constructor passes on a size in every case, the default one if need be, so contentSize()
    // is dereferenced without a test.
    auto page = ui::View::make({{}, *contentSize()});
    table_ = makeTable(page->bounds());
    table_->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight);
    table_->setRowHeight(kRowHeight);
    table_->setDataSource(this);
    table_->setDelegate(this);
    page->addSubview(table_);
    setView(page);
}

void EditorPage::viewWillAppear(bool animated) {
    host::PSViewController::viewWillAppear(animated);
    pages::applyPageTheme(*this);
}

void EditorPage::viewWillDisappear(bool animated) {
    host::PSViewController::viewWillDisappear(animated);
    pages::clearPageTheme(*this);
}

void EditorPage::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) {
    table.deselectRowAtIndexPath(indexPath, true);
}

// The content keeps its place on screen when the inset changes.
void EditorPage::applyContentInset() {
    if (foundation::deviceFacts().coreFoundationVersion < kPagesUnderBarsVersion || !table_) return;
    const ui::EdgeInsets inset{interfaceIsLandscape() ? kLandscapeTopInset : kPortraitTopInset, 0, 0, 0};
    const ui::EdgeInsets was = table_->contentInset();
    if (was == inset) return;
    table_->setContentInset(inset);
    // Going from a top inset of 0 to 64 moves an offset of 0 to -64; turning to landscape then
    // changes the inset to 32 and the offset to -32.
    table_->setContentOffset({table_->contentOffset().x, table_->contentOffset().y - (inset.top - was.top)});
}

void EditorPage::scheduleCaching() {
    // The weak pointer is empty until a shared pointer owns the page, so calling this from a
    // constructor would leave the timer with nothing to do. While the callback runs, the locked
    // pointer keeps the page alive through cacheData().
    std::weak_ptr<runtime::Object> weak = weak_from_this();
    cachingTimer_ = foundation::RunLoop::main().scheduleTimer(kCachingDelay, false, [this, weak] {
        const auto alive = weak.lock();
        if (!alive) return;
        cachingTimer_->invalidate();
        cachingTimer_.reset();
        cacheData();
    });
}

void EditorPage::showLoading(ui::TableViewCell& cell, const std::string& text) {
    auto spinner = ui::ActivityIndicatorView::make(ui::ActivityIndicatorStyle::gray);
    spinner->setFrame({0, 0, kLoadingIndicatorSide, kLoadingIndicatorSide});
    spinner->startAnimating();
    cell.setAccessoryView(spinner);
    cell.setShowsReorderControl(false);
    cell.imageView().setImage(nullptr);
    cell.textLabel().setText(text);
}

// Cells are reused, so this undoes everything showLoading() may have set, the spinner and the
// hidden reorder control included.
void EditorPage::showApplication(ui::TableViewCell& cell, const ui::Image::Ptr& icon, const std::string& text) {
    cell.setAccessoryView(nullptr);
    cell.setShowsReorderControl(true);
    cell.imageView().setImage(icon);
    cell.textLabel().setText(text);
}

}  // namespace settings::editors
