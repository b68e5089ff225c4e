#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/json/Json.h"
#include "player/PlayerWorld.h"

using namespace rl;
using namespace rl::test;

namespace {

constexpr UnlockType D = UnlockType::Decal;
constexpr UnlockType H = UnlockType::Helmet;

std::vector<int> positionsOf(const PropsContainer& props, const std::vector<const UnlockSO*>& items) {
    std::vector<int> positions;
    for (const UnlockSO* u : items)
        positions.push_back(props.returnIndexForUnlock(*u));
    return positions;
}

Json parse(const std::string& text) {
    std::string error;
    auto j = Json::parse(text, &error);
    EXPECT_TRUE(j) << error;
    return j ? *j : Json();
}

// A small valid catalogue file; the cases below each break one thing of it.
const char* validCatalogue = R"({"kind": "data",
  "unlocks": [
    {"type": "Decal", "index": 0, "unlockName": "A", "lockedSprite": "lock", "iconSprite": "decal_0"},
    {"type": "Helmet", "index": 0, "unlockName": "B", "lockedSprite": "lock", "iconSprite": "helmet_0"},
    {"type": "Decal", "index": 1, "unlockName": "C", "unlockIncrease": 25, "lockedSprite": "lock", "iconSprite": "decal_1"}
  ],
  "decalsMaterials": [{"mainTexture": "decal_0"}, {"mainTexture": "decal_1"}]})";

std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

}  // namespace

// Decals at positions 0, 3 and 5 (numbers 0, 1, 2), helmets at 1, 2 and 4.
class CatalogueLookups : public PlayerWorld {
protected:
    void SetUp() override {
        PlayerWorld::SetUp();
        world->setCatalogue({{D, 0}, {H, 0}, {H, 1}, {D, 1}, {H, 2}, {D, 2}});
    }
    PropsContainer& props() { return *world->props; }
};

