// The accessibility options live in the player record: checked on the way in like every stored value, and never
// written while they keep their defaults, so a player who leaves them alone keeps the record as it always was.
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "game/GameFlowWorld.h"
#include "platform/ui/DisplayComfort.h"
#include "player/AccessibilityOptions.h"

using namespace rl;
using namespace rl::test::gameflow;

namespace {

const char* const optionKeys[] = {"colorBlindSides", "screenShake", "reducedFlashes",
                                  "autoFire",        "textScale",   "hitMarks"};

class AccessibilityRecord : public GameFlowWorld {
protected:
    int warningsNaming(const std::string& key) const {
        int n = 0;
        for (const auto& [level, line] : logged)
            n += level == LogLevel::Warning && line.find("stored \"" + key + "\"") != std::string::npos;
        return n;
    }
    bool stored(const std::string& key) {
        PlayerPrefs fresh;
        EXPECT_TRUE(fresh.open(dataDir.string()));
        return fresh.hasKey(key);
    }
};

}  // namespace

TEST_F(AccessibilityRecord, StoredOptionsLoadIntoTheRecordAndBecomeTheCurrentOnes) {
    storeBeforeBoot({{"tutorialState", 1},
                     {"colorBlindSides", 1},
                     {"screenShake", 0},
                     {"reducedFlashes", 1},
                     {"autoFire", 1},
                     {"textScale", 125},
                     {"hitMarks", 0}});
    logged.clear();
    boot();
    const AccessibilityOptions& o = player->accessibility;
    EXPECT_EQ(o, (AccessibilityOptions{1, 0, 1, 1, 125, 0}));
    EXPECT_EQ(&AccessibilityOptions::current(), &o);
    EXPECT_TRUE(DisplayComfort::reducedFlashes);
    EXPECT_FLOAT_EQ(DisplayComfort::textScale, 1.25f);
    for (const char* key : optionKeys)
        EXPECT_EQ(warningsNaming(key), 0) << key;
    shutdown();
    // Without a record the game draws as authored again.
    EXPECT_EQ(AccessibilityOptions::current(), AccessibilityOptions{});
    EXPECT_FALSE(DisplayComfort::reducedFlashes);
    EXPECT_FLOAT_EQ(DisplayComfort::textScale, 1);
}

TEST_F(AccessibilityRecord, AValueNoOptionCanHoldTakesItsDefaultWithOneWarningAndTheRestStay) {
    struct Case {
        const char* key;
        int stored;
        std::function<int()> read;
        int expected;
    };
    const std::vector<Case> cases = {
        {"colorBlindSides", 2, [this] { return player->accessibility.colorBlindSides; }, 0},
        {"screenShake", -1, [this] { return player->accessibility.screenShake; }, 1},
        {"reducedFlashes", 9, [this] { return player->accessibility.reducedFlashes; }, 0},
        {"autoFire", INT_MIN, [this] { return player->accessibility.autoFire; }, 0},
        {"textScale", 130, [this] { return player->accessibility.textScale; }, 100},
        {"textScale", 0, [this] { return player->accessibility.textScale; }, 100},
        {"hitMarks", 3, [this] { return player->accessibility.hitMarks; }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.stored));
        const bool otherIsTextScale = std::string(c.key) != "textScale";
        storeBeforeBoot({{"tutorialState", 1},
                         {"money", 777},
                         {otherIsTextScale ? "textScale" : "autoFire", otherIsTextScale ? 150 : 1},
                         {c.key, c.stored}});
        logged.clear();
        boot();
        EXPECT_EQ(c.read(), c.expected);
        EXPECT_EQ(warningsNaming(c.key), 1);
        EXPECT_EQ(player->money, 777);
        if (otherIsTextScale) {
            EXPECT_EQ(player->accessibility.textScale, 150);
        } else {
            EXPECT_EQ(player->accessibility.autoFire, 1);
        }
        shutdown();
        std::filesystem::remove_all(dataDir);
    }
}

TEST_F(AccessibilityRecord, TextWhereAnOptionBelongsTakesTheDefaultWithAWarning) {
    storeBeforeBoot({{"tutorialState", 1}});
    storeTextBeforeBoot("textScale", "huge");
    logged.clear();
    boot();
    EXPECT_EQ(player->accessibility.textScale, 100);
    EXPECT_EQ(warningsNaming("textScale"), 1);
}

TEST_F(AccessibilityRecord, SavesWriteAnOptionOnlyOnceItLeftItsDefault) {
    boot();
    player->savePrefs();
    for (const char* key : optionKeys)
        EXPECT_FALSE(stored(key)) << key << " written while at its default";

    player->accessibility.textScale = 150;
    player->savePrefs();
    EXPECT_EQ(storedInt("textScale"), 150);
    EXPECT_FALSE(stored("autoFire"));
    // Back at the default the key stays and follows the record, so the store never keeps the old choice.
    player->accessibility.textScale = 100;
    player->savePrefs();
    EXPECT_EQ(storedInt("textScale"), 100);
}
