/*
 * Sets or clears the tint on the navigation bar and the key window, skipping whichever is absent;
 * pages call the two functions as they appear and disappear.
 */
#include "settings/pages/PageTheme.h"

#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"

namespace settings::pages {

void applyPageTheme(ui::ViewController& page) {
    if (ui::NavigationController* navigation = page.navigationController())
        navigation->navigationBar().setTintColor(kAccentColor);
    if (ui::Window* key = ui::Window::keyWindow()) key->setTintColor(kAccentColor);
}

void clearPageTheme(ui::ViewController& page) {
    if (ui::Window* key = ui::Window::keyWindow()) key->setTintColor(std::nullopt);
    // Asked first because view() would load the view of a page that has none yet.
    if (page.isViewLoaded()) page.view()->setTintColor(std::nullopt);
    if (ui::NavigationController* navigation = page.navigationController())
        navigation->navigationBar().setTintColor(std::nullopt);
}

}  // namespace settings::pages
