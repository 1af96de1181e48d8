#include "settings/pages/CarouselCell.h"

#include "contract/SettingsFile.h"
#include "contract/ValueConversion.h"
#include "platform/ui/ApplicationDirectory.h"
#include "settings/host/CellClasses.h"
#include "settings/pages/CarouselItemView.h"

namespace settings::pages {

namespace {

constexpr double kIconPoints = 59;
constexpr float kStartDecelerationRate = 0.85f;

// Keeps the stored order. Missing settings, a missing key or a value that is not a list give no
// applications, and elements that are not texts are passed over.
std::vector<std::string> enabledApps(const std::optional<foundation::PlistDict>& settings) {
    std::vector<std::string> identifiers;
    const foundation::PlistValue* stored = settings ? contract::valueForKey(*settings, "enabledApps") : nullptr;
    if (const foundation::PlistArray* list = stored ? stored->array() : nullptr)
        for (const foundation::PlistValue& element : *list)
            if (const std::string* text = element.string()) identifiers.push_back(*text);
    return identifiers;
}

// Reads the settings file on each call, so a changed label setting shows the next time a view is
// built. Without the file or the key, labels stay.
bool labelsRemoved() {
    const auto settings = contract::readSettings();
    return settings && contract::toBoolean(contract::valueForKey(*settings, "removeLabels")).value_or(false);
}

}  // namespace

PSCarouselCell::PSCarouselCell(ui::TableViewCellStyle style, std::string reuseIdentifier,
                               host::PSSpecifier::Ptr specifier)
    : PSTableCell(style, std::move(reuseIdentifier), std::move(specifier)) {
    const auto settings = contract::readSettings();
    items_ = enabledApps(settings);
    const ui::ApplicationListing::Ptr installed = ui::installedApplications();
    for (const std::string& identifier : items_) cacheEntry(identifier, *installed);

    carousel_ = Zoetrope::make({0, 0, bounds().width(), kHeight});
    updateDockData();
    carousel_->setType(ZoetropeTypeCylinder);
    carousel_->setDelegate(this);
    carousel_->setDataSource(this);
    carousel_->setDecelerationRate(kStartDecelerationRate);
    // It fills the row: margins of zero would take no share of a new size.
    carousel_->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight);
    carousel_->setClipsToBounds(true);
    if (settings)
        if (auto type = contract::toInteger(contract::valueForKey(*settings, "kListValue"))) switchCarouselType(*type);

    contentView().addSubview(carousel_);
    carousel_->setFrame(contentView().bounds());
    setBackgroundColor(ui::Color::white());
    setSelectionStyle(ui::TableViewCellSelectionStyle::none);
    observeNotifications();
}

// The cached icon and name of an application, made on first use; one that
// is not installed has no icon to ask for.
const PreviewEntry& PSCarouselCell::cacheEntry(const std::string& identifier, const ui::ApplicationListing& installed) {
    auto it = cachedData_.find(identifier);
    if (it != cachedData_.end()) return it->second;
    const ui::InstalledApplication* app = installed.find(identifier);
    PreviewEntry entry{app ? ui::iconForApplication(identifier, kIconPoints) : nullptr,
                       app && !app->displayName.empty() ? app->displayName : identifier};
    return cachedData_.emplace(identifier, std::move(entry)).first->second;
}

void PSCarouselCell::updateDockData() {
    metrics_ = contract::readCarouselMetrics(contract::readSettings());
    // metrics_ is refreshed even when there is no carousel to pass it to.
    if (!carousel_) return;
    carousel_->setDecelerationRate(metrics_.decelerationRate);
    carousel_->setPerspective(metrics_.perspective);
    carousel_->setScrollSpeed(metrics_.scrollSpeed);
    carousel_->setBounces(metrics_.bouncing);
}

void PSCarouselCell::updateDock() {
    updateDockData();
    // The icon scale is applied only when a view is built, so the views have to be asked for
    // again. The list of applications is not read again here.
    carousel_->reloadData();
}

void PSCarouselCell::switchCarouselType(std::int64_t type) {
    // Leaves the carousel alone when the type is already the right one.
    if (carousel_->type() != type) carousel_->setType(type);
}

std::int64_t PSCarouselCell::numberOfItemsInCarousel(Zoetrope&) { return static_cast<std::int64_t>(items_.size()); }

// An application enabled after the cell was made gets its entry here and is
// shown at once.
ui::View::Ptr PSCarouselCell::viewForItemAtIndex(Zoetrope&, std::int64_t index, ui::View::Ptr reusingView) {
    if (index < 0 || index >= static_cast<std::int64_t>(items_.size())) return reusingView;
    auto view = std::dynamic_pointer_cast<CarouselItemView>(reusingView);
    if (!view) view = CarouselItemView::make();
    view->clear();
    const PreviewEntry& entry = cacheEntry(items_[static_cast<std::size_t>(index)], *ui::installedApplications());
    view->imageView()->setImage(entry.icon);
    const bool labelShown = !labelsRemoved();
    if (previewHighlight().on) view->highlight(previewHighlight().colour, labelShown);
    if (labelShown) view->showLabel(entry.name);
    view->setIconScale(metrics_.iconScaleV);
    return view;
}

double PSCarouselCell::valueForOption(Zoetrope& carousel, ZoetropeOption option, double defaultValue) {
    return contract::carouselOptionAnswer(metrics_, false, carousel.type(), option, defaultValue);
}

void registerCarouselCell() {
    // The name must match the `cellClass` text of the rows that want this cell.
    host::registerCellClass("PSCarouselCell", [](ui::TableViewCellStyle style, std::string reuse,
                                                 host::PSSpecifier::Ptr row) -> host::PSTableCell::Ptr {
        return std::make_shared<PSCarouselCell>(style, std::move(reuse), std::move(row));
    });
}

}  // namespace settings::pages
