/*
 * Describes the root page's rows as a flat list in which each group starts a section and the rows
 * after it belong to it. Small builders set the shared properties, and rootRows strings them
 * together in one of two orders with the same closing rows. Links carry a page's class name, while
 * buttons carry a member function of the page to call.
 */
#include "settings/pages/RootRows.h"

#include "settings/pages/RootPage.h"

namespace settings::pages {

namespace {

using host::PSCellType;
using host::PSSpecifier;

// The two colours alternate down the page. In both tables Respring is red and the closing rows go
// on with orange, red, orange, red.
constexpr ui::Color kRed{1, 0, 0, 1};
constexpr ui::Color kOrange{1, 0.5, 0, 1};

PSSpecifier::Ptr group(std::string title) { return PSSpecifier::groupSpecifierNamed(std::move(title)); }

// Changes the group it is given and returns the same one, so a call can be nested inside
// push_back.
PSSpecifier::Ptr withFooter(PSSpecifier::Ptr group, std::string footer) {
    group->setProperty(std::move(footer), "footerText");
    group->setProperty(1, "footerAlignment");
    return group;
}

// Link and button rows: enabled, coloured, centred.
PSSpecifier::Ptr colouredRow(OrrerySettingsListController& page, std::string title, PSCellType kind,
                             std::string detail, const ui::Color& colour) {
    // The detail text is the class name of the page to open for a link, and empty for a button.
    auto row = PSSpecifier::preferenceSpecifierNamed(std::move(title), page.shared_from_this(), {}, {},
                                                     std::move(detail), kind);
    row->setProperty(true, "enabled");
    row->setProperty("PSColoredCell", "cellClass");
    row->setProperty("center", "align");
    // The colour is wrapped in an object because properties hold runtime values.
    row->setProperty(host::ColorValue::make(colour), "color");
    return row;
}

// The page class is only text here, so a misspelt name still compiles.
PSSpecifier::Ptr link(OrrerySettingsListController& page, std::string title, std::string page_class,
                      const ui::Color& colour) {
    auto row = colouredRow(page, std::move(title), PSCellType::Link, std::move(page_class), colour);
    row->setProperty(true, "isController");
    return row;
}

PSSpecifier::Ptr button(OrrerySettingsListController& page, std::string title, void (OrrerySettingsListController::*action)(),
                        const ui::Color& colour) {
    auto row = colouredRow(page, std::move(title), PSCellType::Button, "", colour);
    // The row refers to the page without owning it, so the page must outlive any press of the
    // button.
    row->setButtonAction([&page, action] { (page.*action)(); });
    return row;
}

// The row has no title or colour of its own; its content is left to the cell class named here.
PSSpecifier::Ptr importExportRow(OrrerySettingsListController& page) {
    auto row = PSSpecifier::preferenceSpecifierNamed("", page.shared_from_this(), {}, {}, "", PSCellType::StaticText);
    row->setProperty("PSIECell", "cellClass");
    row->setProperty(true, "enabled");
    return row;
}

std::vector<PSSpecifier::Ptr> extras(OrrerySettingsListController& page) {
    using P = OrrerySettingsListController;
    return {
        button(page, "Request New Feature", &P::requestFeat, kOrange),
        link(page, "Acknowledgements & Special Thanks", "AcknowledgementsController", kRed),
        button(page, "Tutorial", &P::displayTutorial, kOrange),
        button(page, "Reset To Defaults", &P::resetSettings, kRed),
    };
}

}  // namespace

std::vector<PSSpecifier::Ptr> rootRows(OrrerySettingsListController& page, bool firstRunComplete) {
    using P = OrrerySettingsListController;
    std::vector<PSSpecifier::Ptr> rows;
    // This untitled group must stay first in both tables: the page draws its header view over
    // section 0.
    rows.push_back(group(""));
    // The full table comes to 12 entries and the short one to 8, groups included, with the four
    // closing rows counted in both.
    if (firstRunComplete) {
        rows.push_back(group("Tweak Settings"));
        rows.push_back(link(page, "Enabled Applications", "OrreryApplicationsController", kRed));
        rows.push_back(link(page, "Carousel Settings", "CarouselSettingsController", kOrange));
        rows.push_back(withFooter(group("Import/Export Settings"),
                                  "Place the settings file in /var/mobile/Library/ before importing. The exported "
                                  "settings file will be saved as OrrerySettings.ORS in /var/mobile/Library"));
        rows.push_back(importExportRow(page));
        rows.push_back(group("Extras"));
        rows.push_back(button(page, "Respring", &P::respring, kRed));
    } else {
        // Respring moves up under the footer that asks for it, so "Extras" here starts straight
        // with the closing rows.
        rows.push_back(withFooter(group("Tweak Settings"), "You need to respring before being able to edit the tweak."));
        rows.push_back(button(page, "Respring", &P::respring, kRed));
        rows.push_back(group("Extras"));
    }
    const auto more = extras(page);
    // These land in "Extras", the last group opened in either branch.
    rows.insert(rows.end(), more.begin(), more.end());
    return rows;
}

}  // namespace settings::pages
