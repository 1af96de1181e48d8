/*
 * Cycles a section value on each hold and slides the carousel out and back in around the change.
 * didHoldItemAtIndex starts the slide; its completion advances the section, updates the status
 * label and reloads the carousel, whose items then read the new section through itemLabel. The
 * moves are relative to the current centre, so they must cancel out over one hold.
 */
#include "settings/tutorial/OrreryHoldTutViewController.h"

namespace settings::tutorial {

namespace {

void moveDown(ui::View& view, double by) {
    ui::Point c = view.center();
    c.y += by;
    view.setCenter(c);
}

// Default, then favorited, then badged, then default again.
std::int64_t nextSection(std::int64_t section) {
    // The cycle doesn't follow the numeric order: 0, 2, 1, then 0 again.
    switch (section) {
    case OrreryHoldTutViewController::kDefault: return OrreryHoldTutViewController::kFavorited;
    case OrreryHoldTutViewController::kFavorited: return OrreryHoldTutViewController::kBadged;
    default: return OrreryHoldTutViewController::kDefault;
    }
}

const char* statusLetter(std::int64_t section) {
    switch (section) {
    case OrreryHoldTutViewController::kFavorited: return "F";
    case OrreryHoldTutViewController::kBadged: return "B";
    default: return "D";
    }
}

}  // namespace

void OrreryHoldTutViewController::connect(const Outlets& outlets) {
    CarouselPanel::connect(outlets);
    // Null when the outlet is missing or isn't a label; showNextSection then skips the letter.
    holdStatusLabel_ = std::dynamic_pointer_cast<ui::Label>(outlet(outlets, "holdStatusLabel"));
}

void OrreryHoldTutViewController::viewDidLoad() {
    CarouselPanel::viewDidLoad();
    holdSection_ = kDefault;
}

std::string OrreryHoldTutViewController::itemLabel() const {
    switch (holdSection_) {
    case kBadged: return "Badged";
    case kFavorited: return "Favorited";
    default: return "Default";
    }
}

// Out of sight below (the parent clips it), then in from above with the next filter.
void OrreryHoldTutViewController::didHoldItemAtIndex(Zoetrope& carousel, std::int64_t) {
    // The shared pointers captured below keep the panel and the carousel alive until the
    // completion has run.
    auto self = std::static_pointer_cast<OrreryHoldTutViewController>(shared_from_this());
    auto shown = std::static_pointer_cast<Zoetrope>(carousel.self());
    ui::View::animate(kSlideDuration, [shown] { moveDown(*shown, shown->bounds().height()); },
                      [self, shown](bool) {
                          // The section has to change before reloadData, because the rebuilt items
                          // take their text from it.
                          self->showNextSection();
                          // With a height of 100 the carousel is now 100 below its place; moving
                          // by -200 puts it 100 above, and the last slide of +100 brings it back
                          // exactly.
                          ui::View::performWithoutAnimation([&] { moveDown(*shown, -2 * shown->bounds().height()); });
                          shown->reloadData();
                          ui::View::animate(kSlideDuration, [&] { moveDown(*shown, shown->bounds().height()); });
                      });
}

void OrreryHoldTutViewController::showNextSection() {
    holdSection_ = nextSection(holdSection_);
    if (holdStatusLabel_) holdStatusLabel_->setText(statusLetter(holdSection_));
}

}  // namespace settings::tutorial
