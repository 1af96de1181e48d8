/*
 * Copies the dock's settings into one DockMetrics value. Two helpers build the landscape and
 * portrait keys from a base name, and the readers of DockSettings supply the values. The result is
 * a plain copy, so a later change of the file shows only after another call.
 */
#include "dock/DockMetrics.h"

#include "contract/SettingsKeys.h"
#include "dock/DockSettings.h"

namespace dock {

namespace {
std::string landscape(const char* base) { return contract::orientedKey(base, contract::Orientation::Landscape); }
std::string portrait(const char* base) { return contract::orientedKey(base, contract::Orientation::Portrait); }
}  // namespace

DockMetrics readDockMetrics(const Settings& s) {
    DockMetrics m;
    // The H fields take the landscape key and the V fields the portrait key, in this and the pairs
    // below.
    m.dockRadiusH = dockReal32(s, landscape("dockRadius"));
    m.dockRadiusV = dockReal32(s, portrait("dockRadius"));
    m.iconScaleH = dockReal32(s, landscape("iconScale"));
    m.iconScaleV = dockReal32(s, portrait("iconScale"));
    m.iconSpacingH = dockReal32(s, landscape("iconSpacing"));
    m.iconSpacingV = dockReal32(s, portrait("iconSpacing"));
    m.maxVisibleCountH = dockInteger32(s, landscape("maxVisIcons"));
    m.maxVisibleCountV = dockInteger32(s, portrait("maxVisIcons"));
    // From here on, apart from the tilt pair, one key serves both orientations.
    m.anim = dockInteger32(s, "scrollAnimation");
    m.countDependant = dockFlag(s, "countDependant");
    m.showBackface = dockFlag(s, "showBackface");
    m.wraps = dockFlag(s, "wraps");
    m.tiltH = dockReal32(s, landscape("tilt"));
    m.tiltV = dockReal32(s, portrait("tilt"));
    m.decelerationRate = dockReal32(s, "decelerationRate");
    m.perspective = dockReal32(s, "perspective");  // the table hands it over negated
    m.scrollSpeed = dockReal32(s, "scrollSpeed");
    m.bouncing = dockFlag(s, "bouncing");
    return m;
}

}  // namespace dock
