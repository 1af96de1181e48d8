// The bar at the top of a navigation controller: under the status bar, a
// bold centred title (or the top item's title view), a back button with a
// chevron and the previous page's title, and the top item's right view. The
// bar's tint colours its buttons; cleared, the window's applies.
#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

#include <functional>
#include <optional>
#include <string>

namespace ui {

class NavigationItem;

class NavigationBar : public View {
public:
    using Ptr = std::shared_ptr<NavigationBar>;
    static constexpr double statusBarHeight = 20;
    static constexpr double barHeight = 44;
    NavigationBar();
    const char* className() const override { return "UINavigationBar"; }

    // What the bar shows: the top item, with the title of the page beneath
    // it on the back button (no back button without one). Items are not kept.
    void show(const NavigationItem& top, const std::string& topTitle, const std::optional<std::string>& backTitle);

    const std::string& titleText() const { return title_->text(); }
    const Label& titleLabel() const { return *title_; }
    // The title view shown, or null.
    View* titleView() const { return titleView_.get(); }
    // The right item's view shown, or null.
    View* rightView() const { return rightView_.get(); }
    // The back button, hidden when there is nothing to go back to.
    Button& backButton() { return *back_; }
    const Button& backButton() const { return *back_; }

    // Runs when the back button is tapped.
    std::function<void()> onBack;

    void layoutSubviews() override;
    void tintColorDidChange() override;

private:
    Label::Ptr title_;
    Button::Ptr back_;
    View::Ptr hairline_, titleView_, rightView_;
};

}  // namespace ui
