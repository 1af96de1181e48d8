/*
 * Gives typed access to the settings. The readers pass their key and the optional dictionary to
 * contract::dockValue, then accept the answer only if it holds the type they want; otherwise they
 * fall back to false, an empty list, no text or opaque black.
 */
#include "dock/DockSettings.h"

#include "contract/DockValues.h"
#include "contract/SettingsFile.h"
#include "contract/ValueConversion.h"

#include <variant>

namespace dock {

namespace {

// Nothing is converted here: a text stored where a bool is wanted gives `otherwise`.
template <class T>
T valueAs(const Settings& settings, std::string_view key, T otherwise) {
    contract::DockValue value = contract::dockValue(key, settings.value());
    const T* typed = std::get_if<T>(&value);
    return typed ? *typed : otherwise;
}

foundation::PlistArray listOf(const Settings& settings, std::string_view key) {
    return valueAs<foundation::PlistArray>(settings, key, {});
}

}  // namespace

Settings readSettings() { return Settings(contract::readSettingsSnapshot()); }

bool dockFlag(const Settings& settings, std::string_view key) { return valueAs<bool>(settings, key, false); }

IdentifierList dockIdentifiers(const Settings& settings, std::string_view key) {
    IdentifierList identifiers;
    // Elements that are not texts are dropped, so positions can shift: "a", 5, "b" becomes "a",
    // "b".
    for (const foundation::PlistValue& element : listOf(settings, key))
        if (const std::string* text = element.string()) identifiers.push_back(*text);
    return identifiers;
}

std::vector<std::optional<std::int64_t>> dockCodes(const Settings& settings, std::string_view key) {
    std::vector<std::optional<std::int64_t>> codes;
    // Here an unconvertible element keeps its place as nothing, so the order of the stored steps
    // stays intact for nextHoldAction.
    for (const foundation::PlistValue& element : listOf(settings, key)) codes.push_back(contract::toInteger(&element));
    return codes;
}

std::optional<std::string> dockText(const Settings& settings, std::string_view key) {
    contract::DockValue value = contract::dockValue(key, settings.value());
    if (const std::string* text = std::get_if<std::string>(&value)) return *text;
    return std::nullopt;
}

contract::Color dockColor(const Settings& settings, std::string_view key) {
    return valueAs<contract::Color>(settings, key, contract::Color::opaqueBlack());
}

}  // namespace dock
