/*
 * Feeds JSON text to parseJson and checks that it yields the right value, or is refused with a
 * message naming the problem. Accepted input is mostly judged by writing it out again with
 * dump(0), which shows values, number kinds and member order in one string. Refused input passes a
 * string as second argument, which is searched for the expected words. The nesting cases check
 * both sides of the depth limit.
 */
#include "platform/foundation/JsonReader.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace foundation {
namespace {

TEST(foundation_JsonReader, WhatTheWriterWritesReadsBackAlike) {
    // The value gathers what a round trip easily loses: non-ASCII text, an escaped quote and
    // newline, a negative integer, whole reals such as 0.0, null and an empty object.
    auto value = foundation::Json::object()
                     .set("running", foundation::Json::Array{"com.apple.Music", "caf\u00e9 \"quoted\"\n"})
                     .set("dock", foundation::Json::object()
                                      .set("frame", foundation::Json::Array{0.0, 571.0, 375.0, 96.5})
                                      .set("count", std::int64_t(-7))
                                      .set("perspective", -0.0020000000949949026)
                                      .set("hidden", false)
                                      .set("label", nullptr)
                                      .set("empty", foundation::Json::object()));
    for (int indent : {0, 2}) {
        auto read = parseJson(value.dump(indent));
        ASSERT_TRUE(read.has_value());
        // Both sides are dumped at indent 0, so the indent used for the parsed text must leave no
        // trace in the value.
        EXPECT_EQ(read->dump(0), value.dump(0));
    }
}

TEST(foundation_JsonReader, EscapesAreDecoded) {
    // The raw string hands the escapes to the parser undecoded. The pair d83d de00 must join into
    // the single character U+1F600, and \/ becomes a plain slash that is written back without its
    // backslash.
    auto read = parseJson(R"(["\u00e9\ud83d\ude00\t\/"])");
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->dump(0), "[\"\u00e9\U0001F600\\t/\"]");
}

TEST(foundation_JsonReader, NumbersKeepTheirKind) {
    auto read = parseJson("[1, -9223372036854775808, 18446744073709551615, 1.0, 1e2]");
    ASSERT_TRUE(read.has_value());
    const auto& numbers = read->value();
    EXPECT_TRUE(numbers[0].is_number_integer());
    EXPECT_EQ(numbers[1].get<std::int64_t>(), std::numeric_limits<std::int64_t>::min());
    // 2^64 - 1 lies above the signed range and must be kept as an unsigned integer; passing
    // through a double would round it to 2^64.
    EXPECT_EQ(numbers[2].get<std::uint64_t>(), std::numeric_limits<std::uint64_t>::max());
    EXPECT_TRUE(numbers[3].is_number_float());
    EXPECT_EQ(read->dump(0), "[1,-9223372036854775808,18446744073709551615,1.0,100.0]");
}

TEST(foundation_JsonReader, ARepeatedNameKeepsItsFirstPlaceAndItsLastValue) {
    // The outer b stays ahead of a but ends as 3. The inner x goes from a number to an array, so
    // the later value replaces the earlier one whatever its kind.
    auto read = parseJson(R"({"b":1,"a":{"x":1,"x":[2]},"b":3})");
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->dump(0), R"({"b":3,"a":{"x":[2]}})");
}

TEST(foundation_JsonReader, MalformedTextIsRefusedSayingWhere) {
    struct Case {
        const char* text;
        const char* problem;
    };
    // Columns count from 1, and an unexpected end is reported one past the last character: {"a":1
    // has six characters, so its error is at column 7.
    const Case cases[] = {
        {"", "column 1: syntax error while parsing value - unexpected end of input"},
        {"{\"a\":1", "column 7: syntax error while parsing object - unexpected end of input; expected '}'"},
        {"[1,]", "column 4: syntax error while parsing value - unexpected ']'"},
        {"{\"a\" 1}", "column 6: syntax error while parsing object separator"},
        {"{1:2}", "column 2: syntax error while parsing object key"},
        {"{\"a\":1,}", "column 8: syntax error while parsing object key - unexpected '}'"},
        {"\"open", "column 6: syntax error while parsing value - invalid string: missing closing quote"},
        {"\"\\x\"", "forbidden character after backslash"},
        {"\"\\ud83d\\u0041\"", "surrogate U+D800..U+DBFF must be followed by U+DC00..U+DFFF"},
        {"\"bad \xff\"", "ill-formed UTF-8 byte"},
        {"[\"tab\t\"]", "control character U+0009 (HT) must be escaped"},
        {"[1] [2]", "column 5: syntax error while parsing value - unexpected '['; expected end of input"},
        {"1.2.3", "column 4: syntax error while parsing value - invalid literal"},
        {"tru", "invalid literal; last read: 'tru'"},
        {"1e400", "number overflow parsing '1e400'"},
    };
    for (const auto& c : cases) {
        std::string problem;
        EXPECT_FALSE(parseJson(c.text, &problem).has_value()) << c.text;
        EXPECT_NE(problem.find(c.problem), std::string::npos) << c.text << " gave: " << problem;
    }
}

TEST(foundation_JsonReader, DeepNestingIsRefusedNotOverflowed) {
    for (char open : {'[', '{'}) {
        std::string deep;
        // Nothing is closed here, so the text is also incomplete. The expected message shows that
        // the depth limit stops the parse before the end of input is reached.
        for (int i = 0; i < 100000; ++i) deep += open == '[' ? "[" : "{\"a\":";
        std::string problem;
        EXPECT_FALSE(parseJson(deep, &problem).has_value());
        EXPECT_NE(problem.find("nesting too deep (more than 256 levels)"), std::string::npos) << problem;
    }
    // Balanced brackets leave depth as the only reason to refuse: exactly kMaxJsonDepth levels
    // pass and one more fails.
    const auto nested = [](std::size_t levels) { return std::string(levels, '[') + std::string(levels, ']'); };
    EXPECT_TRUE(parseJson(nested(kMaxJsonDepth)).has_value());
    EXPECT_FALSE(parseJson(nested(kMaxJsonDepth + 1)).has_value());
}

}  // namespace
}  // namespace foundation
