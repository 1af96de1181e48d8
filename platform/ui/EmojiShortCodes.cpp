/*
 * Turns short codes in plain text into emoji by way of one table fixed at compile time. The
 * expander walks the text from colon to colon, collects the name characters after each one and,
 * when a second colon closes the name, asks the lookup for its emoji. The lookup is a binary
 * search, so it depends on the table staying sorted by name, which a static_assert enforces. There
 * is no changing state: the table is constant and each call builds its own result.
 */
#include "platform/ui/EmojiShortCodes.h"

#include <algorithm>
#include <iterator>

namespace ui {

namespace {

// Both views point at string literals, so they stay valid for the whole run of the program.
struct ShortCode {
    std::string_view name;
    std::string_view emoji;  // UTF-8, with the emoji presentation selector where the character needs one
};

// The common short codes, sorted by name (byte order) for binary search.
constexpr ShortCode kShortCodes[] = {
    {"+1", "\U0001F44D"},
    {"-1", "\U0001F44E"},
    {"100", "\U0001F4AF"},
    {"airplane", "\u2708\uFE0F"},
    {"alarm_clock", "\u23F0"},
    {"alien", "\U0001F47D"},
    {"angry", "\U0001F620"},
    {"apple", "\U0001F34E"},
    {"arrow_down", "\u2B07\uFE0F"},
    {"arrow_left", "\u2B05\uFE0F"},
    {"arrow_right", "\u27A1\uFE0F"},
    {"arrow_up", "\u2B06\uFE0F"},
    {"art", "\U0001F3A8"},
    {"astonished", "\U0001F632"},
    {"balloon", "\U0001F388"},
    {"bangbang", "\u203C\uFE0F"},
    {"bar_chart", "\U0001F4CA"},
    {"battery", "\U0001F50B"},
    {"beer", "\U0001F37A"},
    {"bell", "\U0001F514"},
    {"birthday", "\U0001F382"},
    {"blue_heart", "\U0001F499"},
    {"blush", "\U0001F60A"},
    {"bomb", "\U0001F4A3"},
    {"books", "\U0001F4DA"},
    {"boom", "\U0001F4A5"},
    {"broken_heart", "\U0001F494"},
    {"bug", "\U0001F41B"},
    {"bulb", "\U0001F4A1"},
    {"cake", "\U0001F370"},
    {"calendar", "\U0001F4C6"},
    {"camera", "\U0001F4F7"},
    {"car", "\U0001F697"},
    {"cat", "\U0001F431"},
    {"chart_with_downwards_trend", "\U0001F4C9"},
    {"chart_with_upwards_trend", "\U0001F4C8"},
    {"checkered_flag", "\U0001F3C1"},
    {"christmas_tree", "\U0001F384"},
    {"clap", "\U0001F44F"},
    {"clipboard", "\U0001F4CB"},
    {"cloud", "\u2601\uFE0F"},
    {"coffee", "\u2615"},
    {"cold_sweat", "\U0001F630"},
    {"computer", "\U0001F4BB"},
    {"confetti_ball", "\U0001F38A"},
    {"confounded", "\U0001F616"},
    {"confused", "\U0001F615"},
    {"cool", "\U0001F192"},
    {"crown", "\U0001F451"},
    {"cry", "\U0001F622"},
    {"dash", "\U0001F4A8"},
    {"disappointed", "\U0001F61E"},
    {"dizzy_face", "\U0001F635"},
    {"dog", "\U0001F436"},
    {"email", "\u2709\uFE0F"},
    {"exclamation", "\u2757"},
    {"expressionless", "\U0001F611"},
    {"eyes", "\U0001F440"},
    {"facepalm", "\U0001F926"},
    {"fearful", "\U0001F628"},
    {"fire", "\U0001F525"},
    {"fist", "\U0001F44A"},
    {"flushed", "\U0001F633"},
    {"four_leaf_clover", "\U0001F340"},
    {"gear", "\u2699\uFE0F"},
    {"gem", "\U0001F48E"},
    {"ghost", "\U0001F47B"},
    {"gift", "\U0001F381"},
    {"green_heart", "\U0001F49A"},
    {"grimacing", "\U0001F62C"},
    {"grin", "\U0001F601"},
    {"grinning", "\U0001F600"},
    {"hammer", "\U0001F528"},
    {"hankey", "\U0001F4A9"},
    {"headphones", "\U0001F3A7"},
    {"heart", "\u2764\uFE0F"},
    {"heart_eyes", "\U0001F60D"},
    {"heavy_check_mark", "\u2714\uFE0F"},
    {"heavy_minus_sign", "\u2796"},
    {"heavy_plus_sign", "\u2795"},
    {"hourglass", "\u231B"},
    {"house", "\U0001F3E0"},
    {"hugs", "\U0001F917"},
    {"hushed", "\U0001F62F"},
    {"innocent", "\U0001F607"},
    {"iphone", "\U0001F4F1"},
    {"joy", "\U0001F602"},
    {"key", "\U0001F511"},
    {"kiss", "\U0001F48B"},
    {"kissing_heart", "\U0001F618"},
    {"laughing", "\U0001F606"},
    {"link", "\U0001F517"},
    {"lock", "\U0001F512"},
    {"loudspeaker", "\U0001F4E2"},
    {"mag", "\U0001F50D"},
    {"mask", "\U0001F637"},
    {"memo", "\U0001F4DD"},
    {"moneybag", "\U0001F4B0"},
    {"muscle", "\U0001F4AA"},
    {"musical_note", "\U0001F3B5"},
    {"nerd_face", "\U0001F913"},
    {"neutral_face", "\U0001F610"},
    {"new", "\U0001F195"},
    {"no_entry", "\u26D4"},
    {"ok", "\U0001F197"},
    {"ok_hand", "\U0001F44C"},
    {"open_mouth", "\U0001F62E"},
    {"package", "\U0001F4E6"},
    {"paperclip", "\U0001F4CE"},
    {"pensive", "\U0001F614"},
    {"phone", "\u260E\uFE0F"},
    {"pizza", "\U0001F355"},
    {"point_down", "\U0001F447"},
    {"point_left", "\U0001F448"},
    {"point_right", "\U0001F449"},
    {"point_up", "\u261D\uFE0F"},
    {"poop", "\U0001F4A9"},
    {"pray", "\U0001F64F"},
    {"purple_heart", "\U0001F49C"},
    {"pushpin", "\U0001F4CC"},
    {"question", "\u2753"},
    {"rage", "\U0001F621"},
    {"rainbow", "\U0001F308"},
    {"raised_hand", "\u270B"},
    {"raised_hands", "\U0001F64C"},
    {"recycle", "\u267B\uFE0F"},
    {"red_circle", "\U0001F534"},
    {"relieved", "\U0001F60C"},
    {"repeat", "\U0001F501"},
    {"robot", "\U0001F916"},
    {"rocket", "\U0001F680"},
    {"rofl", "\U0001F923"},
    {"roll_eyes", "\U0001F644"},
    {"rose", "\U0001F339"},
    {"scream", "\U0001F631"},
    {"see_no_evil", "\U0001F648"},
    {"shrug", "\U0001F937"},
    {"skull", "\U0001F480"},
    {"sleeping", "\U0001F634"},
    {"sleepy", "\U0001F62A"},
    {"slightly_smiling_face", "\U0001F642"},
    {"smile", "\U0001F604"},
    {"smiley", "\U0001F603"},
    {"smiling_imp", "\U0001F608"},
    {"smirk", "\U0001F60F"},
    {"snowflake", "\u2744\uFE0F"},
    {"sob", "\U0001F62D"},
    {"sos", "\U0001F198"},
    {"sparkles", "\u2728"},
    {"sparkling_heart", "\U0001F496"},
    {"speech_balloon", "\U0001F4AC"},
    {"star", "\u2B50"},
    {"star2", "\U0001F31F"},
    {"star_struck", "\U0001F929"},
    {"stop_sign", "\U0001F6D1"},
    {"stuck_out_tongue", "\U0001F61B"},
    {"stuck_out_tongue_winking_eye", "\U0001F61C"},
    {"sunglasses", "\U0001F60E"},
    {"sunny", "\u2600\uFE0F"},
    {"sweat", "\U0001F613"},
    {"sweat_smile", "\U0001F605"},
    {"tada", "\U0001F389"},
    {"thinking", "\U0001F914"},
    {"thumbsdown", "\U0001F44E"},
    {"thumbsup", "\U0001F44D"},
    {"tired_face", "\U0001F62B"},
    {"triumph", "\U0001F624"},
    {"trophy", "\U0001F3C6"},
    {"two_hearts", "\U0001F495"},
    {"umbrella", "\u2614"},
    {"unamused", "\U0001F612"},
    {"unlock", "\U0001F513"},
    {"upside_down_face", "\U0001F643"},
    {"v", "\u270C\uFE0F"},
    {"warning", "\u26A0\uFE0F"},
    {"watch", "\u231A"},
    {"wave", "\U0001F44B"},
    {"weary", "\U0001F629"},
    {"white_check_mark", "\u2705"},
    {"wink", "\U0001F609"},
    {"worried", "\U0001F61F"},
    {"wrench", "\U0001F527"},
    {"x", "\u274C"},
    {"yellow_heart", "\U0001F49B"},
    {"yum", "\U0001F60B"},
    {"zap", "\u26A1"},
    {"zipper_mouth_face", "\U0001F910"},
    {"zzz", "\U0001F4A4"},
};
// A name added out of order stops the build here instead of making the binary search miss entries.
// The order is by byte: '+' and '-' come before digits, digits before '_', and '_' before letters,
// so "star", "star2", "star_struck" is right. Equal names would pass this check, and the lookup
// would then find the first of them.
static_assert(std::ranges::is_sorted(kShortCodes, {}, &ShortCode::name));

// The characters the expander accepts between two colons. A table name with any other character
// could be looked up directly but would not be expanded in text. Capitals are left out, so
// ":Smile:" stays as written.
bool isNameCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '+' || c == '-';
}

}  // namespace

