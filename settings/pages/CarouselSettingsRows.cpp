/*
 * Builds the rows of the carousel page: small helpers each make one kind of row, and
 * carouselSettingsRows strings them together in display order. One snapshot of the settings
 * decides which optional rows are present, the stepper's default, the copy button's title and the
 * return icon choices, so these agree with each other even if the file changes meanwhile. Rows
 * made through pageRow carry a key and the page's getter and setter, which is how their edits
 * reach the page. The highlight, radius and preview rows have functions of their own because the
 * page can also insert them into a list that is already built.
 */
#include "settings/pages/CarouselSettingsRows.h"

#include "contract/CodeTables.h"
#include "contract/SettingsFile.h"
#include "contract/SettingsKeys.h"
#include "contract/ValueConversion.h"
#include "settings/host/ValueBridge.h"
#include "settings/pages/CarouselSettingsController.h"
#include "settings/pages/ReturnIconChoices.h"

#include <cmath>
#include <string_view>

namespace settings::pages {

namespace {

using host::PSCellType;
using host::PSSpecifier;
using Snapshot = std::optional<foundation::PlistDict>;

constexpr ui::Color kRed{1, 0, 0, 1};
constexpr double kCaptionHeight = 22;
// Shared by the spinner and the preview row, so swapping one for the other does not move the rows
// below.
constexpr double kPreviewHeight = 96;
// Sliders give single-precision values.
constexpr double widened(float value) { return value; }

// The footer properties are set only when there is footer text; a group made with a title alone
// has neither of them.
PSSpecifier::Ptr group(std::string title, std::string footer = "") {
    auto row = PSSpecifier::groupSpecifierNamed(std::move(title));
    if (!footer.empty()) {
        row->setProperty(std::move(footer), "footerText");
        row->setProperty(1, "footerAlignment");
    }
    return row;
}

// A row the page reads and writes, under `key`.
PSSpecifier::Ptr pageRow(CarouselSettingsController& page, std::string title, PSCellType kind, std::string key,
                         std::string detail = "") {
    // shared_from_this needs a page already owned by a shared pointer, so rows cannot be built
    // from the page's constructor. An empty detail means the row names no page to open.
    auto row = PSSpecifier::preferenceSpecifierNamed(std::move(title), page.shared_from_this(), page.pageSetter(),
                                                     page.pageGetter(), std::move(detail), kind);
    row->setProperty(std::move(key), "key");
    return row;
}

PSSpecifier::Ptr onOff(CarouselSettingsController& page, std::string title, std::string key,
                       std::optional<bool> fallback = std::nullopt) {
    auto row = pageRow(page, std::move(title), PSCellType::Switch, std::move(key));
    // The cell class is given by name, so this text must match the class's className().
    row->setProperty("PSOrrerySwitch", "cellClass");
    // No fallback leaves the "default" property out altogether, which is not the same as false:
    // "Show Back Icons?" stores a false default, "Remove Icon Labels" stores none.
    if (fallback) row->setProperty(*fallback, "default");
    return row;
}

// PSColoredCell takes its title's colour and alignment from these row properties. Captions and
// buttons share them, so a change here alters both.
void coloured(PSSpecifier& row) {
    row.setProperty(true, "enabled");
    row.setProperty("PSColoredCell", "cellClass");
    row.setProperty("center", "align");
    row.setProperty(host::ColorValue::make(kRed), "color");
}

// A heading for the control below it. It has no key, getter or setter, so nothing is read or
// stored through it.
PSSpecifier::Ptr caption(CarouselSettingsController& page, std::string title) {
    auto row = PSSpecifier::preferenceSpecifierNamed(std::move(title), page.shared_from_this(), {}, {}, "",
                                                     PSCellType::StaticText);
    coloured(*row);
    row->setProperty(kCaptionHeight, "height");
    return row;
}

// The title is empty because a caption row above names the slider; the radius slider instead
// follows the "Count Dependant?" switch under its caption.
PSSpecifier::Ptr slider(CarouselSettingsController& page, std::string key, float min, float max, float fallback) {
    auto row = pageRow(page, "", PSCellType::Slider, std::move(key));
    // Bounds and default pass through float, so 0.9 is held as about 0.89999998, the same double
    // that a slider's single-precision 0.9 widens to.
    row->setProperty(widened(min), "min");
    row->setProperty(widened(max), "max");
    row->setProperty(widened(fallback), "default");
    row->setProperty(true, "showValue");
    row->setProperty(true, "enabled");
    return row;
}

// Makes a choice row from a table of codes and titles, in table order. The size is a template
// parameter so that tables of different lengths can use it.
template <std::size_t N>
PSSpecifier::Ptr codeList(CarouselSettingsController& page, std::string title, std::string key,
                          const std::array<contract::CodeTitle, N>& table,
                          const std::map<std::int64_t, std::string>& shortTitles) {
    auto row = pageRow(page, std::move(title), PSCellType::ListItem, std::move(key), "OrreryListController");
    std::vector<runtime::Value> values;
    std::vector<std::string> titles;
    std::map<std::string, std::string> shorts;
    for (const contract::CodeTitle& entry : table) {
        // Codes are kept as decimal text, so code 3 becomes "3". Defaults for these rows must
        // therefore be text as well.
        const std::string value = std::to_string(entry.code);
        values.emplace_back(value);
        titles.emplace_back(entry.title);
        auto it = shortTitles.find(entry.code);
        // A code without a short title of its own falls back to its full title, so each value has
        // an entry.
        shorts.emplace(value, it == shortTitles.end() ? std::string(entry.title) : it->second);
    }
    // Values and titles are matched by position, which is why the loop appends to both in the same
    // pass.
    row->setValues(std::move(values), std::move(titles));
    row->setShortTitleDictionary(std::move(shorts));
    return row;
}

// The fallback is text because the values of choice rows are text. "defaults" holds the path of
// the settings file here, while the stepper and the colour row give the settings domain.
void choiceProperties(PSSpecifier& row, std::string fallback) {
    row.setProperty(true, "enabled");
    row.setProperty(std::move(fallback), "default");
    row.setProperty(contract::settingsFilePath(), "defaults");
}

// The inverted types' short titles are the plain type's name written backwards.
PSSpecifier::Ptr carouselTypeRow(CarouselSettingsController& page) {
    // Keyed by the code in contract::kCarouselTypes. Code 3, the default below, is not listed and
    // so would show its full title.
    const std::map<std::int64_t, std::string> shortTitles{
        {2, "yratoR"}, {4, "rednilyC"}, {6, "leehW"}, {7, "CoverF1"}, {8, "CoverF2"}, {9, "TimeMachine"},
        {10, "enihcaMemiT"}};
    auto row = codeList(page, "Carousel Type", "kListValue", contract::kCarouselTypes, shortTitles);
    choiceProperties(*row, "3");
    return row;
}

// The empty map makes each short title equal to the full one.
PSSpecifier::Ptr scrollAnimationRow(CarouselSettingsController& page) {
    auto row = codeList(page, "Dock Scroll Animation", "scrollAnimation", contract::kScrollAnimations, {});
    choiceProperties(*row, "0");
    return row;
}

// The choices are worked out from the snapshot when the row is built. Full and short titles are
// the same, since an application has just one name to show.
PSSpecifier::Ptr returnIconRow(CarouselSettingsController& page, const Snapshot& snapshot) {
    auto row = pageRow(page, "Return Icon", PSCellType::ListItem, "returnToIcon", "OrreryListController");
    std::vector<runtime::Value> values;
    std::vector<std::string> titles;
    std::map<std::string, std::string> shorts;
    for (const ReturnIconChoice& choice : returnIconChoices(snapshot)) {
        values.emplace_back(choice.value);
        titles.push_back(choice.title);
        shorts.emplace(choice.value, choice.title);
    }
    row->setValues(std::move(values), std::move(titles));
    row->setShortTitleDictionary(std::move(shorts));
    choiceProperties(*row, "");
    return row;
}

// Appends in place because a string and a string_view cannot be joined with a plain +. "Portrait"
// and the vertical arrow give the two with one blank between them.
std::string arrowTitle(std::string_view word, std::string_view arrow) {
    std::string title(word);
    return (title += ' ') += arrow;
}

// The segment values are the numbers 0 for portrait and 1 for landscape, the same coding
// getOrientation() reports, and not text as in the choice rows.
PSSpecifier::Ptr orientationRow(CarouselSettingsController& page) {
    auto row = pageRow(page, "", PSCellType::Segment, "currentEditOrientation");
    row->setValues({0, 1}, {arrowTitle("Portrait", "\u2195"), arrowTitle("Landscape", "\u2194")});
    row->setProperty(true, "enabled");
    row->setProperty(0, "default");
    return row;
}

// Row 27's default is the snapshot's count for the edit orientation, else 8.
PSSpecifier::Ptr maxVisibleRow(CarouselSettingsController& page, const Snapshot& snapshot) {
    auto row = pageRow(page, "Max Visible Icons", PSCellType::StaticText, "maxVisIcons");
    row->setProperty("PSStepperCell", "cellClass");
    row->setProperty(true, "enabled");
    row->setProperty("rgba:255.f:80.f:70.f:255.f:1", "colour");
    row->setProperty(2, "minimumValue");
    row->setProperty(20, "maximumValue");
    row->setProperty(1, "stepValue");
    row->setProperty(std::string(contract::SettingsDomain), "defaults");
    runtime::Value fallback = 8;
    if (snapshot) {
        // The key is the one for the orientation being edited when the rows are built, so this
        // default belongs to that orientation alone.
        const std::string key = contract::orientedKey("maxVisIcons", contract::editOrientation(snapshot));
        // What the stepper cannot show (a list, NaN) leaves the missing-key value.
        const foundation::PlistValue* stored = contract::scalarForKey(*snapshot, key);
        // The conversion to a real is only a test; the stored value itself is handed on. A stored
        // 12 gives a default of 12, while no file or a NaN leaves 8.
        if (const auto real = contract::toReal(stored); real && !std::isnan(*real)) fallback = host::runtimeValue(*stored);
    }
    row->setProperty(fallback, "default");
    return row;
}

// A button gets the page's getter but no setter, as it stores nothing through its row. An empty
// key leaves the "key" property out, as "Reset Defaults" does.
PSSpecifier::Ptr button(CarouselSettingsController& page, std::string title, std::string key,
                        void (CarouselSettingsController::*action)()) {
    auto row = PSSpecifier::preferenceSpecifierNamed(std::move(title), page.shared_from_this(), {}, page.pageGetter(),
                                                     "", PSCellType::Button);
    if (!key.empty()) row->setProperty(std::move(key), "key");
    coloured(*row);
    // The page keeps the copy button's row, and the row keeps its action. A strong pointer in the
    // action would close that circle and the page would never be freed.
    std::weak_ptr<host::PSListController> weak =
        std::static_pointer_cast<host::PSListController>(page.shared_from_this());
    row->setButtonAction([weak, action] {
        // Once the page is gone the lock gives null and a tap does nothing. Otherwise the local
        // pointer keeps the page alive until the action returns.
        if (auto self = std::static_pointer_cast<CarouselSettingsController>(weak.lock())) ((*self).*action)();
    });
    return row;
}

// The detail names the class of the page to open, such as "PSColorPicker", and so must match that
// class's name.
PSSpecifier::Ptr link(CarouselSettingsController& page, std::string title, std::string detail) {
    auto row = PSSpecifier::preferenceSpecifierNamed(std::move(title), page.shared_from_this(), {}, {},
                                                     std::move(detail), PSCellType::Link);
    row->setProperty(true, "enabled");
    return row;
}

// A missing file, a missing key and a value that cannot be read as a boolean all count as false.
bool snapshotFlag(const Snapshot& snapshot, std::string_view key) {
    return snapshot && contract::toBoolean(contract::valueForKey(*snapshot, key)).value_or(false);
}

// Not the opposite of snapshotFlag: it holds only for a value that reads as false. An absent value
// is an empty optional, which never equals false, so the answer is then no.
bool snapshotHoldsFalse(const Snapshot& snapshot, std::string_view key) {
    return snapshot && contract::toBoolean(contract::valueForKey(*snapshot, key)) == false;
}

}  // namespace

// The title names the orientation copied from, which is the one not being edited: landscape (1)
// offers the portrait values. Any value other than 0 counts as landscape.
std::string copyButtonTitle(std::int64_t orientation) {
    return orientation != 0 ? "Copy Portrait Values" : "Copy Landscape Values";
}

PSSpecifier::Ptr highlightColorRow(CarouselSettingsController& page) {
    auto row = link(page, "Highlight Color", "PSColorPicker");
    // The colour page reads "key" and "defaults" from this row when it appears, to find the stored
    // colour and to know where to write changes; both must be set here.
    row->setProperty("GlowColor", "key");
    row->setProperty(true, "isController");
    row->setProperty(std::string(contract::SettingsDomain), "defaults");
    row->setProperty("rgba:0:0:0:0:0", "default");
    return row;
}

// The range of 200 to 700 with a default of 300 is stated only here, so the slider is the same
// whether built with the page or inserted later.
PSSpecifier::Ptr radiusSliderRow(CarouselSettingsController& page) { return slider(page, "dockRadius", 200, 700, 300); }

PSSpecifier::Ptr previewRow(CarouselSettingsController& page) {
    auto row = PSSpecifier::preferenceSpecifierNamed("", page.shared_from_this(), {}, {}, "", PSCellType::StaticText);
    row->setProperty(true, "enabled");
    row->setProperty("PSCarouselCell", "cellClass");
    row->setProperty(kPreviewHeight, "height");
    return row;
}

std::vector<PSSpecifier::Ptr> carouselSettingsRows(CarouselSettingsController& page, const Snapshot& snapshot) {
    using P = CarouselSettingsController;
    // Stands in the preview's place until loadPreview() puts the preview row there.
    auto spinner = PSSpecifier::preferenceSpecifierNamed("", page.shared_from_this(), {}, {}, "", PSCellType::Spinner);
    spinner->setProperty(kPreviewHeight, "height");
    const bool landscape = contract::editOrientation(snapshot) == contract::Orientation::Landscape;
    // Made ahead of the list so that the page holds the very object that goes into it and can
    // reach the row later, for instance to change its title. Each new build replaces the one the
    // page held.
    auto copy = button(page, copyButtonTitle(landscape ? 1 : 0), "copyBtn", &P::copyValues);
    page.setButtonSpec(copy);

    // The list is built in stages because the two optional rows fall in the middle. A group row
    // opens a section, and the rows after it belong to that section up to the next group.
    std::vector<PSSpecifier::Ptr> rows{
        group("Preview", "Note: This preview may not be as accurate as possible, so just use it as a quick reference."),
        spinner,
        group("Dock Settings"),
        carouselTypeRow(page),
        onOff(page, "Dock Bounces?", "bouncing", true),
        scrollAnimationRow(page),
        onOff(page, "Dock Wraps?", "wraps", true),
        returnIconRow(page, snapshot),
        onOff(page, "Show Back Icons?", "showBackface", false),
        onOff(page, "Vertical Landscape?", "vertLandscape"),
        group("Icon Settings"),
        onOff(page, "Remove Icon Labels", "removeLabels"),
        onOff(page, "Remove Icon Badges", "removeBadges"),
        onOff(page, "Highlight Running Apps?", "isGlowBGOn"),
    };
    // Must come directly after its switch: the page adds and removes it as the row following that
    // switch.
    if (snapshotFlag(snapshot, "isGlowBGOn")) rows.push_back(highlightColorRow(page));
    rows.push_back(group("Differentiated Settings",
                         "This gives you the ability to configure values differently for portrait and landscape "
                         "orientations. If count independant is set on, the features in this section will not "
                         "depend on the number of icons enabled."));
    rows.push_back(orientationRow(page));
    rows.push_back(caption(page, "Dock Radius:"));
    rows.push_back(onOff(page, "Count Dependant?", "countDependant", true));
    // Shown only when the file explicitly says false. With the key absent the switch defaults to
    // on, so the slider stays out, in keeping with it.
    if (snapshotHoldsFalse(snapshot, "countDependant")) rows.push_back(radiusSliderRow(page));
    const std::vector<PSSpecifier::Ptr> rest{
        caption(page, "Icon Scale:"),
        slider(page, "iconScale", 0.5, 1.5, 1),
        caption(page, "Icon Spacing:"),
        slider(page, "iconSpacing", 0, 3, 1.2),
        caption(page, "Icon Tilt:"),
        slider(page, "tilt", 0, 1, 0.9),
        maxVisibleRow(page, snapshot),
        copy,
        button(page, "Reset Defaults", "", &P::resetValues),
        group("Advanced Settings",
              "Defaults are 0.85 for Deceleration Rate, 0.002 for Icon Perspective, and 1.0 for Scroll Speed."),
        caption(page, "Deceleration Rate:"),
        slider(page, "decelerationRate", 0, 1, 0.85),
        caption(page, "Icon Perspective:"),
        slider(page, "perspective", 0.002, 0.01, 0.002),
        caption(page, "Scroll Speed:"),
        slider(page, "scrollSpeed", 0.5, 3, 1),
        group("Hold Action Settings",
              "These hold actions are filters that will filter the dock when you long hold it from anywhere. "
              "Currently, you can set it off, or choose a mix between it being off, filtered by if the application "
              "has a badge, or if the application is one of your favorites."),
        onOff(page, "Remove Action Label", "removeActionLabel"),
        link(page, "Item Hold Actions", "OrreryHoldController"),
    };
    // Copies pointers and not rows, so the copy button in the list is still the object given to
    // the page above.
    rows.insert(rows.end(), rest.begin(), rest.end());
    return rows;
}

}  // namespace settings::pages
