/*
 * Builds a panel's view from its interface file, or an empty page, and plays the entrance of its
 * title and description. loadView hands the loaded views to the virtual connect, where subclasses
 * pick up their own. hideForEntrance makes them transparent, and playEntrance brings them back in
 * two chained animations. Views that are null are skipped throughout, so a panel lacking some of
 * them still works.
 */
#include "settings/tutorial/Panel.h"

#include "platform/ui/InterfaceDescription.h"
#include "settings/host/Bundle.h"

#include <cstdio>

namespace settings::tutorial {

namespace {

void shift(const ui::View::Ptr& view, double dx) {
    if (!view) return;
    ui::Rect f = view->frame();
    f.origin.x += dx;
    view->setFrame(f);
}

void setAlpha(const ui::View::Ptr& view, float alpha) {
    if (view) view->setAlpha(alpha);
}

}  // namespace

ui::View::Ptr outlet(const Panel::Outlets& outlets, const std::string& name) {
    auto it = outlets.find(name);
    return it == outlets.end() ? nullptr : it->second;
}

// A panel whose interface file cannot be read stays an empty page; the
// message says which file and what is wrong with it.
void Panel::loadView() {
    const std::string name = interfaceName();
    if (!name.empty()) {
        std::string problem;
        // shared_from_this requires the panel to be owned by a shared_ptr before its view is
        // loaded.
        auto loaded = ui::loadInterfaceDescription(name, host::kBundlePath, shared_from_this(), &problem);
        if (loaded) {
            setView(loaded->view);
            connect(loaded->outlets);
            return;
        }
        std::fprintf(stderr, "OrrerySettings: the tutorial panel %s has no interface: %s\n", name.c_str(),
                     problem.c_str());
    }
    // Reached both when the panel names no interface, without a message, and when loading failed.
    auto empty = ui::View::make({0, 0, 320, 480});
    empty->setBackgroundColor(ui::Color::clear());
    empty->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight);
    setView(empty);
}

void Panel::connect(const Outlets& outlets) {
    titleView_ = outlet(outlets, "titleView");
    descriptionView_ = outlet(outlets, "descriptionView");
}

void Panel::hideForEntrance() {
    setAlpha(titleView_, 0);
    setAlpha(descriptionView_, 0);
}

void Panel::displayPanel() { playEntrance({}); }

void Panel::playEntrance(const std::vector<ui::View::Ptr>& withDescription) {
    // The starting state is set without animation; otherwise the jump to it could itself be seen.
    ui::View::performWithoutAnimation([&] {
        hideForEntrance();
        for (const auto& view : withDescription) setAlpha(view, 0);
        // The title starts 30 to the right and the animation takes the same 30 off, so its frame
        // ends where it began and repeated entrances don't drift.
        shift(titleView_, kEntranceShift);
    });
    // Local copies let the callbacks hold the views themselves rather than depend on the panel.
    const ui::View::Ptr title = titleView_, description = descriptionView_;
    ui::View::animate(kEntranceDuration, 0, [title] {
        setAlpha(title, 1);
        shift(title, -kEntranceShift);
    }, [description, withDescription](bool) {
        // The description is moved left only once the title has arrived, while it is still
        // transparent, then slides back by the same amount.
        ui::View::performWithoutAnimation([&] { shift(description, -kEntranceShift); });
        ui::View::animate(kEntranceDuration, 0, [&] {
            setAlpha(description, 1);
            shift(description, kEntranceShift);
            for (const auto& view : withDescription) setAlpha(view, 1);
        }, {});
    });
}

}  // namespace settings::tutorial
