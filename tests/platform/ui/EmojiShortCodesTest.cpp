// Emoji short codes in plain text.
#include "platform/ui/EmojiShortCodes.h"

#include <gtest/gtest.h>

using ui::expandEmojiShortCodes;

TEST(ui_EmojiShortCodes, ExpandsKnownCodesAndLeavesEverythingElseAsWritten) {
    const std::pair<const char*, const char*> cases[] = {
        {":thumbsdown: Un-favorited :thumbsdown:", "\U0001F44E Un-favorited \U0001F44E"},
        {":-1: and :+1:", "\U0001F44E and \U0001F44D"},
        {":heart:", "\u2764\uFE0F"},
        {":smile::smile:", "\U0001F604\U0001F604"},
        {"no codes here", "no codes here"},
        {"", ""},
        {":notacode: stays", ":notacode: stays"},
        {"a lone : colon", "a lone : colon"},
        {"unclosed :smile", "unclosed :smile"},
        {"::smile:", ":\U0001F604"},                  // the first colon opens nothing
        {":x::smile:", "\u274C\U0001F604"},
        {":nope::smile:", ":nope:\U0001F604"},        // an unknown code's closing colon still opens one
        {"10:30 :smile:", "10:30 \U0001F604"},
        {":Smile:", ":Smile:"},                       // codes are lower case
        {":smile :", ":smile :"},
        {"\u2606 Favorited \u2606", "\u2606 Favorited \u2606"},  // other characters pass through
        {"::", "::"},
        {":", ":"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(expandEmojiShortCodes(in), out) << in;
}

TEST(ui_EmojiShortCodes, LooksUpSingleCodes) {
    EXPECT_EQ(ui::emojiForShortCode("thumbsdown"), "\U0001F44E");
    EXPECT_EQ(ui::emojiForShortCode("thumbsup"), ui::emojiForShortCode("+1"));
    EXPECT_EQ(ui::emojiForShortCode("zzz"), "\U0001F4A4");   // the last entry
    EXPECT_EQ(ui::emojiForShortCode("+1"), "\U0001F44D");    // the first entry
    EXPECT_FALSE(ui::emojiForShortCode(""));
    EXPECT_FALSE(ui::emojiForShortCode("thumbsdow"));
    EXPECT_FALSE(ui::emojiForShortCode(":thumbsdown:"));
}
