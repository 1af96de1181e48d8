// The root folder of the home screen ("SBRootFolderView"): the icon pages and
// the dock, laid out for the interface orientation. Portrait: the dock is a
// full-width strip 96 points high at the bottom of the screen. Landscape: a
// full-height strip 96 points wide at the right. The pages fill the rest.
#pragma once

#include "device/springboard/Dock.h"
#include "device/springboard/IconView.h"
#include "platform/ui/View.h"

#include <cstdint>
#include <vector>

namespace springboard {

inline bool isPortrait(std::int64_t orientation) { return orientation == 1 || orientation == 2; }

class RootFolderView : public ui::View {
public:
    using Ptr = std::shared_ptr<RootFolderView>;
    static constexpr double kDockThickness = 96;
    static constexpr double kStatusBarHeight = 20;

    RootFolderView(DockIconListView::Ptr dockListView, std::vector<IconView::Ptr> pageIcons);
    const char* className() const override { return "SBRootFolderView"; }

    void setDockView(DockView::Ptr dockView);
    const DockView::Ptr& dockView() const { return dockView_; }
    const DockIconListView::Ptr& dockListView() const { return dockListView_; }
    void setInterfaceOrientation(std::int64_t orientation) { orientation_ = orientation; }
    // A desktop's dock window: the dock fills the view (a row when it is
    // wider than high, else a column) and no page shows.
    void setDockFillsView(bool fills) { dockFillsView_ = fills; }
    void addPageIcon(IconView::Ptr icon) { pageIcons_.push_back(std::move(icon)); }

    // The host's own layout pass: the dock's strip, the stock icon row, then
    // the pages with the icons the dock could not place after the page icons.
    void layoutForOrientation();
    // The icons on each page after the last layout, page by page; only the
    // first page's are in the view tree.
    const std::vector<std::vector<IconView::Ptr>>& pages() const { return pages_; }
    ui::Rect dockFrame() const;
    void removeIcon(const IconView* icon);

private:
    void layoutPages(const std::vector<IconView::Ptr>& icons);

    DockIconListView::Ptr dockListView_;
    std::vector<IconView::Ptr> pageIcons_;
    DockView::Ptr dockView_;
    ui::View::Ptr pagesView_;
    std::vector<std::vector<IconView::Ptr>> pages_;
    std::int64_t orientation_ = 1;
    bool dockFillsView_ = false;
};

// The root folder's controller ("SBRootFolderController"); told after the
// interface rotated, it lays its view out again through the runtime.
class RootFolderController : public runtime::Object {
public:
    explicit RootFolderController(RootFolderView::Ptr view) : view_(std::move(view)) {}
    const char* className() const override { return "SBRootFolderController"; }
    const RootFolderView::Ptr& view() const { return view_; }

private:
    RootFolderView::Ptr view_;
};

void registerRootFolderClasses();

}  // namespace springboard
