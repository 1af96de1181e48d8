// The dock's reading of the settings file: always afresh, with the key table's
// missing-key values (file readable) or no-file values (no file) applied.
#pragma once

#include "contract/ColorText.h"
#include "contract/SettingsFile.h"
#include "dock/RunningApplications.h"
#include "platform/foundation/PropertyList.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dock {

// One read of the settings file, false when the file is missing or unreadable.
// Reads of an unchanged file share one parse, so a read costs the same however
// long the stored lists are.
class Settings {
public:
    explicit Settings(contract::SettingsSnapshot snapshot) : snapshot_(std::move(snapshot)) {}

    explicit operator bool() const { return snapshot_->has_value(); }
    const foundation::PlistDict& operator*() const { return **snapshot_; }
    const std::optional<foundation::PlistDict>& value() const { return *snapshot_; }

private:
    contract::SettingsSnapshot snapshot_;
};

Settings readSettings();

bool dockFlag(const Settings& settings, std::string_view key);
// The texts of a stored list, in order (a copy); empty when missing.
IdentifierList dockIdentifiers(const Settings& settings, std::string_view key);
// The elements of a stored list converted to integers; an element that does
// not convert is nothing.
std::vector<std::optional<std::int64_t>> dockCodes(const Settings& settings, std::string_view key);
// A stored text; nothing when missing or not a text.
std::optional<std::string> dockText(const Settings& settings, std::string_view key);
contract::Color dockColor(const Settings& settings, std::string_view key);

}  // namespace dock
