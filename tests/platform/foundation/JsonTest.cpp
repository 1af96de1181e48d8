#include "platform/foundation/Json.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string_view>

using namespace foundation;

namespace {

TEST(foundation_Json, ScalarsAreWrittenExactly) {
    // The integer is -(2^53 + 1), which a double cannot hold. On a tie in length the fixed form
    // wins: 0.00012 and 1.2e-04 both take seven characters. In the ill-formed text a stray byte or
    // a cut sequence gives one U+FFFD, but the encoded surrogate ED A0 80 gives three.
    const std::pair<Json, const char*> cases[] = {
        {Json(), "null"},
        {Json(true), "true"},
        {Json(std::int64_t(-9007199254740993)), "-9007199254740993"},
        {Json(0.1), "0.1"},
        {Json(1.0), "1.0"},
        {Json(-0.0), "-0.0"},
        {Json(1.2000000476837158), "1.2000000476837158"},
        {Json(double(0.85f)), "0.8500000238418579"},
        // Where two shortest forms are equally near, the even last digit.
        {Json(double(-99.996f)), "-99.99600219726562"},
        // Whichever of the fixed and the exponent form is shorter.
        {Json(100000.0), "1e+05"},
        {Json(123456.0), "123456.0"},
        {Json(0.0001), "1e-04"},
        {Json(0.00012), "0.00012"},
        {Json(1e300), "1e+300"},
        // JSON has no NaN nor infinity: a reader sees no value rather than a wrong one.
        {Json(std::nan("")), "null"},
        {Json(-std::numeric_limits<double>::infinity()), "null"},
        {Json("quote\" back\\ nl\n tab\t ctl\x01 del\x7f"), "\"quote\\\" back\\\\ nl\\n tab\\t ctl\\u0001 del\x7f\""},
        {Json("caf\xc3\xa9 \xe2\x82\xac"), "\"caf\xc3\xa9 \xe2\x82\xac\""},
        {Json("bad \xff \xc3 \xed\xa0\x80 end"), "\"bad \uFFFD \uFFFD \uFFFD\uFFFD\uFFFD end\""},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(value.dump(), text);
}

TEST(foundation_Json, RealsReadBackToTheSameDouble) {
    // The list includes the smallest subnormal and the largest finite double; the comparison is
    // exact, with no tolerance.
    for (double d : {0.1, 1.0 / 3.0, 5e-324, 1.7976931348623157e308, 0.8500000238418579, -123456.789}) {
        std::string text = Json(d).dump();
        EXPECT_EQ(std::strtod(text.c_str(), nullptr), d) << text;
    }
}

TEST(foundation_Json, ContainersKeepInsertionOrderAndIndent) {
    Json root = Json::object();
    // Setting z again replaces the integer 1 by 2.5 but leaves z in front of a.
    root.set("z", 1).set("a", Json::array().push("x").push(Json::object())).set("z", 2.5);
    root.set("empty", Json::array());
    EXPECT_EQ(root.dump(), "{\n  \"z\": 2.5,\n  \"a\": [\n    \"x\",\n    {}\n  ],\n  \"empty\": []\n}");
    EXPECT_EQ(root.dump(0), R"({"z":2.5,"a":["x",{}],"empty":[]})");
}

TEST(foundation_Json, AnObjectBuiltWholeKeepsTheFirstPlaceAndTheLastValueOfAName) {
    Json built(Json::Object{{"b", 1}, {"a", 2}, {"b", 3}, {"c", 4}, {"a", 5}});
    EXPECT_EQ(built.dump(0), R"({"b":3,"a":5,"c":4})");
    Json merged = Json::object().set("a", 0).set("z", 0);
    // z already exists, so it takes 1 in its old place; y is new and goes to the end.
    merged.merge(Json(Json::Object{{"z", 1}, {"y", 2}}));
    EXPECT_EQ(merged.dump(0), R"({"a":0,"z":1,"y":2})");
}

// Where a text stops being UTF-8: the forms a lenient decoder would let through.
TEST(foundation_Json, MalformedUtf8IsFoundWhereItStarts) {
    struct Case {
        std::string_view text;
        std::optional<std::size_t> at;
    };
    const Case cases[] = {
        {"", std::nullopt},
        {"plain ASCII", std::nullopt},
        {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80 \xf4\x8f\xbf\xbf", std::nullopt},  // 2, 3, 4 bytes, U+10FFFF
        {"Orrery\xff\xfeName", 6},
        {"a\x80", 1},                  // a continuation byte alone
        {"\xc0\xaf", 0},              // overlong "/"
        {"\xe0\x80\xaf", 0},         // overlong in three bytes
        {"\xf0\x80\x80\xaf", 0},    // overlong in four bytes
        {"x\xed\xa0\x80", 1},        // a surrogate
        {"\xf4\x90\x80\x80", 0},    // past U+10FFFF
        {"\xf5\x80\x80\x80", 0},
        {"ab\xe2\x82", 2},            // cut at the end
        {"\xe2\x28\xa1", 0},         // a lead without its continuation
    };
    for (const auto& c : cases) EXPECT_EQ(malformedUtf8At(c.text), c.at) << testing::PrintToString(std::string(c.text));
}

TEST(foundation_Json, WhatAMoveLeavesIsNullAndUsable) {
    Json moved = Json::array().push(1);
    Json kept = std::move(moved);
    EXPECT_EQ(moved.dump(), "null");
    // Pushing onto null turns it into an array, so the moved-from value starts afresh as [2]
    // without touching kept.
    moved.push(2);
    EXPECT_EQ(moved.dump(0), "[2]");
    EXPECT_EQ(kept.dump(0), "[1]");
}

}  // namespace
