/*
 * Adds the dock window's facts and the list of applications to a JSON dump that the caller
 * supplies. The window part is copied from the facts passed in, while the applications are read
 * from the board's controller at the time of the call, in its order.
 */
#include "desktop/host/DesktopDump.h"

namespace desktop {
namespace {

using foundation::Json;

Json windowJson(const DockWindowFacts& w) {
    auto strut = Json::array();
    for (long v : w.strut) strut.push(std::int64_t(v));
    return Json::object()
        .set("type", w.type)
        .set("strut", std::move(strut))
        .set("frame", Json::Array{std::int64_t(w.frame.x), std::int64_t(w.frame.y), std::int64_t(w.frame.width),
                                  std::int64_t(w.frame.height)})
        .set("scale", w.scale)
        .set("argb", w.argb);
}

}  // namespace

void addDesktopState(Json& dump, const springboard::SpringBoard& board, const DockWindowFacts& window) {
    auto applications = Json::array();
    for (const auto& app : board.applicationController()->applications()) {
        // The large icon's path stands for the application; an empty path becomes a JSON null, so
        // readers can tell a missing icon from a file name.
        std::string icon = app->iconPath(springboard::IconSize::Large);
        applications.push(Json::object()
                              .set("id", app->bundleIdentifier())
                              .set("name", app->displayName())
                              .set("icon", icon.empty() ? Json() : Json(icon)));
    }
    dump.set("window", windowJson(window)).set("applications", std::move(applications));
}

}  // namespace desktop
