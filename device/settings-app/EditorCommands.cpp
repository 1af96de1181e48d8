#include "device/settings-app/EditorCommands.h"

#include "platform/ui/TableView.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <variant>

namespace device::settingsapp {

namespace {

constexpr double kTapDuration = 3 * kDisplayFrame;
// Long enough for the table's control and drop animations to end.
constexpr double kSettleDuration = 0.4;
// How far the finger goes in one display step while dragging a row.
constexpr double kDragStep = 12;
// The table scrolls on while a dragged row's finger is this near an edge of what shows.
constexpr double kAutoscrollEdge = 40;
// A dragged row's finger gives up after this long without reaching its place.
constexpr double kMaxDragSeconds = 20;

std::string pathText(const ui::IndexPath& p) { return std::to_string(p.section) + ":" + std::to_string(p.row); }

// "S:R", both whole numbers from 0.
ui::IndexPath indexPathArgument(const Arguments& a, std::size_t i) {
    const std::string_view text = a.word(i);
    const auto colon = text.find(':');
    ui::IndexPath path;
    const char* end = text.data() + text.size();
    bool ok = colon != std::string_view::npos;
    if (ok) {
        auto [afterSection, e1] = std::from_chars(text.data(), text.data() + colon, path.section);
        auto [afterRow, e2] = std::from_chars(text.data() + colon + 1, end, path.row);
        ok = e1 == std::errc() && e2 == std::errc() && afterSection == text.data() + colon && afterRow == end &&
             colon > 0 && path.section >= 0 && path.row >= 0;
    }
    if (!ok) throw BadLine{"a row is written S:R (section and row from 0), not " + quoted(text)};
    return path;
}

void wait(const SettingsApplication& app, double seconds) {
    advanceDisplay(seconds, [&app] { app.layoutPass(); });
}

void tap(const SettingsApplication& app, ui::Point p) {
    app.touch(ui::TouchPhase::Began, p);
    wait(app, kTapDuration);
    app.touch(ui::TouchPhase::Ended, p);
    wait(app, kSettleDuration);
}

ui::Point centre(const ui::Rect& r) { return r.center(); }

ui::TableView* findTable(ui::View& root) {
    if (auto* table = dynamic_cast<ui::TableView*>(&root)) return table;
    for (const auto& child : root.subviews())
        if (ui::TableView* found = findTable(*child)) return found;
    return nullptr;
}

std::variant<ui::TableView*, Outcome> topTable(const SettingsApplication& app) {
    ui::ViewController* page = app.topPage();
    if (!page) return Outcome::badArgument("no page is open: open first");
    ui::TableView* table = findTable(*page->view());
    if (!table) return Outcome::badArgument("the page \"" + page->navigationTitle() + "\" shows no rows");
    if (!table->isEditing())
        return Outcome::badArgument("the page \"" + page->navigationTitle() + "\" is not editing its rows");
    return table;
}

void scrollIntoView(const SettingsApplication& app, ui::TableView& table, const ui::Rect& row) {
    table.scrollRectToVisible(row);
    app.layoutPass();
}

// The row's editing controls where they show, the row brought into view first.
std::variant<ui::RowEditingInfo, Outcome> editingControls(const SettingsApplication& app, ui::TableView& table,
                                                          const ui::IndexPath& path) {
    if (path.section >= table.numberOfSections() || path.row >= table.numberOfRowsInSection(path.section))
        return Outcome::badArgument("no row " + pathText(path) + " on the page");
    scrollIntoView(app, table, table.rectForRowAtIndexPath(path));
    auto info = table.editingInfoForRowAtIndexPath(path);
    if (!info) return Outcome::failure("the row " + pathText(path) + " is not on screen");
    return *info;
}

// Where the finger holding a dragged row may rest without scrolling the
// table, from the top of what the table shows.
std::pair<double, double> stillBand(const ui::TableView& table) {
    const double top = table.contentInset().top + kAutoscrollEdge + 1;
    const double bottom = table.bounds().height() - table.contentInset().bottom - kAutoscrollEdge - 1;
    return {top, std::max(top, bottom)};
}

// Carries the finger holding a row (at `x`, `screenY` from the top of what
// shows) a step per display frame until it is over `goal` (content
// coordinates). A goal beyond what shows is reached by resting near that
// edge while the table scrolls the row on, for as long as the table can
// scroll that way: a frame in which the autoscroll has not moved yet is no
// sign that it is done. False when it cannot get there.
bool carry(const SettingsApplication& app, ui::TableView& table, double x, double& screenY, double goal) {
    for (double waited = 0; waited < kMaxDragSeconds; waited += kDisplayFrame) {
        const double offset = table.contentOffset().y;
        const auto [top, bottom] = stillBand(table);
        const double rest = std::clamp(goal - offset, top - kAutoscrollEdge / 2, bottom + kAutoscrollEdge / 2);
        screenY += std::clamp(rest - screenY, -kDragStep, kDragStep);
        app.touch(ui::TouchPhase::Moved, table.convertPointToView({x, screenY + offset}, nullptr));
        wait(app, kDisplayFrame);
        const double now = table.contentOffset().y;
        if (now != offset) continue;
        if (std::abs(screenY + now - goal) < 0.5) return true;
        const bool scrollsOn = goal > screenY + now ? now < table.maximumOffsetY() : now > table.minimumOffsetY();
        if (screenY == rest && !scrollsOn) return false;
    }
    return false;
}

}  // namespace

LineParsers<Command> withEditorParsers(LineParsers<Command> table) {
    table.emplace("move-row", [](const Arguments& a) -> Command {
        a.expectCount(2, "move-row S:R S:R");
        return command::MoveRow{indexPathArgument(a, 0), indexPathArgument(a, 1)};
    });
    table.emplace("delete-row", [](const Arguments& a) -> Command {
        a.expectCount(1, "delete-row S:R");
        return command::DeleteRow{indexPathArgument(a, 0)};
    });
    table.emplace("insert-row", [](const Arguments& a) -> Command {
        a.expectCount(1, "insert-row S:R");
        return command::InsertRow{indexPathArgument(a, 0)};
    });
    return table;
}

Outcome runEditorCommand(const SettingsApplication& app, const command::MoveRow& c) {
    auto found = topTable(app);
    if (auto failed = std::get_if<Outcome>(&found)) return *failed;
    ui::TableView& table = *std::get<ui::TableView*>(found);
    auto controls = editingControls(app, table, c.from);
    if (auto failed = std::get_if<Outcome>(&controls)) return *failed;
    const auto& handle = std::get<ui::RowEditingInfo>(controls).reorderControl;
    if (!handle) return Outcome::badArgument("the row " + pathText(c.from) + " shows no reorder control");
    const auto distance = table.dragDistanceForMove(c.from, c.to);
    if (!distance) return Outcome::badArgument("the table has no place " + pathText(c.to) + " for the row");
    const ui::Point start = centre(*handle);
    const ui::Point inTable = table.convertPointFromView(start, nullptr);
    double screenY = inTable.y - table.contentOffset().y;
    app.touch(ui::TouchPhase::Began, start);
    wait(app, kTapDuration);
    const bool arrived = carry(app, table, inTable.x, screenY, inTable.y + *distance);
    wait(app, kSettleDuration);
    app.touch(ui::TouchPhase::Ended, table.convertPointToView({inTable.x, screenY + table.contentOffset().y}, nullptr));
    wait(app, kSettleDuration);
    if (!arrived) return Outcome::failure("the row could not be carried to " + pathText(c.to));
    return Outcome::done();
}

namespace {

// Taps the row's editing control when it shows the one of `style`; the
// table it is in, or why not.
std::variant<Outcome, ui::TableView*> tapEditingControl(const SettingsApplication& app, const ui::IndexPath& row,
                                                        ui::TableViewCellEditingStyle style, const char* control) {
    auto found = topTable(app);
    if (auto failed = std::get_if<Outcome>(&found)) return *failed;
    ui::TableView& table = *std::get<ui::TableView*>(found);
    auto controls = editingControls(app, table, row);
    if (auto failed = std::get_if<Outcome>(&controls)) return *failed;
    const ui::RowEditingInfo& info = std::get<ui::RowEditingInfo>(controls);
    if (info.editingStyle != style || !info.editingControl)
        return Outcome::badArgument("the row " + pathText(row) + " shows no " + control + " control");
    tap(app, centre(*info.editingControl));
    return &table;
}

}  // namespace

Outcome runEditorCommand(const SettingsApplication& app, const command::DeleteRow& c) {
    auto tapped = tapEditingControl(app, c.row, ui::TableViewCellEditingStyle::remove, "delete");
    if (auto failed = std::get_if<Outcome>(&tapped)) return *failed;
    auto confirming = editingControls(app, *std::get<ui::TableView*>(tapped), c.row);
    if (auto failed = std::get_if<Outcome>(&confirming)) return *failed;
    const auto& button = std::get<ui::RowEditingInfo>(confirming).deleteConfirmationButton;
    if (!button) return Outcome::failure("the row " + pathText(c.row) + " shows no delete confirmation");
    tap(app, centre(*button));
    return Outcome::done();
}

Outcome runEditorCommand(const SettingsApplication& app, const command::InsertRow& c) {
    auto tapped = tapEditingControl(app, c.row, ui::TableViewCellEditingStyle::insert, "insert");
    if (auto failed = std::get_if<Outcome>(&tapped)) return *failed;
    return Outcome::done();
}

}  // namespace device::settingsapp