// Matching is exact and case-sensitive. The returned view refers to the static table, not to
// `name`, so it may outlive the argument.
std::optional<std::string_view> emojiForShortCode(std::string_view name) {
    // Finds the first entry whose name is not less than `name`; that is a match only if the names
    // are equal.
    const auto* it = std::ranges::lower_bound(kShortCodes, name, {}, &ShortCode::name);
    // The end test has to come first: a name sorting after "zzz" gives the end pointer, which must
    // not be dereferenced. An empty name lands on the first entry, "+1", and fails the comparison.
    if (it == std::end(kShortCodes) || it->name != name) return std::nullopt;
    return it->emoji;
}

// An unknown ":name:" keeps its first colon and scanning resumes right after
// it, so its closing colon may still open a code (":x::smile:").
std::string expandEmojiShortCodes(std::string_view text) {
    std::string out;
    // A first guess, not a limit: most codes shrink, but ":v:" takes 3 bytes and its emoji with
    // the selector takes 6, so the string may still have to grow.
    out.reserve(text.size());
    std::size_t i = 0;
    // Everything before `i` has already been written to `out`. Each round moves `i` past at least
    // one colon, so the loop ends.
    while (i < text.size()) {
        const std::size_t open = text.find(':', i);
        // With no colon left, `i` stays at the start of the tail, which is appended after the
        // loop.
        if (open == std::string_view::npos) break;
        out.append(text.substr(i, open - i));
        // The name scan stops at the first character that cannot be in a name, a colon included.
        // It therefore never runs past the next colon, and scanning again after a failed code does
        // not go over the same name twice.
        std::size_t end = open + 1;
        while (end < text.size() && isNameCharacter(text[end])) ++end;
        // Text that ends inside a name, or a space within it, leaves the code open. In "10:30" the
        // scan reaches the end of the text, so the colon is kept.
        const bool closed = end < text.size() && text[end] == ':';
        // "::" counts as closed with an empty name, which the lookup does not find, so both colons
        // survive.
        const auto emoji = closed ? emojiForShortCode(text.substr(open + 1, end - open - 1)) : std::nullopt;
        if (emoji) {
            out.append(*emoji);
            // Skips the closing colon too, so it cannot open another code.
            i = end + 1;
        } else {
            out.push_back(':');
            // Steps over the opening colon only. In "a:b:smile:" the name "b" is unknown, so
            // scanning resumes at index 2, finds the colon at 3 and expands "smile"; the result is
            // "a:b" followed by the emoji.
            i = open + 1;
        }
    }
    // Copies what follows the last colon handled, or the whole text when it has none.
    if (i < text.size()) out.append(text.substr(i));
    return out;
}

}  // namespace ui
