/*
 * Holds the dock view in a function-local static shared pointer, which keeps the view alive until
 * another capture replaces it.
 */
#include "dock/DockView.h"

#include "platform/ui/View.h"

namespace dock {

namespace {
std::shared_ptr<ui::View>& captured() {
    static std::shared_ptr<ui::View> view;
    return view;
}
}  // namespace

const std::shared_ptr<ui::View>& dockView() { return captured(); }

void captureDockView(std::shared_ptr<ui::View> view) { captured() = std::move(view); }

}  // namespace dock
