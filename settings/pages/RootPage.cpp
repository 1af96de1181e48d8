/*
 * Runs the root page: it sets up the navigation bar on construction, supplies the rows from the
 * first-run marker, and puts a custom header over the first section. The header is made on first
 * request and kept for later ones. The page theme is applied when the page appears and cleared
 * when it disappears, in each case after the base class has done its part.
 */
#include "settings/pages/RootPage.h"

#include "platform/foundation/DeviceFiles.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ViewController.h"
#include "settings/host/Bundle.h"
#include "settings/pages/PageTheme.h"
#include "settings/pages/RootHeader.h"
#include "settings/pages/RootRows.h"

namespace settings::pages {

namespace {

// Used for both the title icon and the heart, so the two match in the bar.
constexpr ui::Size kBarItemSize{29, 29};

ui::View::Ptr titleIcon() {
    auto icon = ui::ImageView::make({0, 0, kBarItemSize.width, kBarItemSize.height});
    icon->setImage(ui::Image::imageWithContentsOfFile(host::bundleResourcePath("Icon-Small", "png")));
    icon->setContentMode(ui::ContentMode::aspectFit);
    return icon;
}

}  // namespace

OrrerySettingsListController::OrrerySettingsListController() {
    setTitle("Orrery");
    navigationItem().setTitleView(titleIcon());
    heart_ = ui::Button::make(ui::ButtonType::custom);
    heart_->setImage(ui::Image::imageWithContentsOfFile(host::bundleResourcePath("Heart", "png")));
    heart_->sizeToFit();
    // This frame replaces the size that sizeToFit has just given the button.
    heart_->setFrame({0, 0, kBarItemSize.width, kBarItemSize.height});
    // The page owns the button, so the handler holds a bare pointer; a shared one would make a
    // cycle that keeps the page alive.
    heart_->addTarget(ui::ControlEvent::TouchUpInside, [this](ui::Control&) { heartPressed(); });
    navigationItem().setRightBarButtonItem(ui::BarButtonItem::make(heart_));
}

// Handlers that may run after the page is closed take this and lock it first. It needs a page
// already owned by a shared pointer, so it can't be used in the constructor.
std::weak_ptr<OrrerySettingsListController> OrrerySettingsListController::weakSelf() {
    return std::static_pointer_cast<OrrerySettingsListController>(shared_from_this());
}

// The marker is looked up on each call, so rows loaded after the first run show the full table.
std::vector<host::PSSpecifier::Ptr> OrrerySettingsListController::loadSpecifiers() {
    return rootRows(*this, foundation::deviceFileExists(kFirstRunMarkerPath));
}

double OrrerySettingsListController::heightForHeaderInSection(ui::TableView& table, std::int64_t section) {
    return section == 0 ? kHeaderSectionHeight : PSListController::heightForHeaderInSection(table, section);
}

ui::View::Ptr OrrerySettingsListController::viewForHeaderInSection(ui::TableView& table, std::int64_t section) {
    if (section != 0) return nullptr;
    // The table's width matters only for the first build; after that the container's flexible
    // width follows the table.
    if (!header_) header_ = makeRootHeader(table.bounds().width());
    return header_;
}

std::vector<std::pair<std::string, ui::Rect>> OrrerySettingsListController::debugHeaderFrames() {
    return rootHeaderFrames(*viewForHeaderInSection(*table(), 0));
}

void OrrerySettingsListController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) {
    table.deselectRowAtIndexPath(indexPath, true);
    PSListController::didSelectRowAtIndexPath(table, indexPath);
}

void OrrerySettingsListController::viewWillAppear(bool animated) {
    PSListController::viewWillAppear(animated);
    applyPageTheme(*this);
}

void OrrerySettingsListController::viewWillDisappear(bool animated) {
    PSListController::viewWillDisappear(animated);
    clearPageTheme(*this);
}

}  // namespace settings::pages
