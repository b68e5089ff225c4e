#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "platform/json/JsonRecord.h"

namespace rl {
namespace {

struct WeaponLevels {
    int speedLevel = 0;
    int damageLevel = 0;
    int accuracityLevel = 0;

    static constexpr auto jsonFields() {
        return rl::jsonFields(jsonField("speedLevel", &WeaponLevels::speedLevel),
                              jsonField("damageLevel", &WeaponLevels::damageLevel),
                              jsonField("accuracityLevel", &WeaponLevels::accuracityLevel));
    }
    bool operator==(const WeaponLevels&) const = default;
};

struct UnlockProgress {
    int progress = 0;

    static constexpr auto jsonFields() { return rl::jsonFields(jsonField("progress", &UnlockProgress::progress)); }
    bool operator==(const UnlockProgress&) const = default;
};

struct UnlocksProgress {
    std::vector<UnlockProgress> unlocksProgressArray;

    static constexpr auto jsonFields() {
        return rl::jsonFields(jsonField("unlocksProgressArray", &UnlocksProgress::unlocksProgressArray));
    }
};

// Every supported field kind at once.
struct Loadout {
    bool enabled = false;
    float scale = 1;
    double exact = 0;
    std::string name = "default";
    int64_t big = 0;
    uint8_t small = 0;
    std::vector<int> numbers;
    std::vector<std::string> tags;
    std::vector<std::vector<int>> grid;
    std::vector<bool> flags;
    WeaponLevels levels{1, 2, 3};
    std::vector<WeaponLevels> slots;

