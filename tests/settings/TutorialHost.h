// The tutorial presented from the root page in process, with the bundle's
// built interface files and pictures in the device root, and swipes, taps
// and holds as real touches on the manual clock.
#pragma once

#include "PageHost.h"

#include "settings/host/Bundle.h"
#include "settings/tutorial/TutViewController.h"
#include "settings/tutorial/TutorialRegistration.h"

#include <filesystem>

class TutorialHost : public PageHost {
protected:
    void SetUp() override {
        PageHost::SetUp();
        settings::tutorial::registerTutorialClasses();
        const auto bundle = *foundation::hostPath(std::string(settings::host::kBundlePath));
        std::filesystem::create_directories(bundle);
        for (const auto& file : std::filesystem::directory_iterator(ORRERY_SETTINGS_BUNDLE_DIR))
            if (file.path().extension() != ".so") std::filesystem::copy(file.path(), bundle / file.path().filename());
    }

    settings::tutorial::TutViewController& presentTutorial() {
        open();
        tapRow("Tutorial");
        auto pager = std::dynamic_pointer_cast<settings::tutorial::TutViewController>(root_->presentedViewController());
        if (!pager) throw std::runtime_error("the Tutorial row presented no tutorial");
        pager_ = pager;
        settle(2);
        return *pager;
    }

    // Presentation values now, as drawn.
    static float shownAlpha(const ui::View& v) { return v.layer().presentationOpacity(foundation::mediaTime()); }
    static ui::Rect shownFrame(const ui::View& v) { return v.presentationFrame(foundation::mediaTime()); }

    void touch(ui::TouchPhase phase, ui::Point p) { window_->sendTouch(phase, p, foundation::mediaTime()); }
    void frame() {
        foundation::RunLoop::main().advanceBy(1.0 / 60);
        window_->layoutIfNeeded();
    }
    void drag(ui::Point from, ui::Point to, int frames) {
        touch(ui::TouchPhase::Began, from);
        for (int i = 1; i <= frames; ++i) {
            frame();
            touch(ui::TouchPhase::Moved, {from.x + (to.x - from.x) * i / frames, from.y + (to.y - from.y) * i / frames});
        }
        frame();
        touch(ui::TouchPhase::Ended, to);
    }
    // Leftward toward the next panel; let go early, it is short and slow.
    void swipe(bool left, bool cancel = false) {
        const double y = 587, half = cancel ? 28 : 112;
        const double sign = left ? 1 : -1;
        drag({187.5 + sign * half, y}, {187.5 - sign * half, y}, cancel ? 30 : 15);
    }
    void press(ui::Point at, double seconds) {
        touch(ui::TouchPhase::Began, at);
        foundation::RunLoop::main().advanceBy(seconds);
        touch(ui::TouchPhase::Ended, at);
    }
    ui::Point centre(const ui::View& v) { return v.convertPointToView(v.bounds().center(), nullptr); }

    std::shared_ptr<settings::tutorial::TutViewController> pager_;
};
