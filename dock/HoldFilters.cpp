// The lists the dock shows per hold action, the long hold that steps through
// the user's hold actions, and the changes that adjust a shown list in place.
#include "contract/CodeTables.h"
#include "dock/DockSettings.h"
#include "dock/Orrery.h"
#include "dock/host/Host.h"

#include <algorithm>

namespace dock {

namespace {

constexpr double kSlideDuration = 0.1;
// Highest code with a list of its own; it also bounds the index into kHoldActions.
constexpr std::int64_t kLastHoldAction = 4;

bool contains(const IdentifierList& list, const std::string& identifier) {
    return std::find(list.begin(), list.end(), identifier) != list.end();
}

}  // namespace

std::int64_t Orrery::numberOfItemsInCarousel(Zoetrope&) {
    return items_ ? static_cast<std::int64_t>(items_->size()) : 0;
}

void Orrery::reloadItemsWithHoldSection(std::optional<std::int64_t> code) {
    std::int64_t requested = code.value_or(0);
    if (requested > kLastHoldAction) requested = 0;
    if (requested == currentLongHold_.value_or(0)) {
        reloadCarousel();
        return;
    }
    if (requested >= 0) {
        holdStatusLabel_->setText(std::string(contract::kHoldActions[requested].statusLetter));
        items_ = itemsForHoldAction(requested);
    }
    currentLongHold_ = requested;
    // Reload before the scroll: the scroll's change of centred item plays its
    // animation on the centred view, which must be one of the new list.
    reloadCarousel();
    carousel_->scrollToItemAtIndex(0, false);
}

std::shared_ptr<IdentifierList> Orrery::itemsForHoldAction(std::int64_t code) {
    switch (code) {
    case 1: return badgedApplications(false);
    case 2: return std::make_shared<IdentifierList>(dockIdentifiers(readSettings(), "favApps"));
    case 3: return badgedApplications(true);
    case 4: return runningApplications();
    // This is origItems_ itself, not a copy. badgeChanged edits items_ in place only under codes 1
    // and 3, whose lists are built anew.
    default: return origItems_;
    }
}

// Looks for badges among all applications when badgeAllApps is on and the host can list them,
// otherwise among the enabled ones. Without an application controller nothing counts as badged:
// code 1 gives an empty list and code 3 just the enabled list.
std::shared_ptr<IdentifierList> Orrery::badgedApplications(bool followedByEnabled) {
    runtime::ObjectPtr controller = host::applicationController();
    std::optional<std::vector<runtime::ObjectPtr>> candidates;
    if (controller && dockFlag(readSettings(), "badgeAllApps")) candidates = host::allApplications(controller);
    if (!candidates) {
        candidates.emplace();
        if (controller) {
            for (const std::string& identifier : *origItems_)
                if (auto application = host::applicationWithIdentifier(controller, identifier))
                    candidates->push_back(application);
        }
    }
    auto badged = std::make_shared<IdentifierList>();
    for (const runtime::ObjectPtr& application : *candidates) {
        if (host::badgeValue(host::makeApplicationIcon(application)) > 0)
            badged->push_back(host::applicationIdentifier(application));
    }
    // Badged applications come first and are not repeated: badged C with enabled A, B, C gives C,
    // A, B.
    if (followedByEnabled) {
        IdentifierList badgedOnly = *badged;
        for (const std::string& identifier : *origItems_)
            if (!contains(badgedOnly, identifier)) badged->push_back(identifier);
    }
    return badged;
}

void Orrery::replaceItemsWithEnabledApplications(const IdentifierList& enabled) {
    items_ = std::make_shared<IdentifierList>(enabled);
    // A list of its own: badge changes edit the shown list in place, and must
    // not leak into the enabled list that code 0 shows.
    origItems_ = std::make_shared<IdentifierList>(enabled);
}

// The user's codes form a cycle through 0. With 1, 3, 4 stored, 1 leads to 3, and 4, being last,
// leads to 0. A current code not in the list, or a next element that is no integer, also gives 0.
std::int64_t Orrery::nextHoldAction() const {
    Settings settings = readSettings();
    if (!settings) return 0;
    const auto codes = dockCodes(settings, "enabledLongHold");
    const std::int64_t current = currentLongHold_.value_or(0);
    auto inForce = std::find(codes.begin(), codes.end(), std::optional<std::int64_t>(current));
    if (inForce == codes.end() || inForce + 1 == codes.end()) return 0;
    return (inForce + 1)->value_or(0);
}

void Orrery::didHoldItemAtIndex(Zoetrope&, std::int64_t) {
    const std::int64_t next = nextHoldAction();
    if (next == currentLongHold_.value_or(0)) return;
    slideToHoldAction(next);
}

// The new list goes in between the two animations, while the carousel is out of view. With a frame
// at y 0 and height 90 it slides to 90, jumps to -90 and slides back to 0.
void Orrery::slideToHoldAction(std::int64_t next) {
    // Out of the dock downwards (the dock view clips), then in again from above.
    const ui::Rect shown = carousel_->frame();
    const double height = shown.height();
    // The animation blocks hold this pointer, so the carousel outlives them even if the controller
    // lets go of it.
    std::shared_ptr<Carousel> carousel = carousel_;
    ui::View::animate(
        kSlideDuration, [carousel, shown, height] { carousel->setFrame(shown.offsetBy(0, height)); },
        [this, carousel, shown, height, next](bool) {
            reloadItemsWithHoldSection(next);
            carousel->setFrame(shown.offsetBy(0, -height));
            ui::View::animate(kSlideDuration, [carousel, shown] { carousel->setFrame(shown); });
        });
}

void Orrery::badgeChanged(const runtime::ObjectPtr& application, std::int64_t badge) {
    const std::int64_t code = currentLongHold_.value_or(0);
    if (code != 1 && code != 3) return;
    const std::string identifier = host::applicationIdentifier(application);
    // Removing first means an application already listed moves to the front instead of appearing
    // twice: a badge on B turns A, B into B, A. A badge of 0 only removes it.
    std::erase(*items_, identifier);
    if (badge > 0) items_->insert(items_->begin(), identifier);
    reloadCarousel();
}

void Orrery::runningApplicationsChanged() {
    // Passes the code in force, so this reloads the carousel without changing the list or the
    // position.
    if (host::applicationController()) reloadItemsWithHoldSection(currentLongHold_);
}

}  // namespace dock
