// Emoji short codes: ":name:" written in plain text for an emoji character.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ui {

// Every ":name:" whose name is a known short code becomes its emoji
// (UTF-8); unknown names and lone colons stay as written.
std::string expandEmojiShortCodes(std::string_view text);
// The emoji of one short code given without its colons ("thumbsdown").
std::optional<std::string_view> emojiForShortCode(std::string_view name);

}  // namespace ui
