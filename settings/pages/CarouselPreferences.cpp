// The carousel page's read and write operations: what each row shows, where
// a change is stored, what the page changes in its rows after it and which
// change notification announces it.
#include "contract/ChangeNotifications.h"
#include "contract/SettingsFile.h"
#include "contract/ValueConversion.h"
#include "settings/host/ValueBridge.h"
#include "settings/pages/CarouselSettingsController.h"
#include "settings/pages/CarouselSettingsRows.h"

#include <algorithm>
#include <map>
#include <span>

namespace settings::pages {

namespace {

// The notification each key's change posts; keys not listed post none.
std::optional<contract::ChangeGroup> announcedGroup(const std::string& key) {
    using G = contract::ChangeGroup;
    // Looked up with the row's own key, not the per-orientation storage key, so one entry serves
    // both orientations of a setting.
    static const std::map<std::string, G> table{
        {"kListValue", G::Carousel},     {"scrollAnimation", G::Dock},  {"showBackface", G::Dock},
        {"wraps", G::Dock},              {"decelerationRate", G::Dock}, {"perspective", G::Dock},
        {"scrollSpeed", G::Dock},        {"bouncing", G::Dock},         {"isGlowBGOn", G::Apps},
        {"countDependant", G::Dock},     {"removeActionLabel", G::Label}, {"removeLabels", G::Apps},
        {"removeBadges", G::Apps},       {"dockRadius", G::Dock},       {"iconScale", G::Dock},
        {"iconSpacing", G::Dock},        {"maxVisIcons", G::Dock},      {"tilt", G::Dock},
    };
    auto it = table.find(key);
    return it == table.end() ? std::nullopt : std::optional(it->second);
}

}  // namespace

runtime::Value CarouselSettingsController::readPrefValue(host::PSSpecifier& row) {
    const std::string key = host::textProperty(row, "key").value_or("");
    if (key == "copyBtn") {
        row.setName(copyButtonTitle(getOrientation()));
        return {};
    }
    const runtime::Value fallback = row.propertyForKey("default");
    const auto settings = contract::readSettings();
    if (!settings) return fallback;
    const contract::Orientation editing = contract::editOrientation(settings);
    if (const foundation::PlistValue* value = contract::scalarForKey(*settings, storageKey(key, editing)))
        return host::runtimeValue(*value);
    if (isDifferentiated(key))
        if (runtime::Value v = differentiatedDefault(key, editing); !v.isNil()) return v;
    return fallback;
}

void CarouselSettingsController::setPrefValue(const runtime::Value& value, host::PSSpecifier& row) {
    const std::string key = host::textProperty(row, "key").value_or("");
    const auto stored = host::plistValue(value);
    if (key.empty() || !stored) return;
    // The storage key follows the orientation stored when the lock is held;
    // the orientation refresh needs the settings as written.
    const bool orientationChange = key == "currentEditOrientation";
    foundation::PlistDict written;
    contract::modifySettings([&](foundation::PlistDict& settings) {
        settings.insert_or_assign(storageKey(key, contract::editOrientation(settings)), *stored);
        if (orientationChange) written = settings;
        return true;
    });
    host::PSSpecifier::Ptr shown = rowPointer(row);
    row.setProperty(value, "default");
    if (shown) reloadSpecifier(shown);
    if (orientationChange) refreshOrientation(written, host::integerOf(value).value_or(0));
    if (shown) afterWrite(key, value, shown);
    if (auto group = announcedGroup(key)) contract::postChangeNotifications(std::span(&*group, 1));
}

void CarouselSettingsController::afterWrite(const std::string& key, const runtime::Value& value,
                                            const host::PSSpecifier::Ptr& row) {
    if (key == "isGlowBGOn") toggleFollowingRow(row, host::booleanOf(value).value_or(false), "GlowColor", &highlightColorRow);
    if (key == "countDependant") toggleFollowingRow(row, !host::booleanOf(value).value_or(false), "dockRadius", &radiusSliderRow);
}

// Shows or hides the row that depends on `row`, right after it; a row already
// in the wanted state is left alone, so a repeated write changes nothing.
void CarouselSettingsController::toggleFollowingRow(const host::PSSpecifier::Ptr& row, bool present,
                                                    const std::string& followerKey,
                                                    host::PSSpecifier::Ptr (*make)(CarouselSettingsController&)) {
    // `row` has to be in the list already; setPrefValue ensures this by calling afterWrite only
    // with a pointer found by rowPointer.
    const auto& rows = specifiers();
    const auto index = indexOfSpecifier(row);
    const std::size_t next = static_cast<std::size_t>(index) + 1;
    // Only the position directly below is examined, and the bounds check covers a row that is last
    // in the list.
    const bool shown = next < rows.size() && host::textProperty(*rows[next], "key") == followerKey;
    if (present && !shown) insertSpecifier(make(*this), row, true);
    if (!present && shown) removeSpecifier(rows[next], true);
}

}  // namespace settings::pages
