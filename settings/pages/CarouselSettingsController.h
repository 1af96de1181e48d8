// The carousel settings page: every setting of the carousel itself, the
// per-orientation geometry edited one orientation at a time, and a live
// preview at its top that takes the place of a spinner shortly after the rows
// are built. Every change is written at once and, for nearly every key,
// announced with its group's change notification.
#pragma once

#include "contract/SettingsKeys.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/RunLoop.h"
#include "settings/host/ListController.h"

#include <cstdint>
#include <string>
#include <vector>

namespace settings::pages {

class CarouselSettingsController : public host::PSListController {
public:
    using Ptr = std::shared_ptr<CarouselSettingsController>;
    // How long the spinner stands before the preview replaces it.
    static constexpr double kPreviewDelay = 0.2;

    CarouselSettingsController();
    const char* className() const override { return "CarouselSettingsController"; }

    const std::vector<std::string>& differentiatedGroupKeys() const { return differentiatedGroupKeys_; }
    void setDifferentiatedGroupKeys(std::vector<std::string> keys) { differentiatedGroupKeys_ = std::move(keys); }
    const host::PSSpecifier::Ptr& buttonSpec() const { return buttonSpec_; }
    void setButtonSpec(host::PSSpecifier::Ptr row) { buttonSpec_ = std::move(row); }

    runtime::Value readPrefValue(host::PSSpecifier& row) override;
    void setPrefValue(const runtime::Value& value, host::PSSpecifier& row) override;
    // The timer's action: the preview row replaces the spinner, once.
    void loadPreview();
    // The copy and reset buttons of the differentiated group.
    void copyValues();
    void resetValues();

    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    // The row shows no selection once it has opened its page or run its action.
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) override;

    // Whether a key is stored once per orientation.
    bool isDifferentiated(const std::string& key) const;
    // The key a differentiated key is stored under while editing that orientation.
    std::string storageKey(const std::string& key, contract::Orientation editing) const;
    // The rows of the differentiated group that edit a differentiated key, in order.
    std::vector<host::PSSpecifier::Ptr> differentiatedRows();

protected:
    std::vector<host::PSSpecifier::Ptr> loadSpecifiers() override;

private:
    host::PSSpecifier::Ptr rowPointer(const host::PSSpecifier& row);
    void afterWrite(const std::string& key, const runtime::Value& value, const host::PSSpecifier::Ptr& row);
    void toggleFollowingRow(const host::PSSpecifier::Ptr& row, bool present, const std::string& followerKey,
                            host::PSSpecifier::Ptr (*make)(CarouselSettingsController&));
    void refreshOrientation(const foundation::PlistDict& settings, std::int64_t orientation);

    std::vector<std::string> differentiatedGroupKeys_;
    host::PSSpecifier::Ptr buttonSpec_;
    std::shared_ptr<foundation::Timer> previewTimer_;
};

// The edit orientation as stored in the settings file now: 0 portrait, 1 landscape.
std::int64_t getOrientation();
// The built-in default of the differentiated key at `position` for the edit
// orientation now; nil past the last key. Stores nothing.
runtime::Value setDifferentiatedCellsDefaultValue(std::size_t position);
// The built-in default of a differentiated key while editing that orientation; nil for other keys.
runtime::Value differentiatedDefault(const std::string& key, contract::Orientation editing);

}  // namespace settings::pages
