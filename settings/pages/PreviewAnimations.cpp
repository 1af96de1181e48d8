// The preview plays the dock's scroll animation on its newly centred item.
#include "carousel/ScrollAnimation.h"
#include "settings/pages/CarouselCell.h"

namespace settings::pages {

void PSCarouselCell::carouselCurrentItemIndexDidChange(Zoetrope& carousel) {
    playScrollAnimation(carousel, metrics_.anim);
}

}  // namespace settings::pages
