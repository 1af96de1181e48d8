// The stock dock: the dock view ("SBDockView") with its background, and the
// icon list inside it ("SBDockIconListView").
#pragma once

#include "device/springboard/IconView.h"
#include "platform/ui/View.h"

#include <cstdint>
#include <vector>

namespace springboard {

// The row (or, in landscape, the column) of dock icons. How many it places
// is asked through the runtime on every layout: iconColumnsOrRows (class) x
// iconRowsForInterfaceOrientation: (class) icons, spaced for
// iconsInRowForSpacingCalculation (instance) slots.
class DockIconListView : public ui::View {
public:
    using Ptr = std::shared_ptr<DockIconListView>;
    static constexpr std::int64_t kPhoneColumns = 4;
    static constexpr std::int64_t kPadColumns = 6;

    explicit DockIconListView(std::vector<IconView::Ptr> icons) : icons_(std::move(icons)) {}
    const char* className() const override { return "SBDockIconListView"; }

    const std::vector<IconView::Ptr>& icons() const { return icons_; }
    void removeIcon(const IconView* icon);
    // The icons in the dock after the last layout.
    const std::vector<IconView::Ptr>& placedIcons() const { return placed_; }

    // Places what the counts allow, in order, across the bounds (down them
    // when `vertical`); returns the icons it could not place.
    std::vector<IconView::Ptr> layoutIcons(std::int64_t orientation, bool vertical);

private:
    std::vector<IconView::Ptr> icons_;
    std::vector<IconView::Ptr> placed_;
};

class DockView : public ui::View {
public:
    using Ptr = std::shared_ptr<DockView>;
    DockView();
    const char* className() const override { return "SBDockView"; }

    // What initWithDockListView:forSnapshot: does: keeps the list and shows it.
    void initWithListView(DockIconListView::Ptr listView);
    const DockIconListView::Ptr& listView() const { return listView_; }
    const ui::View::Ptr& backgroundView() const { return background_; }
    // Sizes the background and the list view (while it is still shown) to the bounds.
    void layoutContents();

private:
    ui::View::Ptr background_;
    DockIconListView::Ptr listView_;
};

// Registers "SBDockIconListView" and "SBDockView"; `padIdiom` chooses the
// dock's column count.
void registerDockClasses(bool padIdiom);

}  // namespace springboard
