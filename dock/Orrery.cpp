/*
 * Builds the carousel and its status label, places them in the captured dock view and lays them
 * out again on rotation. Settings flow through updateDockData into the cached metrics and from
 * there into the carousel. Layout goes through setFramesTo, which keeps carousel and label
 * together. The dock view may not exist yet, so setupView, addCarouselToDock and timerFired do
 * nothing until it does.
 */
#include "dock/Orrery.h"

#include "dock/DockSettings.h"
#include "dock/DockView.h"
#include "dock/host/Host.h"

namespace dock {

namespace {

constexpr double kStatusLabelSide = 25.0;

// Orientations other than 1 and 2, including the initial 0, count as landscape.
bool isPortrait(std::int64_t orientation) { return orientation == 1 || orientation == 2; }

}  // namespace

Orrery& Orrery::sharedInstance() {
    // Never released: the carousel keeps non-owning references to it.
    static Orrery* instance = new Orrery();
    return *instance;
}

Orrery::Orrery() : items_(std::make_shared<IdentifierList>()) {
    Settings settings = readSettings();
    if (settings) *items_ = dockIdentifiers(settings, "enabledApps");
    // A separate copy, so changing the shown list in place leaves this one as it was.
    origItems_ = std::make_shared<IdentifierList>(*items_);
    initCarousel();
}

void Orrery::initCarousel() {
    frame_ = ui::Rect();
    holdStatusLabel_ = ui::Label::make(ui::Rect());
    holdStatusLabel_->setText("D");
    holdStatusLabel_->setAdjustsFontSizeToFitWidth(true);
    holdStatusLabel_->setBackgroundColor(ui::Color::black());
    holdStatusLabel_->setTextColor(ui::Color::white());
    holdStatusLabel_->setTextAlignment(ui::TextAlignment::center);
    carousel_ = std::make_shared<Carousel>(ui::Rect());
    // The carousel must exist by now, or the metrics would be cached without being applied to it.
    updateDockData();
    carousel_->setType(ZoetropeTypeCylinder);
    carousel_->setDelegate(this);
    carousel_->setDataSource(this);
    carousel_->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight);
    carousel_->setClipsToBounds(true);
}

void Orrery::updateDockData() {
    metrics_ = contract::readCarouselMetrics(readSettings().value());
    if (!carousel_) return;
    carousel_->setDecelerationRate(metrics_.decelerationRate);
    carousel_->setPerspective(metrics_.perspective);
    carousel_->setScrollSpeed(metrics_.scrollSpeed);
    carousel_->setBounces(metrics_.bouncing);
}

void Orrery::addCarouselToDock() {
    const auto& dock = dockView();
    if (!carousel_ || !dock) return;
    dock->setClipsToBounds(true);
    dock->addSubview(carousel_);
    // Added second so that it stays above the carousel.
    dock->addSubview(holdStatusLabel_);
    updateActionLabelHidden();
}

void Orrery::setFramesTo(const ui::Rect& frame) {
    carousel_->setFrame(frame);
    holdStatusLabel_->setFrame(ui::Rect(frame.origin.x, frame.origin.y, kStatusLabelSide, kStatusLabelSide));
}

// Can run after every layout pass: the same carousel and label are added again, not created anew.
void Orrery::setupView() {
    const auto& dock = dockView();
    if (!dock) return;
    // Going through an empty frame makes the dock's bounds arrive as a change of frame, even when
    // the dock has kept its size.
    frame_ = ui::Rect();
    carousel_->setFrame(frame_);
    addCarouselToDock();
    carousel_->setFrame(dock->bounds());
    frame_ = carousel_->frame();
    setFramesTo(frame_);
}

void Orrery::reloadCarousel() {
    carousel_->reloadData();
}

void Orrery::updateActionLabelHidden() {
    holdStatusLabel_->setHidden(dockFlag(readSettings(), "removeActionLabel"));
}

// The caller must make sure that there is a dock view, as orientationChanged does.
void Orrery::updateFrame(bool portrait) {
    frame_ = dockView()->bounds();
    if (portrait) {
        carousel_->setIsRotated(false);
        carousel_->setVertical(false);
    } else {
        carousel_->setIsRotated(true);
        carousel_->setVertical(dockFlag(readSettings(), "vertLandscape"));
    }
    setFramesTo(frame_);
    // Comes after the rotated flag is set, because the rebuilt item views choose their landscape
    // or portrait scale by it.
    reloadItemsWithHoldSection(currentLongHold_);
}

// With 3 in force, another 3 returns at once, while a 1 following a 1 lays the dock out again.
void Orrery::orientationChanged(std::int64_t orientation) {
    // A repeated landscape report is ignored; portrait is always handled again.
    if (!isPortrait(orientation) && orientation == currentOrientation_) return;
    currentOrientation_ = orientation;
    if (carousel_ && dockView()) updateFrame(isPortrait(orientation));
}

void Orrery::timerFired() {
    // The orientation is asked of the springBoard object, so nothing can be polled before
    // setSpringBoard has supplied one.
    if (!dockView() || !carousel_ || !springBoard_) return;
    orientationChanged(host::activeInterfaceOrientation(springBoard_));
}

void Orrery::switchCarouselType(std::int64_t type) {
    if (carousel_->type() != type) carousel_->setType(type);
}

void Orrery::updateDock() {
    // The metrics are refreshed first, since the item views rebuilt next take their scale from
    // them.
    updateDockData();
    reloadItemsWithHoldSection(currentLongHold_);
}

}  // namespace dock
