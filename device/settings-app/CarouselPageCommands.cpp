/*
 * Turns scenario lines into typed commands and plays each one as touches on the page on top. The
 * parsers check only the line itself; whether the row, control or value exists is found out when
 * the command runs. Commands for a row or the preview first read the JSON in which the page
 * describes itself, scroll the row into view and only then work out where to touch, because
 * scrolling moves everything. The colour picker is looked up directly in the view tree. A helper
 * that can fail returns a variant of its result and an Outcome, which the caller passes on.
 */
#include "device/settings-app/CarouselPageCommands.h"

#include "platform/foundation/RunLoop.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/ColorPickerView.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Stepper.h"
#include "platform/ui/TableView.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <variant>

namespace device::settingsapp {

namespace {

using Json = nlohmann::json;
// How long the preview is held: past the carousel's long press.
constexpr double kHoldDuration = 1.0;
// The wait between touch and lift. Finger::up adds one more frame, so a tap lasts four display
// frames in all.
constexpr double kTapDuration = 3 * kDisplayFrame;

// Searches depth first, the root itself before its children, so the first match in subview order
// wins. The pointer still belongs to the view tree; null means that no such view was found.
template <class V>
V* findView(ui::View& root) {
    if (auto* v = dynamic_cast<V*>(&root)) return v;
    for (const auto& child : root.subviews())
        if (V* found = findView<V>(*child)) return found;
    return nullptr;
}

// The whole touch of a user, at the display's pace.
class Finger {
public:
    explicit Finger(const SettingsApplication& app) : app_(app) {}
    void down(ui::Point p) const { app_.touch(ui::TouchPhase::Began, p); }
    // The frame passes before the touch is sent, so moves are one frame apart and the first one is
    // a frame after the touch down.
    void moveTo(ui::Point p) const {
        wait(kDisplayFrame);
        app_.touch(ui::TouchPhase::Moved, p);
    }
    // The closing layout pass lets what the lift changed take its place before the command
    // returns.
    void up(ui::Point p) const {
        wait(kDisplayFrame);
        app_.touch(ui::TouchPhase::Ended, p);
        app_.layoutPass();
    }
    void wait(double seconds) const { advanceDisplay(seconds, [this] { app_.layoutPass(); }); }
    void tap(ui::Point p) const {
        down(p);
        wait(kTapDuration);
        up(p);
    }
    // From `from` to `to` in even moves over about `seconds`.
    void drag(ui::Point from, ui::Point to, double seconds) const {
        // A duration of ten frames gives ten moves with f going from 0.1 to 1, so x from 0 to 50
        // is at 15 after the third. A duration of 0 still gives one move, straight to the end.
        const int moves = std::max(1, static_cast<int>(std::lround(seconds / kDisplayFrame)));
        down(from);
        for (int i = 1; i <= moves; ++i) {
            const double f = double(i) / moves;
            moveTo({from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f});
        }
        up(to);
    }

private:
    // Only a reference, so a Finger must not outlive the application; here each one lives within a
    // single command.
    const SettingsApplication& app_;
};

ui::Point centreInWindow(const ui::View& view) { return view.convertPointToView(view.bounds().center(), nullptr); }

// What the top page says of itself, or why it says nothing.
std::variant<Json, Outcome> pageState(const SettingsApplication& app) {
    // No open page, or one that cannot describe itself, counts as a bad argument of the scenario.
    // A page that answers with something other than a JSON object counts as a failure.
    ui::ViewController* page = app.topPage();
    if (!page) return Outcome::badArgument("no page is open: open first");
    // Shares ownership of the page, so it stays alive while it answers and while the messages
    // below name it.
    runtime::ObjectPtr object = page->shared_from_this();
    if (!runtime::respondsTo(object, "debugState"))
        return Outcome::badArgument("the page \"" + page->navigationTitle() + "\" shows no rows");
    const runtime::Value text = runtime::send(object, "debugState");
    // The last argument turns exceptions off: text that does not parse gives a discarded value,
    // which is refused below together with arrays and plain numbers.
    Json state = Json::parse(text.string() ? *text.string() : "", nullptr, false);
    if (!state.is_object())
        return Outcome::failure(std::string("the page ") + page->className() + " describes itself in no JSON object");
    return state;
}

// The row must have both keys, since [] on a const Json does not check for a missing one.
ui::IndexPath pathOf(const Json& row) { return {row["section"].get<std::int64_t>(), row["row"].get<std::int64_t>()}; }

// The layout pass has to follow the scroll, so that cells and window positions asked for
// afterwards match the new offset.
void scrollIntoView(const SettingsApplication& app, ui::TableView& table, const ui::Rect& row) {
    table.scrollRectToVisible(row);
    app.layoutPass();
}

// The control of type V in the cell of the top page's row that has `match`, on screen.
template <class V, class Match>
std::variant<V*, Outcome> controlOfRow(const SettingsApplication& app, const Match& match, const std::string& what) {
    auto state = pageState(app);
    if (auto failed = std::get_if<Outcome>(&state)) return *failed;
    const Json& rows = std::get<Json>(state)["rows"];
    auto row = std::find_if(rows.begin(), rows.end(), match);
    if (row == rows.end()) return Outcome::badArgument("no row " + what + " on the page");
    auto* table = findView<ui::TableView>(*app.topPage()->view());
    if (!table) return Outcome::badArgument("the page shows no rows");
    const ui::IndexPath path = pathOf(*row);
    // Scrolled first because the table may have no cell for a row that is off screen. The control
    // returned belongs to that cell, so callers use it at once and do not keep it.
    scrollIntoView(app, *table, table->rectForRowAtIndexPath(path));
    ui::TableViewCell* cell = table->cellForRowAtIndexPath(path);
    V* control = cell ? findView<V>(*cell) : nullptr;
    if (!control) return Outcome::badArgument("the row " + what + " has no such control");
    return control;
}

template <class V>
std::variant<V*, Outcome> controlOfKey(const SettingsApplication& app, const std::string& key) {
    return controlOfRow<V>(app, [&](const Json& row) { return row.value("key", "") == key; }, "of key \"" + key + "\"");
}

// The preview, its row scrolled into view first as a user would.
std::variant<Json, Outcome> shownPreview(const SettingsApplication& app) {
    auto state = pageState(app);
    if (auto failed = std::get_if<Outcome>(&state)) return *failed;
    const Json& rows = std::get<Json>(state)["rows"];
    auto row = std::find_if(rows.begin(), rows.end(),
                            [](const Json& r) { return r.value("cellClass", "") == "PSCarouselCell"; });
    auto* table = findView<ui::TableView>(*app.topPage()->view());
    if (row == rows.end() || !table) return Outcome::badArgument("no preview is shown");
    scrollIntoView(app, *table, table->rectForRowAtIndexPath(pathOf(*row)));
    // Read again because the scroll may have moved the preview, and its frame and item centres are
    // used as touch points. rows and row refer into the old state and must not be used from here
    // on.
    state = pageState(app);
    if (auto failed = std::get_if<Outcome>(&state)) return *failed;
    Json preview = std::get<Json>(state).value("preview", Json());
    if (!preview.is_object()) return Outcome::badArgument("no preview is shown");
    return preview;
}

// The frame is taken as window coordinates, with no conversion. With x 20, y 100, width 280 and
// height 120 the centre is (160, 160).
ui::Point previewCentre(const Json& preview) {
    const Json& f = preview["frame"];
    return {f["x"].get<double>() + f["width"].get<double>() / 2, f["y"].get<double>() + f["height"].get<double>() / 2};
}

// --- Parsing --------------------------------------------------------------------------

// Each step is one move of the finger and one write of the setting: more
// steps than the slider has points add nothing but time.
constexpr std::int64_t kMaxSlideSteps = 1000;

// Without STEPS the finger goes to VALUE in a single move. VALUE is not checked here, because its
// range is known only to the slider found at run time.
Command parseSlide(const Arguments& a) {
    a.expectCountBetween(2, 3, "slide KEY VALUE [STEPS]");
    const std::int64_t steps = a.count() == 3 ? a.integer(2, "STEPS") : 0;
    if (steps < 0 || steps > kMaxSlideSteps)
        throw BadLine{"STEPS must lie between 0 and " + std::to_string(kMaxSlideSteps)};
    return command::Slide{std::string(a.word(0)), a.number(1, "VALUE"), steps};
}

Command parseStep(const Arguments& a) {
    a.expectCountBetween(2, 3, "step KEY plus|minus [SECONDS]");
    if (a.word(1) != "plus" && a.word(1) != "minus")
        throw BadLine{"the stepper button must be plus or minus, not " + quoted(a.word(1))};
    // Without SECONDS the button is held for as long as a tap.
    return command::Step{std::string(a.word(0)), a.word(1) == "plus", a.count() == 3 ? a.seconds(2) : kTapDuration};
}

Command parseSegment(const Arguments& a) {
    a.expectCount(2, "segment KEY INDEX");
    return command::Segment{std::string(a.word(0)), a.integer(1, "INDEX")};
}

Command parsePick(const Arguments& a) {
    constexpr const char* usage = "pick X Y [X2 Y2 SECONDS]";
    // Only two or five words make sense; a check for a range from 2 to 5 would let half a drag
    // through.
    if (a.count() != 2 && a.count() != 5) throw BadLine{std::string("usage: ") + usage};
    command::Pick pick{{a.number(0, "X"), a.number(1, "Y")}, std::nullopt, kTapDuration};
    if (a.count() == 5) {
        pick.to = ui::Point{a.number(2, "X2"), a.number(3, "Y2")};
        pick.seconds = a.seconds(4);
    }
    return pick;
}

// The count is tested before the words, so a bare preview line never asks for a word it lacks and,
// like an incomplete form, ends in the usage message.
Command parsePreview(const Arguments& a) {
    constexpr const char* usage = "preview tap INDEX | preview drag DX DY SECONDS | preview hold";
    if (a.count() == 2 && a.word(0) == "tap") return command::PreviewTap{a.integer(1, "INDEX")};
    if (a.count() == 4 && a.word(0) == "drag")
        return command::PreviewDrag{a.number(1, "DX"), a.number(2, "DY"), a.seconds(3)};
    if (a.count() == 1 && a.word(0) == "hold") return command::PreviewHold{};
    throw BadLine{std::string("usage: ") + usage};
}

}  // namespace

LineParsers<Command> withCarouselPageParsers(LineParsers<Command> table) {
    table.emplace("slide", parseSlide);
    table.emplace("step", parseStep);
    table.emplace("segment", parseSegment);
    table.emplace("choose", [](const Arguments& a) -> Command {
        // The title is the rest of the line, so it may contain spaces.
        if (a.count() < 1) throw BadLine{"usage: choose TITLE"};
        return command::Choose{a.restFrom(0)};
    });
    table.emplace("pick", parsePick);
    table.emplace("preview", parsePreview);
    return table;
}

// --- Running --------------------------------------------------------------------------

Outcome runCarouselPageCommand(const SettingsApplication& app, const command::Slide& c) {
    auto found = controlOfKey<ui::Slider>(app, c.key);
    if (auto failed = std::get_if<Outcome>(&found)) return *failed;
    ui::Slider& slider = *std::get<ui::Slider*>(found);
    // Checked before the first touch, so a refused value leaves the slider as it was, though its
    // row has been scrolled into view.
    if (c.value < slider.minimumValue() || c.value > slider.maximumValue())
        return Outcome::badArgument("VALUE must be between the slider's " + std::to_string(slider.minimumValue()) +
                                    " and " + std::to_string(slider.maximumValue()));
    const Finger finger(app);
    // Kept from before the touch, since the slider's value may change with every move while the
    // steps must stay even.
    const double start = slider.value();
    finger.down(slider.convertPointToView(slider.thumbCenter(slider.value()), nullptr));
    for (std::int64_t i = 1; i <= c.steps; ++i) {
        // Dividing by steps + 1 leaves the last part for the final move: from 0 to 1 with 3 steps
        // the finger passes 0.25, 0.5 and 0.75. With 0 steps the loop does not run.
        const double v = start + (c.value - start) * double(i) / double(c.steps + 1);
        finger.moveTo(slider.convertPointToView(slider.thumbCenter(static_cast<float>(v)), nullptr));
    }
    const ui::Point end = slider.convertPointToView(slider.thumbCenter(static_cast<float>(c.value)), nullptr);
    // The last move and the lift use the same point, worked out from VALUE itself, so the lift
    // adds no movement.
    finger.moveTo(end);
    finger.up(end);
    return Outcome::done();
}

Outcome runCarouselPageCommand(const SettingsApplication& app, const command::Step& c) {
    auto found = controlOfKey<ui::Stepper>(app, c.key);
    if (auto failed = std::get_if<Outcome>(&found)) return *failed;
    ui::Stepper& stepper = *std::get<ui::Stepper*>(found);
    const ui::Point button = centreInWindow(c.plus ? stepper.plusButton() : stepper.minusButton());
    const Finger finger(app);
    finger.down(button);
    // The finger rests on the button for the whole time and up adds a frame, so the stepper sees
    // one long press and not several taps.
    finger.wait(c.seconds);
    finger.up(button);
    return Outcome::done();
}

Outcome runCarouselPageCommand(const SettingsApplication& app, const command::Segment& c) {
    auto found = controlOfKey<ui::SegmentedControl>(app, c.key);
    if (auto failed = std::get_if<Outcome>(&found)) return *failed;
    ui::SegmentedControl& control = *std::get<ui::SegmentedControl*>(found);
    // A negative INDEX passes the parser and is refused here; with three segments 0 to 2 are
    // allowed.
    if (c.index < 0 || c.index >= control.numberOfSegments())
        return Outcome::badArgument("INDEX must be from 0 to " + std::to_string(control.numberOfSegments() - 1));
    Finger(app).tap(centreInWindow(control.segment(c.index)));
    return Outcome::done();
}

Outcome runCarouselPageCommand(const SettingsApplication& app, const command::Choose& c) {
    auto state = pageState(app);
    if (auto failed = std::get_if<Outcome>(&state)) return *failed;
    const Json& rows = std::get<Json>(state)["rows"];
    const bool isChoiceList = std::any_of(rows.begin(), rows.end(),
                                          [](const Json& r) { return r.value("cellClass", "") == "PSListItemCell"; });
    // Keeps the command from tapping a row of an ordinary page that happens to have the same
    // title.
    if (!isChoiceList) return Outcome::badArgument("the page on top is no choice list");
    auto* table = findView<ui::TableView>(*app.topPage()->view());
    // When several rows share the title, the first one is tapped.
    auto row = std::find_if(rows.begin(), rows.end(), [&](const Json& r) { return r.value("title", "") == c.title; });
    if (!table || row == rows.end()) return Outcome::badArgument("no choice \"" + c.title + "\" on the page");
    const ui::IndexPath path = pathOf(*row);
    scrollIntoView(app, *table, table->rectForRowAtIndexPath(path));
    // Converted to window coordinates only after the scroll; a point taken before it would hit
    // whatever row is there now.
    Finger(app).tap(table->convertPointToView(table->rectForRowAtIndexPath(path).center(), nullptr));
    return Outcome::done();
}

Outcome runCarouselPageCommand(const SettingsApplication& app, const command::Pick& c) {
    ui::ViewController* page = app.topPage();
    auto* picker = page ? findView<ui::ColorPickerView>(*page->view()) : nullptr;
    if (!picker) return Outcome::badArgument("no colour picker is shown");
    const Finger finger(app);
    const ui::Point from = picker->convertPointToView(c.from, nullptr);
    // A pick without a second point is a plain tap, and its seconds are not used.
    if (!c.to) {
        finger.tap(from);
        return Outcome::done();
    }
    finger.drag(from, picker->convertPointToView(*c.to, nullptr), c.seconds);
    return Outcome::done();
}

Outcome runCarouselPageCommand(const SettingsApplication& app, const command::PreviewTap& c) {
    auto preview = shownPreview(app);
    if (auto failed = std::get_if<Outcome>(&preview)) return *failed;
    // A preview that lists no loaded items gives a null here, which loops zero times, so the
    // command ends in the bad argument below.
    for (const Json& item : std::get<Json>(preview)["loaded"]) {
        if (item.value("index", std::int64_t(-1)) != c.index || !item.contains("centre")) continue;
        // The centre is touched as the page gives it, without conversion.
        Finger(app).tap({item["centre"][0].get<double>(), item["centre"][1].get<double>()});
        return Outcome::done();
    }
    return Outcome::badArgument("the preview shows no item " + std::to_string(c.index));
}

Outcome runCarouselPageCommand(const SettingsApplication& app, const command::PreviewDrag& c) {
    auto preview = shownPreview(app);
    if (auto failed = std::get_if<Outcome>(&preview)) return *failed;
    const ui::Point from = previewCentre(std::get<Json>(preview));
    // The distances are relative to the preview's centre: from (160, 160), DX -50 and DY 0 end at
    // (110, 160).
    Finger(app).drag(from, {from.x + c.dx, from.y + c.dy}, c.seconds);
    return Outcome::done();
}

Outcome runCarouselPageCommand(const SettingsApplication& app, const command::PreviewHold&) {
    auto preview = shownPreview(app);
    if (auto failed = std::get_if<Outcome>(&preview)) return *failed;
    const ui::Point at = previewCentre(std::get<Json>(preview));
    const Finger finger(app);
    finger.down(at);
    // The finger does not move while it waits, so the touch stays a press and does not become a
    // drag.
    finger.wait(kHoldDuration);
    finger.up(at);
    return Outcome::done();
}

}  // namespace device::settingsapp