    static constexpr auto jsonFields() {
        return rl::jsonFields(jsonField("enabled", &Loadout::enabled), jsonField("scale", &Loadout::scale),
                              jsonField("exact", &Loadout::exact), jsonField("name", &Loadout::name),
                              jsonField("big", &Loadout::big), jsonField("small", &Loadout::small),
                              jsonField("numbers", &Loadout::numbers), jsonField("tags", &Loadout::tags),
                              jsonField("grid", &Loadout::grid), jsonField("flags", &Loadout::flags),
                              jsonField("levels", &Loadout::levels), jsonField("slots", &Loadout::slots));
    }
    bool operator==(const Loadout&) const = default;
};

void PrintTo(const WeaponLevels& l, std::ostream* out) {
    *out << toJsonText(l);
}
void PrintTo(const Loadout& l, std::ostream* out) {
    *out << toJsonText(l);
}

Loadout sampleLoadout() {
    Loadout l;
    l.enabled = true;
    l.scale = 0.1f;
    l.exact = 1.0 / 3.0;
    l.name = "Door \"gun\"\n\xC3\xA9\\";
    l.big = -9000000000;
    l.small = 255;
    l.numbers = {200, 0, -4};
    l.tags = {"a", ""};
    l.grid = {{1, 2}, {}, {3}};
    l.flags = {true, false, true};
    l.levels = {8, 4, 0};
    l.slots = {{1, 1, 1}, {2, 3, 4}};
    return l;
}

TEST(JsonRecord, WritesCompactTextWithFieldsInDeclaredOrder) {
    EXPECT_EQ(toJsonText(WeaponLevels{}), R"({"speedLevel":0,"damageLevel":0,"accuracityLevel":0})");
    EXPECT_EQ(toJsonText(WeaponLevels{3, 7, 1}), R"({"speedLevel":3,"damageLevel":7,"accuracityLevel":1})");
    EXPECT_EQ(toJsonText(UnlocksProgress{{{200}, {200}, {0}}}),
              R"({"unlocksProgressArray":[{"progress":200},{"progress":200},{"progress":0}]})");
    EXPECT_EQ(toJsonText(sampleLoadout()),
              R"({"enabled":true,"scale":0.1,"exact":0.3333333333333333,"name":"Door \"gun\"\n)"
              "\xC3\xA9"
              R"(\\","big":-9000000000,"small":255,"numbers":[200,0,-4],"tags":["a",""],"grid":[[1,2],[],[3]],)"
              R"("flags":[true,false,true],"levels":{"speedLevel":8,"damageLevel":4,"accuracityLevel":0},)"
              R"("slots":[{"speedLevel":1,"damageLevel":1,"accuracityLevel":1},)"
              R"({"speedLevel":2,"damageLevel":3,"accuracityLevel":4}]})");
}

TEST(JsonRecord, RoundTripKeepsEveryFieldKind) {
    const Loadout original = sampleLoadout();
    Loadout back;
    std::string error;
    ASSERT_TRUE(fromJsonText(toJsonText(original), back, &error)) << error;
    EXPECT_EQ(back, original);
    EXPECT_EQ(back.scale, 0.1f);
    EXPECT_EQ(toJsonText(back), toJsonText(original));
}

TEST(JsonRecord, ReadsKeysInAnyOrderAndLayout) {
    WeaponLevels levels;
    std::string error;
    ASSERT_TRUE(fromJsonText(R"({"accuracityLevel":5,"speedLevel":1,"damageLevel":2})", levels, &error)) << error;
    EXPECT_EQ(levels, (WeaponLevels{1, 2, 5}));

    UnlocksProgress unlocks;
    ASSERT_TRUE(fromJsonText("{\n  \"unlocksProgressArray\" : [ {\"progress\": 100} ,\n {\"progress\":7} ]\n}\n",
                             unlocks, &error))
        << error;
    EXPECT_EQ(unlocks.unlocksProgressArray, (std::vector<UnlockProgress>{{100}, {7}}));
}

TEST(JsonRecord, FloatFieldsTakeWholeNumbersToo) {
    Loadout loadout;
    std::string error;
    ASSERT_TRUE(fromJsonText(R"({"scale":3,"exact":-2})", loadout, &error)) << error;
    EXPECT_EQ(loadout.scale, 3.0f);
    EXPECT_EQ(loadout.exact, -2.0);
}

TEST(JsonRecord, MissingFieldsTakeTheTypeDefaultsAndArraysTheLengthInTheText) {
    Loadout loadout = sampleLoadout();
    JsonRecordNotes notes;
    std::string error;
    ASSERT_TRUE(
        fromJsonText(R"({"numbers":[9],"slots":[{"speedLevel":4,"extra":1}],"retired":true})", loadout, &error, &notes))
        << error;
    Loadout expected;
    expected.numbers = {9};
    expected.slots = {{4, 0, 0}};
    EXPECT_EQ(loadout, expected);  // nothing of the previous value survives
    EXPECT_EQ(notes.missingFields,
              (std::vector<std::string>{"enabled", "scale", "exact", "name", "big", "small", "tags", "grid", "flags",
                                        "levels", "slots[0].damageLevel", "slots[0].accuracityLevel"}));
    EXPECT_EQ(notes.unknownFields, (std::vector<std::string>{"slots[0].extra", "retired"}));

    // Notes describe the last read only.
    UnlocksProgress unlocks{{{1}, {2}}};
    ASSERT_TRUE(fromJsonText(R"({"unlocksProgressArray":[]})", unlocks, &error, &notes)) << error;
    EXPECT_TRUE(unlocks.unlocksProgressArray.empty());
    EXPECT_TRUE(notes.missingFields.empty());
    EXPECT_TRUE(notes.unknownFields.empty());
}

TEST(JsonRecord, WrongShapesFailNamingTheFieldAndLeaveTheOutputUntouched) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"[1,2]", "expected an object, found an array"},
        {"null", "expected an object, found null"},
        {R"("text")", "expected an object, found a text"},
        {R"({"big":"3"})", "field 'big': expected an integer, found a text"},
        {R"({"big":1.5})", "field 'big': expected an integer, found a number"},
        {R"({"big":2.0})", "field 'big': expected an integer, found a number"},
        {R"({"big":9223372036854775808})", "field 'big': expected an integer, found a number"},
        {R"({"small":256})", "field 'small': 256 is out of range (0..255)"},
        {R"({"small":-1})", "field 'small': -1 is out of range (0..255)"},
        {R"({"levels":{"speedLevel":2147483648}})",
         "field 'levels.speedLevel': 2147483648 is out of range (-2147483648..2147483647)"},
        {R"({"enabled":1})", "field 'enabled': expected a boolean, found an integer"},
        {R"({"scale":"x"})", "field 'scale': expected a number, found a text"},
        {R"({"scale":1e300})", "field 'scale': 1e+300 is out of range for a float"},
        {R"({"name":5})", "field 'name': expected a text, found an integer"},
        {R"({"name":null})", "field 'name': expected a text, found null"},
        {R"({"numbers":{}})", "field 'numbers': expected an array, found an object"},
        {R"({"numbers":[1,2,"3"]})", "field 'numbers[2]': expected an integer, found a text"},
        {R"({"grid":[[1],[2,null]]})", "field 'grid[1][1]': expected an integer, found null"},
        {R"({"flags":[true,0]})", "field 'flags[1]': expected a boolean, found an integer"},
        {R"({"levels":[]})", "field 'levels': expected an object, found an array"},
        {R"({"levels":{"damageLevel":true}})", "field 'levels.damageLevel': expected an integer, found a boolean"},
        {R"({"slots":[{},{"speedLevel":"x"}]})", "field 'slots[1].speedLevel': expected an integer, found a text"},
        // Fields read before the fault must not leak into the output either.
        {R"({"name":"changed","numbers":[5],"tags":["a",1]})", "field 'tags[1]': expected a text, found an integer"},
    };
    for (const Case& c : cases) {
        Loadout loadout = sampleLoadout();
        std::string error;
        EXPECT_FALSE(fromJsonText(c.text, loadout, &error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
        EXPECT_EQ(loadout, sampleLoadout()) << c.text;
        EXPECT_FALSE(fromJsonText(c.text, loadout)) << "no error output wanted: " << c.text;
    }
}

TEST(JsonRecord, MalformedTextFailsWithTheParsePosition) {
    WeaponLevels levels{4, 4, 4};
    std::string error;
    EXPECT_FALSE(fromJsonText("{\"speedLevel\":1,\n \"damageLevel\":}", levels, &error));
    EXPECT_EQ(error.substr(0, error.find(':')), "line 2, column 16");
    EXPECT_FALSE(fromJsonText("", levels, &error));
    EXPECT_EQ(error.substr(0, error.find(':')), "line 1, column 1");
    EXPECT_EQ(levels, (WeaponLevels{4, 4, 4}));
}

TEST(JsonRecord, ReadsFromAJsonValue) {
    Json json;
    json.set("damageLevel", 6);
    WeaponLevels levels;
    std::string error;
    ASSERT_TRUE(fromJson(json, levels, &error)) << error;
    EXPECT_EQ(levels, (WeaponLevels{0, 6, 0}));
    EXPECT_EQ(toJson(levels).dump(), R"({"speedLevel":0,"damageLevel":6,"accuracityLevel":0})");
}

}  // namespace
}  // namespace rl
