/*
 * Reads the dock library's debug state, a JSON text, into a few facts and words the window title
 * from them. Absent or mistyped members fall back to defaults, so a partial state still gives
 * facts as long as it says the dock is in use.
 */
#include "device/window/DockFacts.h"

#include "contract/CodeTables.h"
#include "platform/foundation/JsonReader.h"

#include <nlohmann/json.hpp>

namespace device {
namespace {

using Value = nlohmann::ordered_json;

const Value* member(const Value& object, const char* key) {
    if (!object.is_object()) return nullptr;
    auto it = object.find(key);
    // Points into the parsed document, so the result is valid only while that document lives.
    return it == object.end() ? nullptr : &*it;
}

double number(const Value* value, double fallback) { return value && value->is_number() ? value->get<double>() : fallback; }

bool boolean(const Value* value) { return value && value->is_boolean() && value->get<bool>(); }

// The types whose items sit two drag widths apart.
bool dragsDouble(std::int64_t type) { return type == 7 || type == 8; }

}  // namespace

std::optional<DockFacts> DockFacts::of(const HomeScreen& home) {
    const DockLibrary* library = home.dockLibrary();
    auto text = library ? library->copyDebugState() : std::nullopt;
    auto state = text ? foundation::parseJson(*text) : std::nullopt;
    const Value* dock = state ? member(state->value(), "dock") : nullptr;
    // A missing library, text, document or "dock" member has become null by now, so this one test
    // covers them all.
    if (!dock || !boolean(member(*dock, "inDock"))) return std::nullopt;
    DockFacts facts;
    facts.type = std::int64_t(number(member(*dock, "type"), 0));
    facts.holdAction = std::int64_t(number(member(*dock, "currentLongHold"), 0));
    facts.vertical = boolean(member(*dock, "vertical"));
    // With an itemWidth of 120 the travel is 120 points, or 60 for types 7 and 8. With one item or
    // none it keeps its default.
    double width = number(member(*dock, "itemWidth"), 0);
    if (number(member(*dock, "numberOfItems"), 0) > 1)
        facts.itemTravel = dragsDouble(facts.type) ? width / 2 : width;
    return facts;
}

std::string homeScreenTitle(const std::optional<DockFacts>& dock) {
    if (!dock) return "springboard-sim: the stock dock";
    std::string title = "springboard-sim: carousel type " + std::to_string(dock->type);
    // A type code that the table lacks keeps the numbered title; an unknown hold action below adds
    // nothing.
    for (const auto& type : contract::kCarouselTypes)
        if (type.code == dock->type) title = "springboard-sim: " + std::string(type.title);
    for (const auto& action : contract::kHoldActions)
        if (action.code == dock->holdAction)
            title += ", hold shows " + std::string(action.shows) + " (" + std::string(action.statusLetter) + ")";
    return title;
}

}  // namespace device
