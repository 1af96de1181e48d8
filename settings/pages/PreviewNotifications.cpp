// The preview follows the carousel, applications and dock change
// notifications. Each acts on the preview made last, which is the one shown.
#include "contract/ChangeNotifications.h"
#include "contract/ColorText.h"
#include "contract/SettingsFile.h"
#include "contract/ValueConversion.h"
#include "settings/pages/CarouselCell.h"

namespace settings::pages {

namespace {

PSCarouselCell*& currentCell() {
    static PSCarouselCell* cell = nullptr;
    return cell;
}

void onCurrent(void (*effect)(PSCarouselCell&)) {
    if (PSCarouselCell* cell = currentCell()) effect(*cell);
}

std::string nameOf(contract::ChangeGroup group) { return std::string(contract::notificationName(group)); }

}  // namespace

PreviewHighlight& previewHighlight() {
    static PreviewHighlight highlight;
    return highlight;
}

PSCarouselCell* PSCarouselCell::current() { return currentCell(); }

void PSCarouselCell::observeNotifications() {
    currentCell() = this;
    auto& center = foundation::systemNotificationCenter();
    observers_ = {
        center.addObserver(nameOf(contract::ChangeGroup::Carousel),
                           [](const std::string&) { onCurrent([](PSCarouselCell& c) { c.carouselTypeChanged(); }); }),
        center.addObserver(nameOf(contract::ChangeGroup::Apps),
                           [](const std::string&) { onCurrent([](PSCarouselCell& c) { c.applicationsChanged(); }); }),
        center.addObserver(nameOf(contract::ChangeGroup::Dock),
                           [](const std::string&) { onCurrent([](PSCarouselCell& c) { c.updateDock(); }); }),
    };
}

PSCarouselCell::~PSCarouselCell() {
    for (auto token : observers_) foundation::systemNotificationCenter().removeObserver(token);
    if (currentCell() == this) currentCell() = nullptr;
}

void PSCarouselCell::carouselTypeChanged() {
    const auto settings = contract::readSettings();
    if (!settings) return;
    if (auto type = contract::toInteger(contract::valueForKey(*settings, "kListValue"))) switchCarouselType(*type);
}

void PSCarouselCell::applicationsChanged() {
    PreviewHighlight& highlight = previewHighlight();
    highlight = {};
    const auto settings = contract::readSettings();
    if (!settings) return;
    highlight.on = contract::toBoolean(contract::valueForKey(*settings, "isGlowBGOn")).value_or(false);
    if (highlight.on) {
        const contract::Color c = contract::readStoredColorDockSide(contract::valueForKey(*settings, "GlowColor"));
        highlight.colour = {c.red(), c.green(), c.blue(), c.alpha()};
    }
    items_.clear();
    if (const foundation::PlistValue* stored = contract::valueForKey(*settings, "enabledApps"))
        if (const foundation::PlistArray* list = stored->array())
            for (const foundation::PlistValue& element : *list)
                if (const std::string* text = element.string()) items_.push_back(*text);
    carousel_->reloadData();
}

}  // namespace settings::pages
