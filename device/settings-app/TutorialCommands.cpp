/*
 * Turns the tutorial's scenario lines into commands and plays them as touches on the pager
 * presented over the top page. Each run looks the pager up afresh and stops with an Outcome when
 * it is not showing. The places to touch come from the pager itself: its view's bounds, a view it
 * returns by name, or the JSON in which it describes its state. Press and drag then deliver the
 * touch in window coordinates, with display time and layout passes in between. The same JSON
 * supplies the tutorial's part of the dump.
 */
#include "device/settings-app/TutorialCommands.h"

#include "platform/runtime/Runtime.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <variant>

namespace device::settingsapp {

namespace {

using Json = nlohmann::json;
constexpr const char* kPagerClass = "TutViewController";
constexpr double kTapDuration = 3 * kDisplayFrame;
// Past the carousel's long press.
constexpr double kHoldDuration = 1.0;
// A swipe that turns the page: most of the width, quickly.
constexpr double kSwipeShare = 0.6, kSwipeSeconds = 0.25;
// One let go early: a short, slow drag.
constexpr double kCancelShare = 0.15, kCancelSeconds = 0.5;
// Swipes run this far above the pager's bottom edge, clear of the panels' controls.
constexpr double kSwipeAboveBottom = 80;

void wait(const SettingsApplication& app, double seconds) { advanceDisplay(seconds, [&] { app.layoutPass(); }); }

// Serves taps and holds alike; only `seconds` tells them apart. The closing layout pass applies
// what the release changed.
void press(const SettingsApplication& app, ui::Point at, double seconds) {
    app.touch(ui::TouchPhase::Began, at);
    wait(app, seconds);
    app.touch(ui::TouchPhase::Ended, at);
    app.layoutPass();
}

// From `from` to `to` in even moves, one per display frame, over about `seconds`.
void drag(const SettingsApplication& app, ui::Point from, ui::Point to, double seconds) {
    // At least one move, which also keeps the division below from dividing by zero. With frames of
    // 1/60 s, a swipe of 0.25 s makes 15 moves.
    const int moves = std::max(1, static_cast<int>(std::lround(seconds / kDisplayFrame)));
    app.touch(ui::TouchPhase::Began, from);
    // Counting from 1 to `moves` makes the first move leave `from` and the last, where the
    // fraction is exactly 1, land on `to`.
    for (int i = 1; i <= moves; ++i) {
        // Time has to pass between moves, since a gesture's speed comes from distance over time.
        // Without it the quick swipe and the slow cancelled drag would differ only in length.
        wait(app, kDisplayFrame);
        const double f = double(i) / moves;
        app.touch(ui::TouchPhase::Moved, {from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f});
    }
    // One more frame before the release, so the whole drag lasts moves + 1 frames.
    wait(app, kDisplayFrame);
    app.touch(ui::TouchPhase::Ended, to);
    app.layoutPass();
}

// The tutorial shown over the top page, or why there is none.
std::variant<runtime::ObjectPtr, Outcome> shownPager(const SettingsApplication& app) {
    ui::ViewController* shown = app.visibleController();
    // The tutorial is presented over the page, so when the visible controller is the top page
    // itself, nothing lies over it.
    if (!shown || shown == app.topPage()) return Outcome::badArgument("no tutorial is showing");
    // Takes shared ownership, so the pager stays alive while the caller works with it.
    runtime::ObjectPtr pager = shown->shared_from_this();
    if (!runtime::isKindOfClass(pager, kPagerClass))
        return Outcome::badArgument(std::string("the controller showing is ") + shown->className() + ", not the tutorial");
    return pager;
}

std::variant<ui::View::Ptr, Outcome> panelView(const SettingsApplication& app, const std::string& name) {
    auto pager = shownPager(app);
    if (auto failed = std::get_if<Outcome>(&pager)) return *failed;
    // Asks by message name, so no declaration of the tutorial's class is needed here. A null view
    // means the current panel has none of that name.
    auto view = runtime::send(std::get<runtime::ObjectPtr>(pager), "viewNamed:", {name}).as<ui::View>();
    if (!view) return Outcome::badArgument("the current panel has no view \"" + name + "\"");
    return view;
}

std::variant<Json, Outcome> pagerState(const SettingsApplication& app) {
    auto pager = shownPager(app);
    if (auto failed = std::get_if<Outcome>(&pager)) return *failed;
    const runtime::Value text = runtime::send(std::get<runtime::ObjectPtr>(pager), "debugState");
    // Exceptions are turned off: malformed text gives a discarded value, which the object test
    // below rejects like any other non-object.
    Json state = Json::parse(text.string() ? *text.string() : "", nullptr, false);
    if (!state.is_object()) return Outcome::failure("the tutorial describes itself in no JSON object");
    return state;
}

ui::Point centreInWindow(const ui::View& view) { return view.convertPointToView(view.bounds().center(), nullptr); }

// --- Parsing --------------------------------------------------------------------------

Command parseSwipe(const Arguments& a) {
    constexpr const char* usage = "swipe left|right [cancel]";
    a.expectCountBetween(1, 2, usage);
    // "swipe left cancel" gives {true, true} and "swipe right" gives {false, false}; another
    // direction or second word is refused with the usage.
    if ((a.word(0) != "left" && a.word(0) != "right") || (a.count() == 2 && a.word(1) != "cancel"))
        throw BadLine{std::string("usage: ") + usage};
    return command::Swipe{a.word(0) == "left", a.count() == 2};
}

Command parseTapView(const Arguments& a) {
    constexpr const char* usage = "tap-view NAME [X Y]";
    // A point needs both coordinates, so two arguments are refused: "tap-view NAME 10" is an
    // error, "tap-view NAME 10 20" is not.
    if (a.count() != 1 && a.count() != 3) throw BadLine{std::string("usage: ") + usage};
    command::TapView tap{std::string(a.word(0)), std::nullopt};
    if (a.count() == 3) tap.at = ui::Point{a.number(1, "X"), a.number(2, "Y")};
    return tap;
}

Command parsePanel(const Arguments& a) {
    constexpr const char* usage = "panel tap INDEX | panel hold";
    if (a.count() == 2 && a.word(0) == "tap") return command::PanelTap{a.integer(1, "INDEX")};
    if (a.count() == 1 && a.word(0) == "hold") return command::PanelHold{};
    throw BadLine{std::string("usage: ") + usage};
}

}  // namespace

// The table is taken by value, so the caller's own is unchanged and only the returned one has
// these lines.
LineParsers<Command> withTutorialParsers(LineParsers<Command> table) {
    table.emplace("swipe", parseSwipe);
    table.emplace("tap-view", parseTapView);
    table.emplace("panel", parsePanel);
    return table;
}

// --- Running --------------------------------------------------------------------------

Outcome runTutorialCommand(const SettingsApplication& app, const command::Swipe& c) {
    auto pager = shownPager(app);
    if (auto failed = std::get_if<Outcome>(&pager)) return *failed;
    // The cast holds because shownPager took this object from a ViewController pointer.
    const ui::View& view = *std::static_pointer_cast<ui::ViewController>(std::get<runtime::ObjectPtr>(pager))->view();
    const ui::Rect b = view.bounds();
    const double share = c.cancel ? kCancelShare : kSwipeShare, y = b.maxY() - kSwipeAboveBottom;
    // Start and end lie equally far from the middle. In a pager 375 wide with its origin at 0, a
    // left swipe covers 0.6 of the width, 225 points, from x = 300 to x = 75; a right swipe runs
    // the other way. Cancelled, the share is 0.15, or 56.25 points.
    const double startX = b.midX() + (c.left ? 1 : -1) * b.width() * share / 2;
    const double endX = b.midX() - (c.left ? 1 : -1) * b.width() * share / 2;
    drag(app, view.convertPointToView({startX, y}, nullptr), view.convertPointToView({endX, y}, nullptr),
         c.cancel ? kCancelSeconds : kSwipeSeconds);
    return Outcome::done();
}

Outcome runTutorialCommand(const SettingsApplication& app, const command::TapView& c) {
    auto found = panelView(app, c.name);
    if (auto failed = std::get_if<Outcome>(&found)) return *failed;
    const ui::View& view = *std::get<ui::View::Ptr>(found);
    // The point is in the view's own coordinates. One outside is refused before any touch, since
    // it could land on a neighbouring view.
    if (c.at && !view.bounds().contains(*c.at))
        return Outcome::badArgument("X Y must lie in the view \"" + c.name + "\" (its bounds are " +
                                    std::to_string(view.bounds().width()) + " by " +
                                    std::to_string(view.bounds().height()) + ")");
    press(app, c.at ? view.convertPointToView(*c.at, nullptr) : centreInWindow(view), kTapDuration);
    return Outcome::done();
}

Outcome runTutorialCommand(const SettingsApplication& app, const command::PanelTap& c) {
    auto state = pagerState(app);
    if (auto failed = std::get_if<Outcome>(&state)) return *failed;
    // On this non-const object a missing key is added as null, so a panel without the entry fails
    // the object test below just as one with null does.
    const Json& carousel = std::get<Json>(state)["carousel"];
    if (!carousel.is_object()) return Outcome::badArgument("the current panel has no carousel");
    for (const Json& item : carousel["loaded"]) {
        // An item without an index counts as -1, so it does not match a request for 0 or above.
        // One that gives no centre cannot be touched and is passed over.
        if (item.value("index", std::int64_t(-1)) != c.index || !item.contains("centre")) continue;
        // The centre is used as it stands, as a window point, with no conversion.
        press(app, {item["centre"][0].get<double>(), item["centre"][1].get<double>()}, kTapDuration);
        return Outcome::done();
    }
    return Outcome::badArgument("the panel's carousel shows no item " + std::to_string(c.index));
}

Outcome runTutorialCommand(const SettingsApplication& app, const command::PanelHold&) {
    auto found = panelView(app, "carousel");
    if (auto failed = std::get_if<Outcome>(&found)) return *failed;
    // The same touch as a tap, at the middle of the carousel view, but held for a full second.
    press(app, centreInWindow(*std::get<ui::View::Ptr>(found)), kHoldDuration);
    return Outcome::done();
}

std::string tutorialState(const SettingsApplication& app) {
    auto state = pagerState(app);
    // The dump is compact, without line breaks, so it fits into a state written as one line. A
    // pager whose state cannot be read gives "null" just as an absent one does.
    if (auto* json = std::get_if<Json>(&state)) return json->dump();
    return "null";
}

}  // namespace device::settingsapp
