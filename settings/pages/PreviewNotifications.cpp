// The preview follows the carousel, applications and dock change
// notifications. Each acts on the preview made last, which is the one shown.
#include "contract/ChangeNotifications.h"
#include "contract/ColorText.h"
#include "contract/SettingsFile.h"
#include "contract/ValueConversion.h"
#include "settings/pages/CarouselCell.h"

#include <vector>

namespace settings::pages {

namespace {

// The previews alive, oldest first: a row drawn for a moment (the dump
// describes rows out of view that way) must not leave the one shown deaf.
std::vector<PSCarouselCell*>& liveCells() {
    // The list is built on first use and shared by the functions here; it holds bare pointers, so
    // a cell must take itself out before it dies.
    static std::vector<PSCarouselCell*> cells;
    return cells;
}

// The target is looked up when the notification arrives, not when the observer was added. With no
// preview alive, nothing happens.
void onCurrent(void (*effect)(PSCarouselCell&)) {
    if (PSCarouselCell* cell = PSCarouselCell::current()) effect(*cell);
}

std::string nameOf(contract::ChangeGroup group) { return std::string(contract::notificationName(group)); }

}  // namespace

PreviewHighlight& previewHighlight() {
    static PreviewHighlight highlight;
    return highlight;
}

// The newest cell is at the back. With A then B alive this gives B, and A again once B is
// destroyed.
PSCarouselCell* PSCarouselCell::current() { return liveCells().empty() ? nullptr : liveCells().back(); }

// Meant to run once for a cell: a second call would overwrite the first three tokens, and the
// destructor could no longer remove those observers.
void PSCarouselCell::observeNotifications() {
    liveCells().push_back(this);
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
    std::erase(liveCells(), this);
}

// Settings that can't be read, or a value that doesn't convert to an integer, leave the preview's
// carousel type as it is.
void PSCarouselCell::carouselTypeChanged() {
    const auto settings = contract::readSettings();
    if (!settings) return;
    if (auto type = contract::toInteger(contract::valueForKey(*settings, "kListValue"))) switchCarouselType(*type);
}

void PSCarouselCell::applicationsChanged() {
    PreviewHighlight& highlight = previewHighlight();
    // The highlight is cleared before the read, so unreadable settings leave it cleared while the
    // cell keeps its old items.
    highlight = {};
    const auto settings = contract::readSettings();
    if (!settings) return;
    highlight.on = contract::toBoolean(contract::valueForKey(*settings, "isGlowBGOn")).value_or(false);
    if (highlight.on) {
        // The colour is read only for a highlight that is on; otherwise it keeps its initial
        // value.
        const contract::Color c = contract::readStoredColorDockSide(contract::valueForKey(*settings, "GlowColor"));
        highlight.colour = {c.red(), c.green(), c.blue(), c.alpha()};
    }
    // From here a missing or mistyped list means an empty preview; elements that aren't text are
    // skipped.
    items_.clear();
    if (const foundation::PlistValue* stored = contract::valueForKey(*settings, "enabledApps"))
        if (const foundation::PlistArray* list = stored->array())
            for (const foundation::PlistValue& element : *list)
                if (const std::string* text = element.string()) items_.push_back(*text);
    // The reload comes last, once both the highlight and the items are current.
    carousel_->reloadData();
}

}  // namespace settings::pages
