// The `dump` command's JSON: what the device, the home screen and the dock
// library show at this moment.
#include "device/DeviceSession.h"
#include "platform/foundation/JsonReader.h"
#include "platform/foundation/PlistJson.h"

#include "contract/SettingsFile.h"
#include "platform/foundation/DeviceFacts.h"
#include "platform/foundation/DeviceFiles.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/AlertView.h"

#include <nlohmann/json.hpp>

namespace device {
namespace {

foundation::Json rectJson(const ui::Rect& r) {
    return foundation::Json::Array{r.origin.x, r.origin.y, r.size.width, r.size.height};
}

foundation::Json stringsJson(const std::vector<std::string>& strings) {
    auto out = foundation::Json::array();
    for (const auto& s : strings) out.push(s);
    return out;
}

// Icons without an application are skipped, so the result can be shorter than the list passed in,
// and a position in it need not be the icon's position in that list.
foundation::Json iconIdentifiers(const std::vector<springboard::IconView::Ptr>& icons) {
    auto out = foundation::Json::array();
    for (const auto& icon : icons) {
        if (auto app = icon->application()) out.push(app->bundleIdentifier());
    }
    return out;
}

foundation::Json alertsJson() {
    auto alerts = foundation::Json::array();
    // Dismissed alerts are reported too; the "visible" member tells them from those still on
    // screen.
    for (const auto& alert : ui::AlertView::allAlerts()) {
        std::vector<std::string> buttons;
        for (std::int64_t i = 0; i < alert->numberOfButtons(); ++i) buttons.push_back(alert->buttonTitleAtIndex(i));
        alerts.push(foundation::Json::object()
                        .set("title", alert->title())
                        .set("message", alert->message())
                        .set("buttons", stringsJson(buttons))
                        .set("visible", alert->isVisible()));
    }
    return alerts;
}

// What the stock dock shows: the icons laid out in its list, and whether
// that list is still inside the dock view.
foundation::Json stockDockJson(const springboard::SpringBoard& board) {
    const auto& root = board.rootFolderView();
    auto dock = board.dockView();
    const auto& list = root->dockListView();
    auto pages = foundation::Json::array();
    // One inner array per page, so a page without icons still appears as [] and the later pages
    // keep their index.
    for (const auto& page : root->pages()) pages.push(iconIdentifiers(page));
    auto frames = foundation::Json::array();
    // Every placed icon gives a frame here, including one without an application, which the
    // identifier list leaves out.
    for (const auto& icon : list->placedIcons()) frames.push(rectJson(icon->frame()));
    // Without a dock view the frame is null and listViewInDockView is false; the test of dock
    // comes first so that it is not dereferenced when null. The list counts as inside only when
    // its direct superview is that very dock view, not when it sits deeper below it.
    return foundation::Json::object()
        .set("dockViewFrame", dock ? rectJson(dock->frame()) : foundation::Json())
        .set("listViewInDockView", dock && list->superview() == dock.get())
        .set("icons", iconIdentifiers(list->placedIcons()))
        .set("iconFrames", std::move(frames))
        .set("pages", std::move(pages));
}

foundation::Json hostJson(const springboard::SpringBoard& board) {
    std::vector<std::string> running, installed;
    foundation::Json::Object badges;
    for (const auto& app : board.applicationController()->applications()) {
        installed.push_back(app->bundleIdentifier());
        if (app->isRunning()) running.push_back(app->bundleIdentifier());
        // The test is whether a badge is set, not whether its count is above zero, so a badge that
        // is set but counts 0 is still listed.
        if (!app->badge().isNil()) badges.emplace_back(app->bundleIdentifier(), app->badgeCount());
    }
    return foundation::Json::object()
        .set("installed", stringsJson(installed))
        .set("running", stringsJson(running))
        .set("badges", foundation::Json(std::move(badges)))
        .set("notifications", stringsJson(board.postedNotifications()));
}

}  // namespace

// Starts from the values that hold without a dock library, [] for running and null for dock, and
// overwrites them only with what the library reports. A library that exports no debug state leaves
// them as they are; only text that does not parse makes the whole dump fail.
std::optional<foundation::Json> DeviceSession::dump(std::string& problem) const {
    foundation::Json running = foundation::Json::array(), dock;
    if (const DockLibrary* library = homeScreen_ ? homeScreen_->dockLibrary() : nullptr) {
        if (auto text = library->copyDebugState()) {
            auto state = foundation::parseJson(*text, &problem);
            if (!state) {
                // The parser has already put its own words in problem, so they are kept behind the
                // prefix.
                problem = "the dock library's debug state is not JSON: " + problem;
                return std::nullopt;
            }
            // A reference into the parsed state, which is local and not read again, so the two
            // members can be moved out instead of copied. When the state is valid JSON but not an
            // object, such as [1], find gives end() for both names and the defaults stay.
            nlohmann::ordered_json& members = state->value();
            if (auto found = members.find("running"); found != members.end()) running = foundation::Json(std::move(*found));
            if (auto found = members.find("dock"); found != members.end()) dock = foundation::Json(std::move(*found));
        }
    }
    auto settings = contract::readSettings();
    auto out = foundation::Json::object();
    out.set("time", foundation::RunLoop::main().now())
        .set("marker", foundation::deviceFileExists(kFirstRunMarkerPath))
        .set("hooks", stringsJson(runtime::replacedOperations()))
        .set("alerts", alertsJson())
        .set("running", std::move(running))
        .set("launched", homeScreen_ ? stringsJson(homeScreen_->springBoard().launched()) : foundation::Json::array())
        .set("settings", settings ? foundation::plistToJson(*settings) : foundation::Json())
        .set("dock", std::move(dock));
    const auto& facts = foundation::deviceFacts();
    out.set("device", foundation::Json::object()
                          .set("model", facts.model)
                          .set("idiom", facts.idiom == foundation::InterfaceIdiom::Pad ? "pad" : "phone")
                          .set("systemVersion", facts.systemVersion));
    // Before boot these three members are left out altogether rather than set to null, so a reader
    // can tell from their absence that no home screen runs.
    if (homeScreen_) {
        const auto& board = homeScreen_->springBoard();
        ui::Size screen = board.screenSize();
        out.set("stockDock", stockDockJson(board))
            .set("screen", foundation::Json::object()
                               .set("orientation", board.interfaceOrientation())
                               .set("width", screen.width)
                               .set("height", screen.height))
            .set("host", hostJson(board));
    }
    return out;
}

}  // namespace device
