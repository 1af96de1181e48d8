#include "platform/foundation/Json.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>

using namespace foundation;

namespace {

TEST(foundation_Json, ScalarsAreWrittenExactly) {
    const std::pair<Json, const char*> cases[] = {
        {Json(), "null"},
        {Json(true), "true"},
        {Json(std::int64_t(-9007199254740993)), "-9007199254740993"},
        {Json(0.1), "0.1"},
        {Json(1.0), "1.0"},
        {Json(-0.0), "-0.0"},
        {Json(1.2000000476837158), "1.2000000476837158"},
        {Json(1e300), "1e+300"},
        {Json(std::nan("")), "null"},
        {Json(-std::numeric_limits<double>::infinity()), "null"},
        {Json("quote\" back\\ nl\n tab\t ctl\x01 del\x7f"), R"("quote\" back\\ nl\n tab\t ctl\u0001 del\u007f")"},
        {Json("caf\xc3\xa9 \xe2\x82\xac"), "\"caf\xc3\xa9 \xe2\x82\xac\""},
        {Json("bad \xff \xc3 \xed\xa0\x80 end"), R"("bad \ufffd \ufffd \ufffd\ufffd\ufffd end")"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(value.dump(), text);
}

TEST(foundation_Json, RealsReadBackToTheSameDouble) {
    for (double d : {0.1, 1.0 / 3.0, 5e-324, 1.7976931348623157e308, 0.8500000238418579, -123456.789}) {
        std::string text = Json(d).dump();
        EXPECT_EQ(std::strtod(text.c_str(), nullptr), d) << text;
    }
}

TEST(foundation_Json, ContainersKeepInsertionOrderAndIndent) {
    Json root = Json::object();
    root.set("z", 1).set("a", Json::array().push("x").push(Json::object())).set("z", 2.5);
    root.set("empty", Json::array());
    EXPECT_EQ(root.dump(), "{\n  \"z\": 2.5,\n  \"a\": [\n    \"x\",\n    {}\n  ],\n  \"empty\": []\n}");
    EXPECT_EQ(root.dump(0), R"({"z":2.5,"a":["x",{}],"empty":[]})");
}

}  // namespace
