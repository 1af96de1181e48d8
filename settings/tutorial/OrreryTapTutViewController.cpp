/*
 * The first tap sets a lasting flag and reloads the carousel; later taps do nothing.
 */
#include "settings/tutorial/OrreryTapTutViewController.h"

namespace settings::tutorial {

void OrreryTapTutViewController::didSelectItemAtIndex(Zoetrope& carousel, std::int64_t) {
    if (pressed_) return;
    pressed_ = true;
    carousel.reloadData();
}

}  // namespace settings::tutorial
