#include "device/window/DockFacts.h"

#include "contract/CodeTables.h"
#include "platform/foundation/JsonReader.h"

namespace device {
namespace {

const foundation::Json* member(const foundation::Json& object, const std::string& key) {
    if (auto members = std::get_if<foundation::Json::Object>(&object.storage()))
        for (const auto& [k, v] : *members)
            if (k == key) return &v;
    return nullptr;
}

double number(const foundation::Json* value, double fallback) {
    if (!value) return fallback;
    if (auto d = std::get_if<double>(&value->storage())) return *d;
    if (auto i = std::get_if<std::int64_t>(&value->storage())) return double(*i);
    return fallback;
}

bool boolean(const foundation::Json* value) {
    auto b = value ? std::get_if<bool>(&value->storage()) : nullptr;
    return b && *b;
}

// The types whose items sit two drag widths apart.
bool dragsDouble(std::int64_t type) { return type == 7 || type == 8; }

}  // namespace

std::optional<DockFacts> DockFacts::of(const HomeScreen& home) {
    const DockLibrary* library = home.dockLibrary();
    auto text = library ? library->copyDebugState() : std::nullopt;
    auto state = text ? foundation::parseJson(*text) : std::nullopt;
    const foundation::Json* dock = state ? member(*state, "dock") : nullptr;
    if (!dock || !boolean(member(*dock, "inDock"))) return std::nullopt;
    DockFacts facts;
    facts.type = std::int64_t(number(member(*dock, "type"), 0));
    facts.holdAction = std::int64_t(number(member(*dock, "currentLongHold"), 0));
    facts.vertical = boolean(member(*dock, "vertical"));
    double width = number(member(*dock, "itemWidth"), 0);
    if (number(member(*dock, "numberOfItems"), 0) > 1)
        facts.itemTravel = dragsDouble(facts.type) ? width / 2 : width;
    return facts;
}

std::string homeScreenTitle(const std::optional<DockFacts>& dock) {
    if (!dock) return "springboard-sim: the stock dock";
    std::string title = "springboard-sim: carousel type " + std::to_string(dock->type);
    for (const auto& type : contract::kCarouselTypes)
        if (type.code == dock->type) title = "springboard-sim: " + std::string(type.title);
    for (const auto& action : contract::kHoldActions)
        if (action.code == dock->holdAction)
            title += ", hold shows " + std::string(action.shows) + " (" + std::string(action.statusLetter) + ")";
    return title;
}

}  // namespace device
