// The per-orientation values of the carousel page: the edit orientation, the
// storage keys and built-in defaults, the refresh when the orientation
// changes, and the copy and reset buttons.
#include "contract/SettingsFile.h"
#include "contract/SettingsKeys.h"
#include "contract/ValueConversion.h"
#include "settings/host/ValueBridge.h"
#include "settings/pages/CarouselSettingsController.h"
#include "settings/pages/CarouselSettingsRows.h"

namespace settings::pages {

namespace {

// A nonzero code counts as landscape, so 2 or -1 would too, not just 1.
contract::Orientation orientationOf(std::int64_t code) {
    return code != 0 ? contract::Orientation::Landscape : contract::Orientation::Portrait;
}

// Reads the settings again on each call, so callers that also need the settings themselves read
// once and derive the orientation from that copy, as copyValues does.
contract::Orientation editOrientationNow() { return contract::editOrientation(contract::readSettings()); }

// The value stored under the key in that orientation, else its built-in
// default for `fallbackOrientation`.
runtime::Value storedOrBuiltIn(const foundation::PlistDict& settings, const std::string& key,
                               contract::Orientation stored, contract::Orientation fallbackOrientation) {
    // A stored value that converts to nil counts as absent, so the built-in default steps in for
    // it too.
    if (const foundation::PlistValue* value = contract::valueForKey(settings, contract::orientedKey(key, stored)))
        if (runtime::Value v = host::runtimeValue(*value); !v.isNil()) return v;
    return differentiatedDefault(key, fallbackOrientation);
}

}  // namespace

// Finds the descriptor under the key's oriented form and resolves its page default. The result is
// nil when there is no descriptor, when the descriptor carries no orientation, or when it resolves
// to nothing.
runtime::Value differentiatedDefault(const std::string& key, contract::Orientation editing) {
    const contract::KeyDescriptor* entry = contract::keyDescriptor(contract::orientedKey(key, editing));
    const auto value = entry && entry->orientation ? entry->page.resolve() : std::nullopt;
    return value ? host::runtimeValue(*value) : runtime::Value();
}

std::int64_t getOrientation() { return editOrientationNow() == contract::Orientation::Landscape ? 1 : 0; }

// The position indexes kDifferentiatedKeys; one at or past the end gives nil instead of reading
// beyond the table.
runtime::Value setDifferentiatedCellsDefaultValue(std::size_t position) {
    if (position >= contract::kDifferentiatedKeys.size()) return {};
    return differentiatedDefault(std::string(contract::kDifferentiatedKeys[position]), editOrientationNow());
}

// A key that is not differentiated is stored under its plain name, and so shares one value between
// both orientations.
std::string CarouselSettingsController::storageKey(const std::string& key, contract::Orientation editing) const {
    return isDifferentiated(key) ? contract::orientedKey(key, editing) : key;
}

// Works on the settings and orientation the caller passes in and does not read the file itself.
// Each row's "default" is overwritten with the value now in force, stored or built-in, before the
// row is reloaded to show it.
void CarouselSettingsController::refreshOrientation(const foundation::PlistDict& settings, std::int64_t orientation) {
    const contract::Orientation now = orientationOf(orientation);
    for (const host::PSSpecifier::Ptr& row : differentiatedRows()) {
        const std::string key = host::textProperty(*row, "key").value_or("");
        row->setProperty(storedOrBuiltIn(settings, key, now, now), "default");
        reloadSpecifier(row);
    }
    // The copy button may be absent; the rows have been refreshed by this point. Its title depends
    // on the orientation, so it must change along with them.
    if (!buttonSpec_) return;
    buttonSpec_->setName(copyButtonTitle(orientation));
    reloadSpecifier(buttonSpec_);
}

// Copies from the orientation that is not being edited. A key with nothing stored there falls back
// to the default of the edited orientation, not of the source. While landscape is edited, a
// portrait value of 5 is copied as 5, but a key missing in portrait gets landscape's built-in
// default.
void CarouselSettingsController::copyValues() {
    const auto settings = contract::readSettings();
    if (!settings) return;
    const contract::Orientation editing = contract::editOrientation(settings);
    const contract::Orientation source = editing == contract::Orientation::Landscape
                                             ? contract::Orientation::Portrait
                                             : contract::Orientation::Landscape;
    for (const host::PSSpecifier::Ptr& row : differentiatedRows()) {
        const std::string key = host::textProperty(*row, "key").value_or("");
        const runtime::Value value = storedOrBuiltIn(*settings, key, source, editing);
        row->setProperty(value, "default");
        setPrefValue(value, *row);
    }
}

// The values come from the built-in defaults alone; the settings are read just to learn which
// orientation is being edited. The other orientation's values are not addressed.
void CarouselSettingsController::resetValues() {
    const contract::Orientation editing = editOrientationNow();
    for (const host::PSSpecifier::Ptr& row : differentiatedRows()) {
        const runtime::Value value = differentiatedDefault(host::textProperty(*row, "key").value_or(""), editing);
        row->setProperty(value, "default");
        setPrefValue(value, *row);
    }
}

}  // namespace settings::pages
