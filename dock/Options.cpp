// The dock's answers to the carousel's layout options, from the cached metrics,
// landscape or portrait by the carousel's rotated flag.
#include "contract/CarouselMetrics.h"
#include "dock/Orrery.h"

namespace dock {

double Orrery::valueForOption(Zoetrope&, ZoetropeOption option, double defaultValue) {
    return contract::carouselOptionAnswer(metrics_, carousel_->isRotated(), carousel_->type(), option, defaultValue);
}

}  // namespace dock
