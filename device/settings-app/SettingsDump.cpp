// The `dump` command's JSON: what the Settings application shows at this
// moment, the top page's rows as the page itself describes them.
#include "device/settings-app/SettingsSession.h"
#include "device/settings-app/TutorialCommands.h"

#include "contract/SettingsFile.h"
#include "platform/foundation/DeviceFiles.h"
#include "platform/foundation/PlistJson.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/RunLoop.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Control.h"

#include <nlohmann/json.hpp>

namespace device::settingsapp {
namespace {

using Json = nlohmann::ordered_json;

// A path in the device, not on the host: it is read through readDeviceFile.
inline constexpr const char* kExchangeFilePath = "/var/mobile/Library/OrrerySettings.ORS";

// Members are appended: ordered_json looks keys up linearly, so building by
// key would be quadratic.
void add(Json& object, const char* key, Json value) {
    // Appending skips the check for an existing key, so each key may be added only once; a second
    // add would write the key twice. The value must already be an object, since get_ref throws on
    // any other type, which is why callers start from Json::object().
    object.get_ref<Json::object_t&>().emplace_back(key, std::move(value));
}

// The one rendering of property lists as JSON the simulators share, taken
// over as it is: parsing its text again would look each key up in the keys
// before it.
Json plistJson(const std::optional<foundation::PlistDict>& dict) {
    // Null stands for no dictionary at all, which keeps it apart from an empty one.
    if (!dict) return nullptr;
    return std::move(foundation::plistToJson(*dict).value());
}

Json exchangeJson() {
    // A file that cannot be read and bytes that hold no dictionary both come out as null.
    auto bytes = foundation::readDeviceFile(kExchangeFilePath);
    return plistJson(bytes ? foundation::parsePlistDict(*bytes) : std::nullopt);
}

Json colourJson(const std::optional<ui::Color>& c) {
    // No colour is null rather than zeros, which would read as transparent black.
    if (!c) return nullptr;
    Json v = Json::object();
    add(v, "r", c->r);
    add(v, "g", c->g);
    add(v, "b", c->b);
    add(v, "a", c->a);
    return v;
}

// Lists the alerts allAlerts holds, on screen or not; "visible" tells them apart. Button titles
// are added in index order, so a title's place in the array is its button index.
Json alertsJson() {
    Json alerts = Json::array();
    for (const auto& alert : ui::AlertView::allAlerts()) {
        Json buttons = Json::array();
        for (std::int64_t i = 0; i < alert->numberOfButtons(); ++i) buttons.push_back(alert->buttonTitleAtIndex(i));
        Json a = Json::object();
        add(a, "title", alert->title());
        add(a, "message", alert->message());
        add(a, "buttons", std::move(buttons));
        add(a, "visible", alert->isVisible());
        alerts.push_back(std::move(a));
    }
    return alerts;
}

// The words differ from the scenario's own: "mail cancel" shows up as "cancelled". With no default
// case a compiler can warn about an enumerator left out, and the last return covers a value
// outside the enumeration.
const char* mailResultName(ui::MailComposeResult r) {
    switch (r) {
        case ui::MailComposeResult::Cancelled: return "cancelled";
        case ui::MailComposeResult::Saved: return "saved";
        case ui::MailComposeResult::Sent: return "sent";
        case ui::MailComposeResult::Failed: return "failed";
    }
    return "unknown";
}

Json mailJson() {
    const auto& composers = ui::MailComposeViewController::allComposers();
    if (composers.empty()) return nullptr;
    // Only the last composer in the list is described. Its "result" stays null until it has one,
    // so an unanswered mail differs from a cancelled one.
    const auto& mail = *composers.back();
    Json m = Json::object();
    add(m, "to", mail.toRecipients());
    add(m, "subject", mail.subject());
    add(m, "body", mail.messageBody());
    add(m, "html", mail.isHTML());
    add(m, "result", mail.result() ? Json(mailResultName(*mail.result())) : Json(nullptr));
    return m;
}

Json shareJson() {
    const auto& sheets = ui::ComposeViewController::allSheets();
    if (sheets.empty()) return nullptr;
    // The last sheet in the list is described, and "sheets" gives how many there are: with two in
    // the list the text is the second one's and the count is 2. Only the first link is written.
    // With no sheet the whole entry is null, not a count of 0.
    const auto& sheet = *sheets.back();
    Json s = Json::object();
    add(s, "text", sheet.initialText());
    add(s, "link", sheet.urls().empty() ? Json(nullptr) : Json(sheet.urls().front()));
    add(s, "result", sheet.result() ? Json(*sheet.result() == ui::ComposeResult::Done ? "posted" : "cancelled")
                                    : Json(nullptr));
    add(s, "sheets", sheets.size());
    return s;
}

Json pagesJson(const ui::NavigationController* navigation) {
    Json pages = Json::array();
    // No open navigation controller gives an empty array, so a reader can loop over "pages"
    // without testing for null.
    if (!navigation) return pages;
    for (const auto& page : navigation->viewControllers()) {
        Json p = Json::object();
        add(p, "class", page->className());
        add(p, "title", page->navigationTitle());
        pages.push_back(std::move(p));
    }
    return pages;
}

Json modalJson(const SettingsApplication& app) {
    ui::ViewController* shown = app.visibleController();
    // visibleController falls back to the top page when nothing is presented, so the two being
    // equal means no modal controller.
    if (!shown || shown == app.topPage()) return nullptr;
    return shown->className();
}

Json navigationBarJson(ui::NavigationController* navigation) {
    if (!navigation) return nullptr;
    const auto& bar = navigation->navigationBar();
    Json rightItem = nullptr;
    if (ui::ViewController* top = navigation->topViewController()) {
        if (const auto& item = top->navigationItem().rightBarButtonItem()) {
            // The cast gives null both for an item without a custom view and for a view that is
            // not a control; the item's own flag then decides alone. With a control both must be
            // enabled: an enabled item around a disabled control is written as false.
            auto* control = dynamic_cast<const ui::Control*>(item->customView().get());
            rightItem = Json::object();
            add(rightItem, "class", item->customView() ? Json(item->customView()->className()) : Json(nullptr));
            add(rightItem, "enabled", item->isEnabled() && (!control || control->isEnabled()));
        }
    }
    Json b = Json::object();
    add(b, "title", bar.titleText());
    add(b, "tint", colourJson(bar.ownTintColor()));
    add(b, "rightItem", std::move(rightItem));
    return b;
}

// The top page's own description of its rows; empty rows for a page
// without one.
std::optional<Json> pageState(ui::ViewController* page, std::string& problem) {
    // There are three outcomes: an empty object when there is no page or it does not answer
    // debugState, the page's object when it does, and nullopt with problem set when the answer is
    // not a JSON object.
    if (!page) return Json::object();
    // The runtime takes an owning pointer, so the page must already be held by a shared pointer,
    // as pages in the navigation controller are.
    runtime::ObjectPtr object = page->shared_from_this();
    if (!runtime::respondsTo(object, "debugState")) return Json::object();
    runtime::Value text = runtime::send(object, "debugState");
    // The last argument turns parse exceptions off: malformed text gives a discarded value, which
    // fails the is_object test just as an array or a number does.
    Json state = Json::parse(text.string() ? *text.string() : "", nullptr, false);
    if (!state.is_object()) {
        problem = std::string("the page ") + page->className() + " describes itself in no JSON object";
        return std::nullopt;
    }
    return state;
}

// Moves the value out of the object, so a key can be taken only once: a second call would find the
// key still there, but with null in it.
Json member(Json& object, const char* key, Json fallback) {
    auto it = object.find(key);
    return it == object.end() ? std::move(fallback) : std::move(*it);
}

}  // namespace

// Works before boot as well: without an application the lists are empty, the respring count is 0
// and the other application entries are null, so the keys are the same in every dump. The text is
// a single line, its keys in the order they are added below.
std::optional<std::string> SettingsSession::dump(std::string& problem) const {
    ui::NavigationController* navigation = app_ ? app_->navigation() : nullptr;
    // Asked first, so a page that describes itself wrongly fails the command before anything else
    // is gathered.
    auto state = pageState(app_ ? app_->topPage() : nullptr, problem);
    if (!state) return std::nullopt;
    const ui::Window* key = ui::Window::keyWindow();
    Json out = Json::object();
    add(out, "time", foundation::RunLoop::main().now());
    add(out, "marker", foundation::deviceFileExists(kFirstRunMarkerPath));
    add(out, "settings", plistJson(contract::readSettings()));
    add(out, "exchange", exchangeJson());
    add(out, "notifications", app_ ? Json(app_->services().notifications()) : Json::array());
    add(out, "urls", app_ ? Json(app_->services().urls()) : Json::array());
    add(out, "launched", app_ ? Json(app_->services().launched()) : Json::array());
    add(out, "mail", mailJson());
    add(out, "share", shareJson());
    add(out, "resprings", app_ ? app_->services().resprings() : 0);
    add(out, "alerts", alertsJson());
    add(out, "pages", pagesJson(navigation));
    add(out, "modal", app_ ? modalJson(*app_) : Json(nullptr));
    add(out, "navigationBar", navigationBarJson(navigation));
    add(out, "keyWindowTint", key ? colourJson(key->ownTintColor()) : Json(nullptr));
    // A page without a description still gets empty "sections" and "rows"; the entries after them
    // fall back to null.
    add(out, "sections", member(*state, "sections", Json::array()));
    add(out, "rows", member(*state, "rows", Json::array()));
    add(out, "header", member(*state, "header", nullptr));
    add(out, "preview", member(*state, "preview", nullptr));
    add(out, "picker", member(*state, "picker", nullptr));
    add(out, "table", member(*state, "table", nullptr));
    // tutorialState returns JSON text; parsing it nests it as a value instead of a quoted string.
    add(out, "tutorial", app_ ? Json::parse(tutorialState(*app_)) : Json(nullptr));
    // Texts come from outside too (names on the device, stored values):
    // malformed UTF-8 is written as U+FFFD rather than refused.
    return out.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace device::settingsapp
