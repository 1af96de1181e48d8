// The short animation played on the newly centred item whenever the centred
// item changes: bounce, flip, pulsate, rotate or wiggle.
#include "carousel/ScrollAnimation.h"
#include "dock/Orrery.h"

namespace dock {

void Orrery::carouselCurrentItemIndexDidChange(Zoetrope& carousel) { playScrollAnimation(carousel, metrics_.anim); }

}  // namespace dock
