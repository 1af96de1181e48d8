#include "platform/foundation/JsonReader.h"

#include <gtest/gtest.h>

namespace foundation {
namespace {

TEST(foundation_JsonReader, WhatTheWriterWritesReadsBackAlike) {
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
        EXPECT_EQ(read->dump(0), value.dump(0));
    }
}

TEST(foundation_JsonReader, EscapesAreDecoded) {
    auto read = parseJson(R"(["\u00e9\ud83d\ude00\t\/"])");
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->dump(0), "[\"\u00e9\U0001F600\\t/\"]");
}

TEST(foundation_JsonReader, MalformedTextIsRefusedWithAReason) {
    struct Case {
        const char* text;
        const char* problem;
    };
    const Case cases[] = {
        {"", "unexpected end"},
        {"{\"a\":1", "expected ',' or '}'"},
        {"[1,]", "unexpected character"},
        {"{\"a\" 1}", "expected ':'"},
        {"{1:2}", "expected a member name"},
        {"\"open", "unterminated string"},
        {"\"\\x\"", "bad escape"},
        {"\"\\ud83d\\u0041\"", "bad surrogate pair"},
        {"[1] [2]", "unexpected text after the value"},
        {"1.2.3", "bad number"},
        {"tru", "unexpected character"},
    };
    for (const auto& c : cases) {
        std::string problem;
        EXPECT_FALSE(parseJson(c.text, &problem).has_value()) << c.text;
        EXPECT_NE(problem.find(c.problem), std::string::npos) << c.text << " gave: " << problem;
    }
}

TEST(foundation_JsonReader, DeepNestingIsRefusedNotOverflowed) {
    std::string deep(100000, '[');
    std::string problem;
    EXPECT_FALSE(parseJson(deep, &problem).has_value());
    EXPECT_NE(problem.find("nesting too deep"), std::string::npos);
    std::string fine = std::string(200, '[') + std::string(200, ']');
    EXPECT_TRUE(parseJson(fine).has_value());
}

}  // namespace
}  // namespace foundation
