#include "settings/pages/TutorialPager.h"

#include "platform/ui/Gesture.h"
#include "settings/pages/PageTheme.h"
#include "settings/pages/RootPage.h"

namespace settings::pages {

void TutViewController::loadView() {
    auto page = ui::View::make({0, 0, 320, 480});
    page->setBackgroundColor(kAccentColor);
    page->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight);
    auto tap = std::make_shared<ui::TapGestureRecognizer>();
    tap->addTarget([this](ui::GestureRecognizer& g) {
        if (g.state() == ui::GestureState::Ended) dismissViewController(true);
    });
    page->addGestureRecognizer(tap);
    setView(page);
}

void OrrerySettingsListController::displayTutorial() {
    presentViewController(std::make_shared<TutViewController>(), true);
}

}  // namespace settings::pages
