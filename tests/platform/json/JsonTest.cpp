#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "platform/json/Json.h"

namespace rl {

// Found by gtest through the argument's namespace; internal so other test files may have their own.
static void PrintTo(const Json& json, std::ostream* out) {
    *out << json.dump();
}

namespace {

std::vector<std::string> keysOf(const Json& object) {
    std::vector<std::string> keys;
    for (const Json::Member& m : object.members())
        keys.push_back(m.first);
    return keys;
}

Json parseOrFail(std::string_view text) {
    std::string error;
    std::optional<Json> json = Json::parse(text, &error);
    EXPECT_TRUE(json.has_value()) << text << " -> " << error;
    return json.value_or(Json());
}

TEST(JsonParse, ObjectKeysKeepTheirFileOrder) {
    const std::string text = R"({"zeta":1,"alpha":{"y":true,"b":null},"mid":[3,"x"]})";
    const Json json = parseOrFail(text);
    EXPECT_EQ(keysOf(json), (std::vector<std::string>{"zeta", "alpha", "mid"}));
    EXPECT_EQ(keysOf(json["alpha"]), (std::vector<std::string>{"y", "b"}));
    EXPECT_EQ(json.dump(), text);
}

TEST(JsonParse, WholeNumbersReadAsIntegersOnlyWhenTheyFitInt64) {
    struct Case {
        const char* text;
        Json::Kind kind;
        double value;
    };
    const Case cases[] = {
        {"0", Json::Kind::Int, 0},
        {"-0", Json::Kind::Int, 0},
        {"-17", Json::Kind::Int, -17},
        {"9223372036854775807", Json::Kind::Int, 9223372036854775807.0},
        {"-9223372036854775808", Json::Kind::Int, -9223372036854775808.0},
        {"9223372036854775808", Json::Kind::Float, 9223372036854775808.0},
        {"18446744073709551615", Json::Kind::Float, 18446744073709551615.0},
        {"18446744073709551616", Json::Kind::Float, 18446744073709551616.0},
        {"-9223372036854775809", Json::Kind::Float, -9223372036854775809.0},
        {"1.0", Json::Kind::Float, 1.0},
        {"1e2", Json::Kind::Float, 100.0},
        {"-2.5E-3", Json::Kind::Float, -0.0025},
    };
    for (const Case& c : cases) {
        const Json json = parseOrFail(c.text);
        EXPECT_EQ(json.kind(), c.kind) << c.text;
        EXPECT_EQ(json.asDouble(), c.value) << c.text;
    }
    EXPECT_EQ(parseOrFail("9223372036854775807").asInt(), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(parseOrFail("-9223372036854775808").asInt(), std::numeric_limits<int64_t>::min());
}

TEST(JsonParse, RepeatedKeyKeepsTheLastValueAtTheFirstPosition) {
    const Json small = parseOrFail(R"({"a":1,"b":2,"a":{"x":3}})");
    EXPECT_EQ(small.dump(), R"({"a":{"x":3},"b":2})");

    // Large objects find repeats through an index; the result must be the same.
    std::string text = "{";
    for (int i = 0; i < 40; ++i)
        text += "\"k" + std::to_string(i) + "\":" + std::to_string(i) + ",";
    text += R"("k5":"again","k39":"last","k40":40})";
    const Json large = parseOrFail(text);
    ASSERT_EQ(large.size(), 41u);
    EXPECT_EQ(large.members()[5].first, "k5");
    EXPECT_EQ(large.members()[5].second, Json("again"));
    EXPECT_EQ(large.members()[39].second, Json("last"));
    EXPECT_EQ(large.members()[40].first, "k40");
    EXPECT_EQ(large.members()[6].second, Json(6));
}

TEST(JsonParse, TextsAreUnescaped) {
    const Json json = parseOrFail(R"(["a\"b\\c\/d","\n\t\r\b\f","\u00e9\ud83d\ude00","\u0000x","é"])");
    EXPECT_EQ(json[0].asString(), "a\"b\\c/d");
    EXPECT_EQ(json[1].asString(), "\n\t\r\b\f");
    EXPECT_EQ(json[2].asString(), "\xC3\xA9\xF0\x9F\x98\x80");
    EXPECT_EQ(json[3].asString(), std::string("\0x", 2));
    EXPECT_EQ(json[4].asString(), "\xC3\xA9");
}

TEST(JsonParse, SkipsALeadingByteOrderMark) {
    EXPECT_EQ(parseOrFail("\xEF\xBB\xBF[1]").dump(), "[1]");
    std::string error;
    EXPECT_FALSE(Json::parse("\xEF\xBB\xBF[1,]", &error));
    EXPECT_EQ(error.substr(0, error.find(':')), "line 1, column 4");
}

TEST(JsonParse, MalformedTextReportsLineAndColumnOfTheFault) {
    struct Case {
        std::string text;
        const char* location;
        const char* messagePart;
    };
    const Case cases[] = {
        {"", "line 1, column 1", "unexpected end of input"},
        {"   ", "line 1, column 4", "unexpected end of input"},
        {"[1,]", "line 1, column 4", "unexpected ']'"},
        {"[1, 2", "line 1, column 6", "unexpected end of input"},
        {"{\"a\":1}\n x", "line 2, column 2", "invalid literal"},
        {"[1,\n  2,\n  x]", "line 3, column 3", "invalid literal"},
        {"{\"a\" 1}", "line 1, column 6", "expected ':'"},
        {"{'a':1}", "line 1, column 2", "invalid literal"},
        {"[1] 2", "line 1, column 5", "expected end of input"},
        {"01", "line 1, column 2", "expected end of input"},
        {"// note\n1", "line 1, column 1", "invalid literal"},
        {"/* note */ 1", "line 1, column 1", "invalid literal"},
        {"[NaN]", "line 1, column 2", "invalid literal"},
        {"\"ab\ncd\"", "line 1, column 4", "control character"},
        {"{\"\xC3\xA9\xC3\xA9\":x}", "line 1, column 7", "invalid literal"},  // columns count characters
        {"\"\xFF\"", "line 1, column 2", "UTF-8"},
        {"[1e400]", "line 1, column 6", "overflow"},
        {std::string("0\0, x", 5), "line 1, column 2", "NUL byte"},  // nothing after a NUL goes unread
        {std::string("[1]\0", 4), "line 1, column 4", "NUL byte"},
        {std::string("[\"a\0\"]", 5), "line 1, column 4", "NUL byte"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(Json::parse(c.text, &error)) << c.text;
        const std::string prefix = std::string(c.location) + ": ";
        EXPECT_EQ(error.substr(0, prefix.size()), prefix) << c.text << " -> " << error;
        EXPECT_NE(error.find(c.messagePart), std::string::npos) << c.text << " -> " << error;
        // The library's own prefix and location are not repeated.
        EXPECT_EQ(error.find("json.exception"), std::string::npos) << error;
        EXPECT_EQ(error.find("parse error"), std::string::npos) << error;
        EXPECT_FALSE(Json::parse(c.text)) << "no error output wanted: " << c.text;
    }
}

TEST(JsonParse, RefusesNestingDeeperThanTheLimit) {
    const int limit = Json::maxParseDepth;
    const std::string deepest = std::string(limit, '[') + std::string(limit, ']');
    EXPECT_TRUE(Json::parse(deepest));

    // Brackets inside a text do not count towards the depth.
    const std::string prefix = R"(["[[{\"]]",)";
    const std::string tooDeep = prefix + std::string(limit, '[') + std::string(limit + 1, ']');
    std::string error;
    EXPECT_FALSE(Json::parse(tooDeep, &error));
    EXPECT_EQ(error, "line 1, column " + std::to_string(prefix.size() + limit) + ": nested deeper than " +
                         std::to_string(limit) + " levels");

    std::string nestedObjects;
    for (int i = 0; i <= limit; ++i)
        nestedObjects += "{\"a\":";
    EXPECT_FALSE(Json::parse(nestedObjects + "1" + std::string(limit + 1, '}'), &error));
    EXPECT_NE(error.find("nested deeper"), std::string::npos) << error;
}

TEST(JsonDump, CompactTextHasNoSpacesAndKeepsTheStoredKeyOrder) {
    Json levels;
    levels.set("speedLevel", 0);
    levels.set("damageLevel", 0);
    levels.set("accuracityLevel", 0);
    EXPECT_EQ(levels.dump(), R"({"speedLevel":0,"damageLevel":0,"accuracityLevel":0})");

    Json mixed = Json::object();
    Json list = Json::array();
    list.push(1);
    list.push(-2.5);
    list.push(true);
    list.push(nullptr);
    list.push("x");
    mixed.set("list", list);
    mixed.set("empty", Json::object());
    mixed.set("none", Json::array());
    mixed.set("big", std::numeric_limits<int64_t>::min());
    EXPECT_EQ(mixed.dump(), R"({"list":[1,-2.5,true,null,"x"],"empty":{},"none":[],"big":-9223372036854775808})");
}

TEST(JsonDump, FloatsPrintTheShortestTextThatReadsBackAsTheSameFloat) {
    struct Case {
        Json value;
        const char* text;
    };
    const Case doubles[] = {
        {Json(0.1), "0.1"},
        {Json(static_cast<double>(0.1f)), "0.10000000149011612"},
        {Json(1.0 / 3.0), "0.3333333333333333"},
        {Json(2.0), "2.0"},
        {Json(-0.0), "-0.0"},
        {Json(1e21), "1e+21"},
        {Json(1.5e-7), "1.5e-07"},
        {Json(std::numeric_limits<double>::max()), "1.7976931348623157e+308"},
        {Json(std::numeric_limits<double>::denorm_min()), "5e-324"},
    };
    for (const Case& c : doubles) {
        EXPECT_EQ(c.value.dump(), c.text);
        const Json back = parseOrFail(c.value.dump());
        EXPECT_EQ(back.kind(), Json::Kind::Float) << c.text;
        EXPECT_EQ(back, c.value) << c.text;
        EXPECT_EQ(std::signbit(back.asDouble()), std::signbit(c.value.asDouble())) << c.text;
    }
    // Made from a float: the float's digits, which read back to the same float (not the same double).
    const Case floats[] = {
        {Json(0.1f), "0.1"},
        {Json(-3.25f), "-3.25"},
        {Json(16777216.0f), "16777216.0"},
        {Json(1e-8f), "1e-08"},
        {Json(std::numeric_limits<float>::max()), "3.4028235e+38"},
    };
    for (const Case& c : floats) {
        EXPECT_EQ(c.value.dump(), c.text);
        const Json back = parseOrFail(c.value.dump());
        EXPECT_EQ(back.kind(), Json::Kind::Float) << c.text;
        EXPECT_EQ(static_cast<float>(back.asDouble()), static_cast<float>(c.value.asDouble())) << c.text;
    }
}

TEST(JsonDump, FloatValuesKeepTheirExactValueAndFloatDigitsOnlyAffectPrinting) {
    const Json tenth(0.1f);
    EXPECT_EQ(tenth.asDouble(), static_cast<double>(0.1f));
    EXPECT_EQ(static_cast<float>(parseOrFail(tenth.dump()).asDouble()), 0.1f);
    EXPECT_EQ(tenth, Json(static_cast<double>(0.1f)));
}

TEST(JsonDump, NonFiniteFloatsPrintAsNull) {
    Json list = Json::array();
    list.push(std::numeric_limits<double>::quiet_NaN());
    list.push(std::numeric_limits<double>::infinity());
    list.push(-std::numeric_limits<float>::infinity());
    EXPECT_EQ(list.dump(), "[null,null,null]");
}

TEST(JsonDump, TextsAreEscapedAndValidUtf8PassesThrough) {
    struct Case {
        std::string value;
        std::string text;
        bool readsBackTheSame;
    };
    const Case cases[] = {
        {"plain", R"("plain")", true},
        {"quote\"back\\slash/", R"("quote\"back\\slash/")", true},
        {"\n\t\r\b\f", R"("\n\t\r\b\f")", true},
        {"\x01\x1f\x7f", "\"\\u0001\\u001f\x7f\"", true},
        {std::string("a\0b", 3), R"("a\u0000b")", true},
        {"\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", "\"\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80\"", true},
        // Broken UTF-8 becomes U+FFFD per bad byte so the text stays readable JSON.
        {"a\xFF"
         "b",
         "\"a\xEF\xBF\xBD"
         "b\"",
         false},
        {"\xC3", "\"\xEF\xBF\xBD\"", false},
        {"\xC0\xAF", "\"\xEF\xBF\xBD\xEF\xBF\xBD\"", false},
        {"\xED\xA0\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\"", false},
        {"\xF4\x90\x80\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\"", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Json(c.value).dump(), c.text);
        const Json back = parseOrFail(Json(c.value).dump());
        if (c.readsBackTheSame) {
            EXPECT_EQ(back.asString(), c.value) << c.text;
        }
    }
    Json keyed;
    keyed.set("say \"hi\"\n", 1);
    EXPECT_EQ(keyed.dump(), R"({"say \"hi\"\n":1})");
    EXPECT_EQ(parseOrFail(keyed.dump()), keyed);
}

TEST(JsonDump, PrettyTextIndentsNestedValues) {
    const Json json = parseOrFail(R"({"a":1,"list":[true,{"x":"y"}],"empty":[],"none":{}})");
    EXPECT_EQ(json.dumpPretty(),
              "{\n"
              "  \"a\": 1,\n"
              "  \"list\": [\n"
              "    true,\n"
              "    {\n"
              "      \"x\": \"y\"\n"
              "    }\n"
              "  ],\n"
              "  \"empty\": [],\n"
              "  \"none\": {}\n"
              "}");
    EXPECT_EQ(parseOrFail(R"([1,[2]])").dumpPretty(4), "[\n    1,\n    [\n        2\n    ]\n]");
    EXPECT_EQ(Json(5).dumpPretty(), "5");
    EXPECT_EQ(parseOrFail(json.dumpPretty(3)).dump(), json.dump());
}

TEST(JsonValue, MissingValuesReadAsNullAndWrongKindsAsFallbacks) {
    const Json json = parseOrFail(R"({"list":[1,"two"],"n":2.5,"i":7})");
    EXPECT_TRUE(json["absent"].isNull());
    EXPECT_TRUE(json["list"][2].isNull());
    EXPECT_TRUE(json["list"][static_cast<size_t>(-1)].isNull());
    EXPECT_TRUE(json[0].isNull());              // not an array
    EXPECT_TRUE(json["list"]["key"].isNull());  // not an object
    EXPECT_TRUE(json["absent"]["deeper"][3]["still"].isNull());
    EXPECT_EQ(json["list"][1].asString(), "two");
    EXPECT_EQ(json["list"][0].asString(), "");
    EXPECT_EQ(&json["n"].asString(), &json["i"].asString());  // one shared empty text
    EXPECT_EQ(json["n"].asInt(-1), -1);
    EXPECT_EQ(json["i"].asDouble(), 7.0);
    EXPECT_EQ(json["i"].asBool(true), true);
    EXPECT_EQ(json.find("list"), &json.members()[0].second);
    EXPECT_EQ(json["list"].find("list"), nullptr);
    EXPECT_EQ(json.size(), 3u);
    EXPECT_EQ(Json(3).size(), 0u);
}

TEST(JsonValue, SetReplacesInPlaceAndAppendsNewKeys) {
    Json json;
    json.set("a", 1);
    EXPECT_TRUE(json.isObject());
    json.set("b", 2);
    json.set("c", 3);
    json.set("b", "replaced");
    EXPECT_EQ(json.dump(), R"({"a":1,"b":"replaced","c":3})");

    json.set("inner", Json::object()).set("x", 1);
    Json& list = json.set("list", nullptr);
    list.push(1);
    EXPECT_TRUE(list.isArray());
    list.push(Json::array());
    EXPECT_EQ(json.dump(), R"({"a":1,"b":"replaced","c":3,"inner":{"x":1},"list":[1,[]]})");
}

TEST(JsonValue, SetAndPushOnTheWrongKindAreProgrammerMistakes) {
    Json list = Json::array();
    EXPECT_DEBUG_DEATH(list.set("a", 1), "not an object");
    EXPECT_EQ(list.dump(), "[]");
    Json text("x");
    EXPECT_DEBUG_DEATH(text.push(1), "not an array");
    EXPECT_EQ(text.dump(), "\"x\"");
}

TEST(JsonValue, EqualityIsDeepAndTreatsWholeFloatsAsIntegers) {
    struct Case {
        const char* a;
        const char* b;
        bool equal;
    };
    const Case cases[] = {
        {"1", "1.0", true},
        {"1", "1.5", false},
        {"-9223372036854775808", "-9.223372036854775808e18", true},
        {"9223372036854775807", "9.223372036854775807e18", false},  // the float is 2^63
        {"9007199254740993", "9007199254740992.0", false},          // 2^53 + 1 has no double
        {"true", "1", false},
        {"null", "null", true},
        {"null", "false", false},
        {R"("a")", R"("a")", true},
        {R"("a")", R"("b")", false},
        {"[1,[2,{\"x\":3}]]", "[1.0,[2,{\"x\":3.0}]]", true},
        {"[1,2]", "[2,1]", false},
        {"[1,2]", "[1,2,3]", false},
        {R"({"a":1,"b":[2]})", R"({"b":[2],"a":1})", true},
        {R"({"a":1,"b":2})", R"({"a":1,"b":3})", false},
        {R"({"a":1,"b":2})", R"({"a":1,"c":2})", false},
        {R"({"a":1})", R"({"a":1,"b":2})", false},
        {"{}", "[]", false},
    };
    for (const Case& c : cases) {
        const Json a = parseOrFail(c.a);
        const Json b = parseOrFail(c.b);
        EXPECT_EQ(a == b, c.equal) << c.a << " vs " << c.b;
        EXPECT_EQ(b == a, c.equal) << c.b << " vs " << c.a;
    }
    const Json nan(std::numeric_limits<double>::quiet_NaN());
    EXPECT_FALSE(nan == nan);
}

TEST(JsonValue, DescribeNamesEveryKindForMessages) {
    EXPECT_STREQ(Json::describe(Json::Kind::Null), "null");
    EXPECT_STREQ(Json::describe(Json::Kind::Bool), "a boolean");
    EXPECT_STREQ(Json::describe(Json::Kind::Int), "an integer");
    EXPECT_STREQ(Json::describe(Json::Kind::Float), "a number");
    EXPECT_STREQ(Json::describe(Json::Kind::String), "a text");
    EXPECT_STREQ(Json::describe(Json::Kind::Array), "an array");
    EXPECT_STREQ(Json::describe(Json::Kind::Object), "an object");
}

TEST(JsonValue, TextRoundTripKeepsEveryValue) {
    const std::string text =
        R"({"name":"Gunner \"One\"","speed":12.75,"count":-3,"on":false,"none":null,)"
        R"("path":[{"x":0.5,"y":-1e-05},{"x":2.0,"tags":["a","\u00e9"]}],"deep":{"deeper":{"deepest":[[],{}]}}})";
    const Json json = parseOrFail(text);
    const std::string compact = json.dump();
    EXPECT_EQ(parseOrFail(compact).dump(), compact);
    EXPECT_EQ(parseOrFail(json.dumpPretty()).dump(), compact);
    EXPECT_EQ(parseOrFail(compact), json);
    EXPECT_EQ(json["path"][1]["tags"][1].asString(), "\xC3\xA9");
    EXPECT_EQ(json["path"][0]["y"].asDouble(), -1e-05);
}

}  // namespace
}  // namespace rl
