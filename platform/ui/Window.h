// The root view of a screen's view tree; it turns synthetic touches into
// gesture-recognizer input.
#pragma once

#include "platform/ui/Gesture.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"

#include <memory>

namespace ui {

class Window : public View {
public:
    using Ptr = std::shared_ptr<Window>;
    explicit Window(Rect frame = {});
    ~Window() override;
    static Ptr make(Rect frame = {}) { return std::make_shared<Window>(frame); }
    const char* className() const override { return "UIWindow"; }

    // The last window made key, or null.
    static Window* keyWindow();
    void makeKeyAndVisible();
    bool isKeyWindow() const { return keyWindow() == this; }

    // The controller whose view fills the window; setting one shows its view
    // (with its appearance calls) in place of the previous one's.
    const ViewController::Ptr& rootViewController() const { return root_; }
    void setRootViewController(ViewController::Ptr controller);

    // One finger. Began hit-tests the window (cancelling a touch still in
    // progress); Moved, Ended and Cancelled without a touch in progress are
    // ignored. Returns the view hit at touch down (null when none).
    View* sendTouch(TouchPhase phase, Point inWindow, double timestamp);
    bool isTracking() const { return session_ != nullptr; }

private:
    std::shared_ptr<TouchSession> session_;
    ViewController::Ptr root_;
};

}  // namespace ui