TEST_F(CatalogueLookups, ItemsOfATypeComeInCatalogueOrderWithInterleavedTypes) {
    EXPECT_EQ(positionsOf(props(), props().returnUnlocksSO(D)), (std::vector<int>{0, 3, 5}));
    EXPECT_EQ(positionsOf(props(), props().returnUnlocksSO(H)), (std::vector<int>{1, 2, 4}));
    std::vector<int> decalNumbers;
    for (const UnlockSO* u : props().returnUnlocksSO(D))
        decalNumbers.push_back(u->index);
    EXPECT_EQ(decalNumbers, (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(props().returnUnlocksSO(UnlockType::Color).empty());
}

TEST_F(CatalogueLookups, TypeAndIndexFindTheCataloguePosition) {
    const std::vector<std::tuple<UnlockType, int, int>> cases = {{D, 0, 0},
                                                                 {D, 1, 3},
                                                                 {D, 2, 5},
                                                                 {H, 0, 1},
                                                                 {H, 1, 2},
                                                                 {H, 2, 4},
                                                                 {D, 3, -1},
                                                                 {H, -1, -1},
                                                                 {UnlockType::Color, 0, -1},
                                                                 {UnlockType::None, -1, -1}};
    for (const auto& [type, index, position] : cases) {
        EXPECT_EQ(props().returnIndexForTypeAndIndex(type, index), position) << enumName(type) << index;
        UnlockSO probe;
        probe.type = type;
        probe.index = index;
        EXPECT_EQ(props().returnIndexForUnlock(probe), position) << enumName(type) << index;
    }
}

TEST_F(CatalogueLookups, DuplicatesAnswerTheFirstByTypeAndIndexAndTheLastByItem) {
    world->setCatalogue({{D, 0}, {H, 0}, {D, 1}, {H, 1}, {D, 1}});
    EXPECT_EQ(props().returnIndexForTypeAndIndex(D, 1), 2);
    EXPECT_EQ(props().returnIndexForUnlock(*props().unlockAt(2)), 4);
}

TEST_F(CatalogueLookups, AnEmptySlotInTheMiddleHidesEverythingAfterIt) {
    props().unlocks[3].reset();
    EXPECT_EQ(positionsOf(props(), props().returnUnlocksSO(D)), (std::vector<int>{0}));
    EXPECT_EQ(positionsOf(props(), props().returnUnlocksSO(H)), (std::vector<int>{1, 2}));
    EXPECT_EQ(props().returnIndexForTypeAndIndex(H, 2), -1);
    EXPECT_EQ(props().returnIndexForTypeAndIndex(D, 2), -1);
    UnlockSO hidden = *props().unlockAt(5);
    EXPECT_EQ(props().returnIndexForUnlock(hidden), -1);
}

TEST_F(CatalogueLookups, AnArrayWithoutAnEmptySlotHasNoUsableItem) {
    std::vector<Item> items;
    for (int i = 0; i < 20; ++i)
        items.push_back({i % 2 ? H : D, i / 2});
    world->setCatalogue(items);
    EXPECT_TRUE(props().returnUnlocksSO(D).empty());
    EXPECT_EQ(props().returnIndexForTypeAndIndex(D, 0), -1);
    EXPECT_EQ(props().returnIndexForUnlock(*props().unlockAt(0)), -1);
}

using ShippedCatalogue = PlayerWorld;

TEST_F(ShippedCatalogue, LoadsWithoutProblemsAndKeepsTheRulesTheSavedProgressRelyOn) {
    PropsContainer& props = *world->props;
    EXPECT_TRUE(props.loadCatalogue("catalogue/unlocks").empty());
    const int end = props.firstEmptySlot();
    ASSERT_GT(end, 2);
    ASSERT_LE(end, 19);
    EXPECT_EQ(props.unlockAt(0)->type, D);
    EXPECT_EQ(props.unlockAt(0)->index, 0);
    EXPECT_EQ(props.unlockAt(1)->type, H);
    EXPECT_EQ(props.unlockAt(1)->index, 0);
    std::set<std::string> icons;
    for (int i = 0; i < end; ++i) {
        const UnlockSO& u = *props.unlockAt(i);
        EXPECT_FALSE(u.unlockName.empty());
        EXPECT_GT(u.unlockIncrease, 0);
        EXPECT_FALSE(u.lockedSprite.empty());
        EXPECT_TRUE(icons.insert(u.iconSprite).second) << u.iconSprite << " used twice";
        EXPECT_EQ(props.returnIndexForTypeAndIndex(u.type, u.index), i) << "numbers within a type are unique";
    }
    for (const UnlockSO* decal : props.returnUnlocksSO(D))
        EXPECT_LT(decal->index, static_cast<int>(props.decalsMaterials.size())) << "decal " << decal->index;
    // Both types are offered after the starting items, interleaved.
    EXPECT_EQ(props.unlockAt(2)->type, D);
    EXPECT_EQ(props.unlockAt(3)->type, H);
}

TEST_F(ShippedCatalogue, IsWhatTheContainerReadsWhenCreated) {
    EXPECT_EQ(world->props->firstEmptySlot(), world->tables->returnUnlocksMaxIndex());
    EXPECT_GT(world->props->firstEmptySlot(), 2);
    EXPECT_FALSE(loggedAt(LogLevel::Error, "catalogue"));
}

struct BadCatalogue {
    std::string text;
    std::string problem;  // a part of the reported line
};

class CatalogueLoading : public PlayerWorld, public ::testing::WithParamInterface<BadCatalogue> {};

TEST_P(CatalogueLoading, AFileWithAMistakeIsRefusedWholeAndTheMistakeNamed) {
    PropsContainer& props = *world->props;
    const std::vector<std::string> problems = props.loadCatalogueFromJson(parse(GetParam().text), "catalogue/test");
    ASSERT_FALSE(problems.empty());
    bool named = false;
    for (const auto& p : problems)
        named = named || p.find(GetParam().problem) != std::string::npos;
    EXPECT_TRUE(named) << problems.front();
    EXPECT_EQ(problems.front().rfind("catalogue/test: ", 0), 0u) << problems.front();
    EXPECT_TRUE(loggedAt(LogLevel::Error, GetParam().problem));
    EXPECT_EQ(props.firstEmptySlot(), 0);
    EXPECT_EQ(props.unlocks.size(), 20u);
    EXPECT_TRUE(props.decalsMaterials.empty());
    EXPECT_EQ(player().returnFreeUnlockIndex(), -1);
}

INSTANTIATE_TEST_SUITE_P(
    Mistakes, CatalogueLoading,
    ::testing::Values(
        BadCatalogue{"[1, 2]", "expected an object"}, BadCatalogue{R"({"kind": "data"})", "unlocks: missing"},
        BadCatalogue{replaced(validCatalogue, "\"kind\": \"data\"", "\"kind\": \"template\""),
                     "kind: expected \"data\""},
        BadCatalogue{replaced(validCatalogue, "\"kind\": \"data\",", "\"extra\": 1,"), "extra: unknown field"},
        BadCatalogue{replaced(validCatalogue, "\"Helmet\"", "\"Hat\""), "unlocks[1].type: expected one of"},
        BadCatalogue{replaced(validCatalogue, "\"unlockName\": \"C\"", "\"unlockNam\": \"C\""),
                     "unlocks[2].unlockNam: unknown field"},
        BadCatalogue{replaced(validCatalogue, "\"unlockIncrease\": 25", "\"unlockIncrease\": 2.5"),
                     "unlocks[2].unlockIncrease"},
        BadCatalogue{replaced(validCatalogue, "\"unlockIncrease\": 25", "\"unlockIncrease\": 0"),
                     "unlocks[2].unlockIncrease: expected a positive number"},
        BadCatalogue{replaced(validCatalogue, "\"type\": \"Decal\", \"index\": 1", "\"type\": \"Decal\", \"index\": 2"),
                     "unlocks[2].index: expected 1"},
        BadCatalogue{replaced(validCatalogue, "\"type\": \"Decal\", \"index\": 1", "\"type\": \"Color\", \"index\": 0"),
                     "unlocks[2].type: expected Decal or Helmet"},
        BadCatalogue{
            replaced(validCatalogue, "\"type\": \"Helmet\", \"index\": 0", "\"type\": \"Decal\", \"index\": 1"),
            "positions 0 and 1 must hold decal 0 and helmet 0"},
        BadCatalogue{replaced(validCatalogue, ", {\"mainTexture\": \"decal_1\"}", ""), "decalsMaterials: 1 materials"},
        BadCatalogue{replaced(validCatalogue, "\"iconSprite\": \"helmet_0\"", "\"iconSprite\": \"\""),
                     "unlocks[1].iconSprite: missing"},
        BadCatalogue{replaced(validCatalogue, "\"unlocks\": [", "\"unlocks\": [null, "),
                     "hidden behind the empty slot"}));

TEST_F(CatalogueLoading, AnArrayOfTwentyItemsLeavesNoEmptySlotAndIsRefused) {
    Json file = Json::object();
    Json unlocks = Json::array();
    Json materials = Json::array();
    for (int i = 0; i < 20; ++i) {
        Json item = Json::object();
        item.set("type", i % 2 ? "Helmet" : "Decal");
        item.set("index", i / 2);
        item.set("unlockName", "n");
        item.set("lockedSprite", "lock");
        item.set("iconSprite", "x" + std::to_string(i));
        unlocks.push(item);
        materials.push(Json::object());
    }
    file.set("unlocks", unlocks);
    file.set("decalsMaterials", materials);
    const auto problems = world->props->loadCatalogueFromJson(file, "catalogue/full");
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("no empty slot"), std::string::npos);
}

TEST_F(CatalogueLoading, AValidFileFillsTheSlotsFromTheFrontWithItsFieldsAndDefaults) {
    PropsContainer& props = *world->props;
    EXPECT_TRUE(props.loadCatalogueFromJson(parse(validCatalogue), "catalogue/test").empty());
    EXPECT_EQ(props.unlocks.size(), 20u);
    EXPECT_EQ(props.firstEmptySlot(), 3);
    EXPECT_EQ(props.unlockAt(0)->unlockIncrease, 34);  // the default
    EXPECT_EQ(props.unlockAt(2)->unlockIncrease, 25);
    EXPECT_EQ(props.unlockAt(2)->iconSprite, "decal_1");
    EXPECT_EQ(props.decalsMaterials.at(1).mainTexture, "decal_1");
}

TEST_F(CatalogueLoading, AMissingOrOutsideFileLeavesTheCatalogueEmpty) {
    PropsContainer& props = *world->props;
    for (const std::string path : {"catalogue/none_such", "../catalogue/unlocks", "/etc/passwd"}) {
        EXPECT_FALSE(props.loadCatalogue(path).empty()) << path;
        EXPECT_EQ(props.firstEmptySlot(), 0);
    }
}
