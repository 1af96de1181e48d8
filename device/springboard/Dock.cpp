/*
 * Lays out the dock's icons and registers the two dock classes. The dock view stretches its
 * background and its icon list to its own bounds; the list then spreads its icons over the bounds
 * it was given, so after a resize layoutContents has to run before layoutIcons. The counts come
 * from runtime messages and not from the constants, so a replaced method takes effect at the next
 * layout. Icons beyond the capacity go back to the caller, but stay in the list for later layouts.
 */
#include "device/springboard/Dock.h"

#include <algorithm>

namespace springboard {

// Only forgets the icon, in both lists; the view stays where it is on the screen.
void DockIconListView::removeIcon(const IconView* icon) {
    std::erase_if(icons_, [&](const IconView::Ptr& v) { return v.get() == icon; });
    std::erase_if(placed_, [&](const IconView::Ptr& v) { return v.get() == icon; });
}

std::vector<IconView::Ptr> DockIconListView::layoutIcons(std::int64_t orientation, bool vertical) {
    std::int64_t columns = runtime::sendClass("SBDockIconListView", "iconColumnsOrRows").asInt();
    std::int64_t rows = runtime::sendClass("SBDockIconListView", "iconRowsForInterfaceOrientation:", {orientation}).asInt();
    std::int64_t spacingSlots = runtime::send(self(), "iconsInRowForSpacingCalculation").asInt();

    // Each count is raised to at least 0 before multiplying, so two negative answers cannot make a
    // positive capacity and none can wrap in the unsigned cast. With 4 columns, 1 row and 6 icons,
    // 4 are placed and 2 overflow.
    std::size_t capacity = std::size_t(std::max<std::int64_t>(0, columns) * std::max<std::int64_t>(0, rows));
    std::size_t count = std::min(icons_.size(), capacity);
    placed_.assign(icons_.begin(), icons_.begin() + std::ptrdiff_t(count));
    std::vector<IconView::Ptr> overflow(icons_.begin() + std::ptrdiff_t(count), icons_.end());
    for (const auto& icon : overflow) {
        // An overflow icon that already sits in another view is left there.
        if (icon->superview() == this) icon->removeFromSuperview();
    }

    // Never space for fewer slots than there are icons, so placed icons cannot overlap.
    double slots = double(std::max<std::int64_t>(spacingSlots, std::int64_t(count)));
    ui::Size item = IconView::kDefaultSize;
    ui::Rect area = bounds();
    for (std::size_t i = 0; i < count; ++i) {
        ui::Point origin;
        if (vertical) {
            double gap = (area.height() - slots * item.height) / (slots + 1);
            origin = {(area.width() - item.width) / 2, gap + double(i) * (item.height + gap)};
        } else {
            // There is one gap more than slots, so both ends get one too. In a width of 320 with 4
            // slots of 60, the gap is (320 - 240) / 5 = 16 and the icons start at 16, 92, 168 and
            // 244. Slots beyond the icon count stay empty at the end.
            double gap = (area.width() - slots * item.width) / (slots + 1);
            origin = {gap + double(i) * (item.width + gap), (area.height() - item.height) / 2};
        }
        placed_[i]->setFrame({origin, item});
        addSubview(placed_[i]);
    }
    return overflow;
}

DockView::DockView() : background_(ui::View::make()) {
    background_->setBackgroundColor(ui::Color{0.85, 0.87, 0.90, 0.45});
    // The background must not take touches meant for the dock.
    background_->setUserInteractionEnabled(false);
    addSubview(background_);
}

void DockView::initWithListView(DockIconListView::Ptr listView) {
    // A null list is allowed; then only the background is laid out.
    listView_ = std::move(listView);
    if (listView_) addSubview(listView_);
    layoutContents();
}

void DockView::layoutContents() {
    background_->setFrame(bounds());
    // A list that was moved into another view keeps the frame it has there.
    if (listView_ && listView_->superview() == this) listView_->setFrame(bounds());
}

void registerDockClasses(bool padIdiom) {
    auto& list = runtime::registerClass("SBDockIconListView", "UIView");
    std::int64_t columns = padIdiom ? DockIconListView::kPadColumns : DockIconListView::kPhoneColumns;
    list.addClassMethod("iconColumnsOrRows", [columns](const runtime::ObjectPtr&, const runtime::Args&) {
        return runtime::Value(columns);
    });
    list.addClassMethod("iconRowsForInterfaceOrientation:", [](const runtime::ObjectPtr&, const runtime::Args&) {
        // The orientation is not looked at: a dock standing upright is still one row, which
        // layoutIcons turns with its vertical flag.
        return runtime::Value(1);
    });
    list.addInstanceMethod("iconsInRowForSpacingCalculation", [columns](const runtime::ObjectPtr& self, const runtime::Args&) {
        auto& view = static_cast<DockIconListView&>(*self);
        // Three icons on a phone give 3 slots and so spread over the whole dock; six icons are
        // capped at the 4 columns.
        return runtime::Value(std::min<std::int64_t>(columns, std::int64_t(view.icons().size())));
    });

    auto& dock = runtime::registerClass("SBDockView", "UIView");
    dock.addClassMethod("alloc", [](const runtime::ObjectPtr&, const runtime::Args&) {
        return runtime::Value(std::make_shared<DockView>());
    });
    // The snapshot argument is ignored.
    dock.addInstanceMethod("initWithDockListView:forSnapshot:", [](const runtime::ObjectPtr& self, const runtime::Args& args) {
        static_cast<DockView&>(*self).initWithListView(args.empty() ? nullptr : args[0].as<DockIconListView>());
        return runtime::Value(self);
    });
}

}  // namespace springboard
