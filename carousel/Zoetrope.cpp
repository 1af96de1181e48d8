// The carousel view's creation and life: its content view, its three
// recognizers, and the step timer that runs while it has a parent.
#include "carousel/Zoetrope.h"

namespace {

void registerRuntimeClass() {
    static const bool registered = [] {
        runtime::registerClass("Zoetrope", "UIView");
        return true;
    }();
    (void)registered;
}

}  // namespace

Zoetrope::Zoetrope(ui::Rect frame) : ui::View(frame) {
    registerRuntimeClass();
    setUp();
}

Zoetrope::~Zoetrope() {
    // A touch may still be following our recognizers: cancel them without
    // letting a cancelled drag start new motion, then stop the timer.
    scrollEnabled_ = false;
    for (const auto& recognizer : contentView_->gestureRecognizers()) {
        recognizer->setEnabled(false);
        recognizer->setDelegate(nullptr);
    }
    stopAnimation();
}

Zoetrope::Ptr Zoetrope::make(ui::Rect frame) { return std::make_shared<Zoetrope>(frame); }

void Zoetrope::setUp() {
    updateBaseTransform();
    contentView_ = ui::View::make(bounds());
    contentView_->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight);

    pan_ = std::make_shared<ui::PanGestureRecognizer>();
    pan_->addTarget([this](ui::GestureRecognizer& r) { didPan(r); });
    tap_ = std::make_shared<ui::TapGestureRecognizer>();
    tap_->addTarget([this](ui::GestureRecognizer& r) { didTap(r); });
    longPress_ = std::make_shared<ui::LongPressGestureRecognizer>();
    longPress_->addTarget([this](ui::GestureRecognizer& r) { didLongPress(r); });
    const std::shared_ptr<ui::GestureRecognizer> recognizers[] = {pan_, tap_, longPress_};
    for (const auto& recognizer : recognizers) {
        recognizer->setDelegate(this);
        contentView_->addGestureRecognizer(recognizer);
    }
    // Assistive tools pass touches straight through, so the gestures keep working.
    setIsAccessibilityElement(true);
    setAccessibilityTraits(ui::AccessibilityTrait::AllowsDirectInteraction);
    addSubview(contentView_);
}

void Zoetrope::didMoveToSuperview() {
    if (superview())
        startAnimation();
    else
        stopAnimation();
}
