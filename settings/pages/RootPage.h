// The product's root page in the Settings application: the header, the
// entries to the other pages, import and export, the extras, and the share
// button in the navigation bar. Until the dock's first run has left its
// marker, the page offers only the respring.
#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/MailComposer.h"
#include "settings/host/ListController.h"

namespace settings::pages {

inline constexpr const char* kFirstRunMarkerPath = "/var/mobile/Library/OrreryFirstRun";

class OrrerySettingsListController : public host::PSListController, public ui::MailComposeDelegate {
public:
    OrrerySettingsListController();
    const char* className() const override { return "OrrerySettingsListController"; }

    const ui::Button::Ptr& heart() const { return heart_; }
    void setHeart(ui::Button::Ptr heart) { heart_ = std::move(heart); }

    // Button actions.
    void respring();
    void requestFeat();
    void displayTutorial();
    void resetSettings();
    void heartPressed();
    void mailComposeControllerDidFinish(ui::MailComposeViewController& controller, ui::MailComposeResult result,
                                        const std::optional<std::string>& error) override;

    double heightForHeaderInSection(ui::TableView& table, std::int64_t section) override;
    ui::View::Ptr viewForHeaderInSection(ui::TableView& table, std::int64_t section) override;
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    std::vector<std::pair<std::string, ui::Rect>> debugHeaderFrames() override;

protected:
    std::vector<host::PSSpecifier::Ptr> loadSpecifiers() override;

private:
    std::weak_ptr<OrrerySettingsListController> weakSelf();
    ui::Button::Ptr heart_;
    ui::View::Ptr header_;
};

}  // namespace settings::pages
