// The dock's answers to the carousel's layout options, from the cached metrics,
// landscape or portrait by the carousel's rotated flag.
#include "dock/Orrery.h"

#include <numbers>

namespace dock {

double Orrery::valueForOption(Zoetrope&, ZoetropeOption option, double defaultValue) {
    const bool rotated = carousel_->isRotated();
    const DockMetrics& m = metrics_;
    switch (option) {
    case ZoetropeOptionWrapping: return m.wraps ? 1.0 : 0.0;
    case ZoetropeOptionBackfaces: return m.showBackface ? 1.0 : 0.0;
    case ZoetropeOptionVisibleCount: return rotated ? m.maxVisibleCountH : m.maxVisibleCountV;
    case ZoetropeOptionArcAngle: return 2 * std::numbers::pi;
    case ZoetropeOptionRadius:
        if (m.countDependant) return defaultValue;
        return rotated ? m.dockRadiusH : m.dockRadiusV;
    case ZoetropeOptionTilt:
        if (carousel_->type() != ZoetropeTypeCoverFlow1 && carousel_->type() != ZoetropeTypeCoverFlow2)
            return defaultValue;
        return rotated ? m.tiltH : m.tiltV;
    case ZoetropeOptionSpacing: return rotated ? m.iconSpacingH : m.iconSpacingV;
    default: return defaultValue;
    }
}

}  // namespace dock
