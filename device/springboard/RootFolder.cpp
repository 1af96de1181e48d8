/*
 * Lays out the home screen's dock and icon pages inside one view. A layout pass sizes the dock
 * first, lets the dock's list place what it can, then spreads the page icons and the dock's
 * leftovers over a grid. The orientation and the dock-fills-view flag are only stored by their
 * setters, so they take effect at the next pass. Through the runtime, a rotation message to the
 * controller triggers that pass on its view.
 */
#include "device/springboard/RootFolder.h"

#include <algorithm>
#include <cmath>

namespace springboard {

RootFolderView::RootFolderView(DockIconListView::Ptr dockListView, std::vector<IconView::Ptr> pageIcons)
    : dockListView_(std::move(dockListView)), pageIcons_(std::move(pageIcons)), pagesView_(ui::View::make()) {
    pagesView_->setClipsToBounds(true);
    addSubview(pagesView_);
}

// The previous dock leaves the tree before the new one enters; null just removes it. The new dock
// has no frame from here until the next layout pass.
void RootFolderView::setDockView(DockView::Ptr dockView) {
    if (dockView_) dockView_->removeFromSuperview();
    dockView_ = std::move(dockView);
    if (dockView_) addSubview(dockView_);
}

// For 320 x 480 in portrait this is {0, 384, 320, 96}; for 480 x 320 in landscape, {384, 0, 96,
// 320}. Any orientation other than 1 or 2 counts as landscape.
ui::Rect RootFolderView::dockFrame() const {
    ui::Rect b = bounds();
    if (dockFillsView_) return b;
    if (isPortrait(orientation_)) return {0, b.height() - kDockThickness, b.width(), kDockThickness};
    return {b.width() - kDockThickness, 0, kDockThickness, b.height()};
}

void RootFolderView::layoutForOrientation() {
    ui::Rect b = bounds();
    bool portrait = isPortrait(orientation_);
    // A dock that fills the view follows the view's shape and ignores the orientation: 800 x 96
    // gives a row even in landscape.
    bool dockRow = dockFillsView_ ? b.width() >= b.height() : portrait;
    pagesView_->setHidden(dockFillsView_);
    if (dockFillsView_) {
        pagesView_->setFrame({});
    } else {
        pagesView_->setFrame(portrait ? ui::Rect{0, 0, b.width(), b.height() - kDockThickness}
                                      : ui::Rect{0, 0, b.width() - kDockThickness, b.height()});
    }
    std::vector<IconView::Ptr> overflow;
    if (dockView_) {
        dockView_->setFrame(dockFrame());
        dockView_->layoutContents();
    }
    if (dockListView_) {
        // The list keeps the dock's size even when it is not shown in the dock view.
        dockListView_->setFrame({{0, 0}, dockFrame().size});
        overflow = dockListView_->layoutIcons(orientation_, !dockRow);
    }
    // Works on a copy, so pageIcons_ keeps only the real page icons and the overflow is worked out
    // afresh on each pass.
    std::vector<IconView::Ptr> icons = pageIcons_;
    icons.insert(icons.end(), overflow.begin(), overflow.end());
    layoutPages(icons);
}

void RootFolderView::layoutPages(const std::vector<IconView::Ptr>& icons) {
    constexpr double kColumnPitch = 90, kRowPitch = 88;
    ui::Rect area = pagesView_->bounds();
    // The lower bound of 1 matters when the pages' frame is empty: the floor gives 0 columns and,
    // after the status bar is subtracted, -1 rows, which would break the conversion to an unsigned
    // size and the divisions below.
    std::size_t columns = std::size_t(std::max(1.0, std::floor(area.width() / kColumnPitch)));
    std::size_t rows = std::size_t(std::max(1.0, std::floor((area.height() - kStatusBarHeight) / kRowPitch)));
    std::size_t perPage = columns * rows;
    ui::Size item = IconView::kDefaultSize;
    // An area of 320 x 384 gives 3 columns and 4 rows, so 12 icons a page, with gaps of (320 -
    // 180) / 4 = 35 and rows 364 / 4 = 91 high. Icon 4 then sits in column 1, row 1, at x = 35 +
    // 95 = 130 and y = 20 + 91 + 8.5 = 119.5.
    double gap = (area.width() - double(columns) * item.width) / double(columns + 1);
    double rowHeight = (area.height() - kStatusBarHeight) / double(rows);

    pages_.clear();
    for (std::size_t i = 0; i < icons.size(); ++i) {
        std::size_t page = i / perPage, slot = i % perPage;
        // The index rises by one, so page is at most one past the end and a single append is
        // enough.
        if (page == pages_.size()) pages_.emplace_back();
        pages_[page].push_back(icons[i]);
        double x = double(page) * area.width() + gap + double(slot % columns) * (item.width + gap);
        double y = kStatusBarHeight + double(slot / columns) * rowHeight + (rowHeight - item.height) / 2;
        icons[i]->setFrame({{x, y}, item});
        // The pages do not scroll: only the first is ever on screen, and
        // icons of the others stay out of the tree, never drawn, laid out or
        // given their artwork.
        if (page == 0)
            pagesView_->addSubview(icons[i]);
        else if (icons[i]->superview() == pagesView_.get())
            icons[i]->removeFromSuperview();
    }
}

// Matches by address. The view tree and pages() are not touched here; pages() is rebuilt by the
// next layout.
void RootFolderView::removeIcon(const IconView* icon) {
    std::erase_if(pageIcons_, [&](const IconView::Ptr& v) { return v.get() == icon; });
    if (dockListView_) dockListView_->removeIcon(icon);
}

void registerRootFolderClasses() {
    auto& view = runtime::registerClass("SBRootFolderView", "UIView");
    view.addInstanceMethod("_layoutSubviews", [](const runtime::ObjectPtr& self, const runtime::Args&) {
        static_cast<RootFolderView&>(*self).layoutForOrientation();
        return runtime::Value();
    });
    view.addField("_dockView", [](runtime::Object& self) {
        return runtime::Value(static_cast<RootFolderView&>(self).dockView());
    });
    auto& controller = runtime::registerClass("SBRootFolderController");
    controller.addInstanceMethod("didRotateFromInterfaceOrientation:", [](const runtime::ObjectPtr& self, const runtime::Args&) {
        // Sent as a message instead of calling layoutForOrientation directly, so the
        // implementation registered under that name is the one that runs. The message's argument
        // is not read: the new orientation must already be set on the view.
        runtime::send(static_cast<RootFolderController&>(*self).view(), "_layoutSubviews");
        return runtime::Value();
    });
}

}  // namespace springboard
