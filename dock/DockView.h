// The home screen's dock view, once the root folder's layout has revealed it:
// the view the carousel and the status label go into.
#pragma once

#include <memory>

namespace ui {
class View;
}

namespace dock {

// Null until captured.
const std::shared_ptr<ui::View>& dockView();
// Replaces an earlier capture (a null view makes it unknown again).
void captureDockView(std::shared_ptr<ui::View> view);

}  // namespace dock
