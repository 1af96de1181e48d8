// The carousel page and the pages it opens, hosted as the Settings
// application hosts them, with the settings file written by the test, the
// installed applications and their icons chosen by it, and the user's
// touches on sliders, segments, switches, steppers and the picker as real
// touches.
#pragma once

#include "PageHost.h"

#include "contract/SettingsFile.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Switch.h"
#include "settings/host/TableCell.h"
#include "settings/pages/CarouselSettingsController.h"

#include <optional>
#include <set>

class CarouselPageHost : public PageHost {
protected:
    void SetUp() override {
        PageHost::SetUp();
        applications_->hasIcon = [this](const std::string& id) { return !noIcon_.count(id); };
    }

    void store(foundation::PlistDict settings) { contract::replaceSettings(settings); }
    std::optional<foundation::PlistDict> stored() { return contract::readSettings(); }
    const foundation::PlistValue* storedValue(const std::string& key) {
        settings_ = stored();
        if (!settings_) return nullptr;
        auto it = settings_->find(key);
        return it == settings_->end() ? nullptr : &it->second;
    }

    // Opens the root page and taps its "Carousel Settings" row; the preview is in place.
    settings::pages::CarouselSettingsController& openCarouselPage() {
        createMarker();
        open();
        tapRow("Carousel Settings");
        settle();  // the rows were built as the page appeared: the preview follows the spinner
        return carouselPage();
    }
    settings::pages::CarouselSettingsController& carouselPage() {
        return dynamic_cast<settings::pages::CarouselSettingsController&>(topPage());
    }

    // The first row of the top page with that key, or null.
    settings::host::PSSpecifier::Ptr rowWithKey(const std::string& key) {
        for (const auto& row : topPage().specifiers())
            if (settings::host::textProperty(*row, "key") == key) return row;
        return nullptr;
    }
    std::size_t rowsWithKey(const std::string& key) {
        std::size_t count = 0;
        for (const auto& row : topPage().specifiers()) count += settings::host::textProperty(*row, "key") == key;
        return count;
    }

    // The row's cell on screen, the table scrolled to it.
    template <class Cell = settings::host::PSTableCell>
    Cell& cellOf(const settings::host::PSSpecifier::Ptr& row) {
        settings::host::PSListController& page = topPage();
        ui::TableView& table = *page.table();
        const auto path = page.indexPathForSpecifier(row);
        if (!path) throw std::runtime_error("the row is not on the page");
        const ui::Rect frame = table.rectForRowAtIndexPath(*path);
        table.setContentOffset({0, std::max(table.minimumOffsetY(), frame.minY() - 200)});
        window_->layoutIfNeeded();
        auto* cell = dynamic_cast<Cell*>(table.cellForRowAtIndexPath(*path));
        if (!cell) throw std::runtime_error("the row's cell is not of that class");
        return *cell;
    }

    ui::Point inWindow(const ui::View& view, ui::Point p) { return view.convertPointToView(p, nullptr); }

    // A finger down at `from`, moved in `steps` even steps to `to`, lifted there.
    void drag(ui::Point from, ui::Point to, int steps = 8, double seconds = 0.4) {
        double t = foundation::mediaTime();
        window_->sendTouch(ui::TouchPhase::Began, from, t);
        for (int i = 1; i <= steps; ++i) {
            const double f = double(i) / steps;
            foundation::RunLoop::main().advanceBy(seconds / steps);
            t = foundation::mediaTime();
            window_->sendTouch(ui::TouchPhase::Moved, {from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f}, t);
        }
        window_->sendTouch(ui::TouchPhase::Ended, to, t + 0.01);
        settle();
    }

    // Drags the slider row's thumb to where `value` rests.
    void slide(const std::string& key, float value, int steps = 8) {
        auto& slider = *cellOf(rowWithKey(key)).control();
        auto& s = dynamic_cast<ui::Slider&>(slider);
        drag(inWindow(s, s.thumbCenter(s.value())), inWindow(s, s.thumbCenter(value)), steps);
    }
    void segment(const std::string& key, std::int64_t index) {
        auto& control = dynamic_cast<ui::SegmentedControl&>(*cellOf(rowWithKey(key)).control());
        tapView(control.segment(index));
    }
    void flip(const std::string& key) { tapView(*cellOf(rowWithKey(key)).control()); }
    bool switchIsOn(const std::string& key) {
        return dynamic_cast<ui::Switch&>(*cellOf(rowWithKey(key)).control()).isOn();
    }

    std::set<std::string> noIcon_;
    std::optional<foundation::PlistDict> settings_;
};
