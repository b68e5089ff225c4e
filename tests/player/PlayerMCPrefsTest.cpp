#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/json/Json.h"
#include "player/PlayerWorld.h"

using namespace rl;
using namespace rl::test;

namespace {

const std::vector<std::string> savedKeys = {"money",
                                            "currentCopter",
                                            "act",
                                            "level",
                                            "tutorialState",
                                            "sound",
                                            "vibro",
                                            "overalLevelsCount",
                                            "currentWeaponIndex",
                                            "airstrikeUnlocked",
                                            "startGameCounts",
                                            "adsViewed",
                                            "ret1EventWasSend",
                                            "weapon0Levels",
                                            "weapon1Levels",
                                            "weapon2Levels",
                                            "weapon3Levels",
                                            "weaponsUnlock",
                                            "coptersUnlock",
                                            "unlocksProgres",
                                            "nextBonusLevelIndex",
                                            "nextBonusLevelCounter",
                                            "shopFingerCount",
                                            "shopUpgradeFingerCount",
                                            "currencyGainCount",
                                            "currentDecalsIndex",
                                            "currentHelmetIndex"};

std::vector<int> progressValues(const PlayerMC& p) {
    std::vector<int> v;
    for (const auto& e : p.unlocksProgres.unlocksProgressArray)
        v.push_back(e.progress);
    return v;
}

std::vector<int> freshProgress() {
    std::vector<int> v(20, 0);
    v[0] = v[1] = 200;
    return v;
}

std::string progressText(const std::vector<int>& values) {
    std::string s = "{\"unlocksProgressArray\":[";
    for (size_t i = 0; i < values.size(); ++i)
        s += (i ? "," : "") + std::string("{\"progress\":") + std::to_string(values[i]) + "}";
    return s + "]}";
}

}  // namespace

using PlayerRecordFreshStore = PlayerWorld;

TEST_F(PlayerRecordFreshStore, LoadsTheStartingRecordAndKeepsTheScenesWeaponLevels) {
    controller().currentActIndex = 9;  // replaced by the store's default
    controller().ret1EventWasSend = true;
    player().weaponLevels[2] = {3, 1, 0};
    player().loadPrefs();

    EXPECT_EQ(player().money, 50);
    EXPECT_EQ(player().isSoundEnabled, 1);
    EXPECT_EQ(player().isVibroEnabled, 1);
    EXPECT_EQ(player().nextBonusLevelCounter, 6);
    for (int v : {player().overalLevelsCount, player().currentWeaponIndex, player().currentCopterIndex,
                  player().currentDecalsIndex, player().currentHelmetIndex, player().nextBonusLevelIndex,
                  player().shopFingerCount, player().shopUpgradeFingerCount, player().currencyGainCount,
                  player().isWeapon1Unlocked})
        EXPECT_EQ(v, 0);
    EXPECT_EQ(controller().currentActIndex, 0);
    EXPECT_EQ(controller().currentLevelIndex, 0);
    EXPECT_EQ(controller().tutorialState, 0);
    EXPECT_EQ(controller().airstrikeUnlocked, 0);
    EXPECT_EQ(controller().startGameCounts, 0);
    EXPECT_EQ(controller().adsViewed, 0);
    EXPECT_FALSE(controller().ret1EventWasSend);

    EXPECT_EQ(player().weaponsUnlock.weaponsUnlockArray, (std::vector<int>{200, 0, 0, 0}));
    EXPECT_EQ(player().coptersUnlock.coptersUnlockArray, (std::vector<int>{200, 200}));
    EXPECT_EQ(progressValues(player()), freshProgress());
    EXPECT_EQ(player().weaponLevels[2], (WeaponLevels{3, 1, 0}));

    EXPECT_TRUE(player().isWeaponOpened(0));
    EXPECT_EQ(player().returnWeaponLevel(0), 0);
    EXPECT_FALSE(player().isWeaponOpened(1));
    EXPECT_TRUE(player().isCopterOpened(0));
    EXPECT_TRUE(player().isCopterOpened(1));
    EXPECT_FALSE(player().isShopAvailable());
    EXPECT_TRUE(logged.empty()) << logged.front().second;
}

using PlayerRecordRoundTrip = PlayerWorld;

TEST_F(PlayerRecordRoundTrip, EveryKeySurvivesASaveAndTheNextRun) {
    PlayerMC& p = player();
    p.loadPrefs();
    p.money = 1234;
    p.currentCopterIndex = 1;
    controller().currentActIndex = 3;
    controller().currentLevelIndex = 7;
    controller().tutorialState = 1;
    p.isSoundEnabled = 0;
    p.isVibroEnabled = 0;
    p.overalLevelsCount = 42;
    p.currentWeaponIndex = 3;
    controller().airstrikeUnlocked = 1;
    controller().startGameCounts = 17;
    controller().adsViewed = 11;
    controller().ret1EventWasSend = true;
    p.weaponLevels = {{1, 2, 0}, {3, 4, 0}, {5, 6, 7}, {8, 8, 1}};
    p.weaponsUnlock.weaponsUnlockArray = {200, 300, 35, 200};
    p.coptersUnlock.coptersUnlockArray = {200, 0};
    std::vector<int> progress(20);
    for (int i = 0; i < 20; ++i)
        progress[static_cast<size_t>(i)] = (i * 37) % 201;
    for (int i = 0; i < 20; ++i)
        world->setProgress(i, progress[static_cast<size_t>(i)]);
    p.nextBonusLevelIndex = 4;
    p.nextBonusLevelCounter = 23;
    p.shopFingerCount = 2;
    p.shopUpgradeFingerCount = 1;
    p.currencyGainCount = 31;
    p.currentDecalsIndex = 5;
    p.currentHelmetIndex = 6;
    p.savePrefs();
    EXPECT_FALSE(prefs->hasPendingChanges());

    restartStore();
    world = std::make_unique<PlayerScene>();
    PlayerMC& q = player();
    q.loadPrefs();
    EXPECT_EQ(q.money, 1234);
    EXPECT_EQ(q.currentCopterIndex, 1);
    EXPECT_EQ(controller().currentActIndex, 3);
    EXPECT_EQ(controller().currentLevelIndex, 7);
    EXPECT_EQ(controller().tutorialState, 1);
    EXPECT_EQ(q.isSoundEnabled, 0);
    EXPECT_EQ(q.isVibroEnabled, 0);
    EXPECT_EQ(q.overalLevelsCount, 42);
    EXPECT_EQ(q.currentWeaponIndex, 3);
    EXPECT_EQ(controller().airstrikeUnlocked, 1);
    EXPECT_EQ(controller().startGameCounts, 17);
    EXPECT_EQ(controller().adsViewed, 11);
    EXPECT_TRUE(controller().ret1EventWasSend);
    EXPECT_EQ(q.weaponLevels, (std::vector<WeaponLevels>{{1, 2, 0}, {3, 4, 0}, {5, 6, 7}, {8, 8, 1}}));
    EXPECT_EQ(q.weaponsUnlock.weaponsUnlockArray, (std::vector<int>{200, 300, 35, 200}));
    EXPECT_EQ(q.coptersUnlock.coptersUnlockArray, (std::vector<int>{200, 0}));
    EXPECT_EQ(progressValues(q), progress);
    EXPECT_EQ(q.nextBonusLevelIndex, 4);
    EXPECT_EQ(q.nextBonusLevelCounter, 23);
    EXPECT_EQ(q.shopFingerCount, 2);
    EXPECT_EQ(q.shopUpgradeFingerCount, 1);
    EXPECT_EQ(q.currencyGainCount, 31);
    EXPECT_EQ(q.currentDecalsIndex, 5);
    EXPECT_EQ(q.currentHelmetIndex, 6);
}

TEST_F(PlayerRecordRoundTrip, SaveWritesEverySavedKeyAndNeitherReadOnlyKey) {
    player().loadPrefs();
    player().savePrefs();
    restartStore();
    std::vector<std::string> keys;
    for (const auto& [key, value] : prefs->allAsText())
        keys.push_back(key);
    std::vector<std::string> expected = savedKeys;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(keys, expected);  // no "isWeapon1Unlocked", no "DateInitialized"
}

TEST_F(PlayerRecordRoundTrip, ReadOnlyKeysAreLeftAsStored) {
    prefs->setInt("isWeapon1Unlocked", 1);
    prefs->setString("DateInitialized", "not touched");
    player().loadPrefs();
    player().weaponsUnlock.weaponsUnlockArray[1] = 35;
    player().isWeapon1Unlocked = 0;
    player().savePrefs();
    restartStore();
    EXPECT_EQ(prefs->getInt("isWeapon1Unlocked"), 1);
    EXPECT_EQ(prefs->getString("DateInitialized"), "not touched");
}

using PlayerRecordJsonTexts = PlayerWorld;

TEST_F(PlayerRecordJsonTexts, SavedTextsHaveExactlyTheRecordShapes) {
    player().loadPrefs();
    player().weaponLevels[1] = {3, 5, 2};
    player().savePrefs();
    EXPECT_EQ(prefs->getString("weaponsUnlock"), R"({"weaponsUnlockArray":[200,0,0,0]})");
    EXPECT_EQ(prefs->getString("coptersUnlock"), R"({"coptersUnlockArray":[200,200]})");
    EXPECT_EQ(prefs->getString("unlocksProgres"), progressText(freshProgress()));
    EXPECT_EQ(prefs->getString("weapon0Levels"), R"({"speedLevel":0,"damageLevel":0,"accuracityLevel":0})");
    EXPECT_EQ(prefs->getString("weapon1Levels"), R"({"speedLevel":3,"damageLevel":5,"accuracityLevel":2})");
    EXPECT_EQ(prefs->getInt("ret1EventWasSend", -1), 0);
}

TEST_F(PlayerRecordJsonTexts, TextsInAnyKeyOrderAndWithExtraKeysAreRead) {
    prefs->setString("weapon3Levels", R"({"accuracityLevel":1,"damageLevel":7,"speedLevel":2,"note":"x"})");
    prefs->setString("coptersUnlock", R"({"coptersUnlockArray":[200,35],"old":true})");
    player().loadPrefs();
    EXPECT_EQ(player().weaponLevels[3], (WeaponLevels{2, 7, 1}));
    EXPECT_EQ(player().coptersUnlock.coptersUnlockArray, (std::vector<int>{200, 35}));
}

// Stored arrays of other lengths: shorter ones are filled up from the starting record so every slot can be asked
// about; longer ones are kept and written back as found.
struct ArrayCase {
    std::string key;
    std::string stored;
    std::string savedBack;
    bool warns;
};

class PlayerRecordStoredArrays : public PlayerWorld, public ::testing::WithParamInterface<ArrayCase> {};

TEST_P(PlayerRecordStoredArrays, ShortArraysArePaddedWithTheDefaultsAndLongOnesKept) {
    const ArrayCase& c = GetParam();
    prefs->setString(c.key, c.stored);
    player().loadPrefs();
    EXPECT_EQ(loggedAt(LogLevel::Warning, "\"" + c.key + "\""), c.warns);
    // Every query of the record's fixed slots answers without reaching past the arrays.
    for (int slot = 0; slot < 4; ++slot)
        (void)player().returnWeaponLevel(slot);
    (void)player().isMoreCoptersUnlocked();
    (void)player().isShopAvailable();
    player().savePrefs();
    EXPECT_EQ(prefs->getString(c.key), c.savedBack);
}

INSTANTIATE_TEST_SUITE_P(
    Lengths, PlayerRecordStoredArrays,
    ::testing::Values(
        ArrayCase{"weaponsUnlock", R"({"weaponsUnlockArray":[200,35]})", R"({"weaponsUnlockArray":[200,35,0,0]})",
                  true},
        ArrayCase{"weaponsUnlock", R"({"weaponsUnlockArray":[]})", R"({"weaponsUnlockArray":[200,0,0,0]})", true},
        ArrayCase{"weaponsUnlock", R"({"weaponsUnlockArray":[200,200,0,0,300,7]})",
                  R"({"weaponsUnlockArray":[200,200,0,0,300,7]})", false},
        ArrayCase{"coptersUnlock", R"({"coptersUnlockArray":[0]})", R"({"coptersUnlockArray":[0,200]})", true},
        ArrayCase{"coptersUnlock", R"({"coptersUnlockArray":[200,0,200]})", R"({"coptersUnlockArray":[200,0,200]})",
                  false},
        ArrayCase{"unlocksProgres", R"({"unlocksProgressArray":[{"progress":200},{"progress":0},{"progress":100}]})",
                  progressText({200, 0, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}), true},
        ArrayCase{"unlocksProgres", progressText(std::vector<int>(22, 200)), progressText(std::vector<int>(22, 200)),
                  false}));

// A damaged or hand-edited store: the key takes its default, the key is named in the log, the rest loads.
struct DamagedCase {
    std::string key;
    std::string stored;
};

class PlayerRecordDamagedStore : public PlayerWorld, public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(PlayerRecordDamagedStore, ADamagedTextTakesItsDefaultIsLoggedAndTheRestLoads) {
    const DamagedCase& c = GetParam();
    prefs->setInt("money", 777);
    prefs->setString("weapon2Levels", R"({"speedLevel":4,"damageLevel":3,"accuracityLevel":0})");
    if (c.key != "weaponsUnlock") prefs->setString("weaponsUnlock", R"({"weaponsUnlockArray":[200,35,200,0]})");
    if (c.key != "unlocksProgres") prefs->setString("unlocksProgres", progressText(std::vector<int>(20, 200)));
    prefs->setString(c.key, c.stored);
    player().weaponLevels[0] = {1, 1, 0};  // the scene's record for slot 0

    player().loadPrefs();

    EXPECT_TRUE(loggedAt(LogLevel::Warning, "\"" + c.key + "\"")) << c.key;
    EXPECT_EQ(player().money, 777);
    const WeaponLevels expectedLevels = c.key == "weapon0Levels" ? WeaponLevels{1, 1, 0} : WeaponLevels{4, 3, 0};
    EXPECT_EQ(player().weaponLevels[c.key == "weapon0Levels" ? 0 : 2], expectedLevels);
    const std::vector<int> expectedWeapons =
        c.key == "weaponsUnlock" ? std::vector<int>{200, 0, 0, 0} : std::vector<int>{200, 35, 200, 0};
    EXPECT_EQ(player().weaponsUnlock.weaponsUnlockArray, expectedWeapons);
    EXPECT_EQ(player().coptersUnlock.coptersUnlockArray, (std::vector<int>{200, 200}));
    EXPECT_EQ(progressValues(player()), c.key == "unlocksProgres" ? freshProgress() : std::vector<int>(20, 200));

    // The next save repairs the key.
    player().savePrefs();
    world = std::make_unique<PlayerScene>();
    logged.clear();
    player().loadPrefs();
    EXPECT_FALSE(loggedAt(LogLevel::Warning, "\"" + c.key + "\""));
}

INSTANTIATE_TEST_SUITE_P(
    Texts, PlayerRecordDamagedStore,
    ::testing::Values(DamagedCase{"weaponsUnlock", "{\"weaponsUnlockArray\":[200,0"},           // cut short
                      DamagedCase{"weaponsUnlock", "[200,0,0,0]"},                              // not a record
                      DamagedCase{"weaponsUnlock", R"({"weaponsUnlockArray":"200,0,0,0"})"},    // wrong kind
                      DamagedCase{"weaponsUnlock", R"({"weaponsUnlockArray":[200,1.5,0,0]})"},  // not an integer
                      DamagedCase{"weaponsUnlock", R"({"weaponsUnlockArray":[200,99999999999,0,0]})"},
                      DamagedCase{"weaponsUnlock", "{}"},  // field missing
                      DamagedCase{"weaponsUnlock", ""}, DamagedCase{"coptersUnlock", R"({"coptersUnlockArray":null})"},
                      DamagedCase{"unlocksProgres", R"({"unlocksProgressArray":[{"progress":200},7]})"},
                      DamagedCase{"unlocksProgres", R"({"unlocksProgressArray":[{"progres":200}]})"},
                      DamagedCase{"weapon0Levels", R"({"speedLevel":2})"},
                      DamagedCase{"weapon0Levels", R"({"speedLevel":42,"damageLevel":0,"accuracityLevel":0})"},
                      DamagedCase{"weapon0Levels", R"({"speedLevel":-1,"damageLevel":0,"accuracityLevel":0})"},
                      DamagedCase{"weapon0Levels", "\xff\xfe garbage"}));

TEST_F(PlayerRecordDamagedStore, AnIntegerUnderATextKeyCountsAsDamaged) {
    prefs->setInt("unlocksProgres", 5);
    player().loadPrefs();
    EXPECT_EQ(progressValues(player()), freshProgress());
    EXPECT_TRUE(loggedAt(LogLevel::Warning, "\"unlocksProgres\""));
}

TEST_F(PlayerRecordDamagedStore, StoredSlotAndCopterNumbersOutsideTheirRangeFallBackToTheFirst) {
    prefs->setInt("currentWeaponIndex", 7);
    prefs->setInt("currentCopter", -1);
    player().loadPrefs();
    EXPECT_EQ(player().currentWeaponIndex, 0);
    EXPECT_EQ(player().currentCopterIndex, 0);
    EXPECT_TRUE(loggedAt(LogLevel::Warning, "\"currentWeaponIndex\""));
    EXPECT_TRUE(loggedAt(LogLevel::Warning, "\"currentCopter\""));
    EXPECT_FALSE(player().haveCurrentWeaponAvailableUnlock());  // asks slot 0 at money 50
}

struct Weapon1Case {
    int stored;
    int entryAfterLoad;
};

class PlayerRecordIsWeapon1Unlocked : public PlayerWorld, public ::testing::WithParamInterface<Weapon1Case> {};

TEST_P(PlayerRecordIsWeapon1Unlocked, OnlyTheValueOneUnlocksWeaponSlotOne) {
    prefs->setString("weaponsUnlock", R"({"weaponsUnlockArray":[200,35,0,0]})");
    prefs->setInt("isWeapon1Unlocked", GetParam().stored);
    player().loadPrefs();
    EXPECT_EQ(player().isWeapon1Unlocked, GetParam().stored);
    EXPECT_EQ(player().returnWeaponCurrentUnlockValue(1), GetParam().entryAfterLoad);
    EXPECT_EQ(player().returnWeaponCurrentUnlockValue(2), 0);
}

INSTANTIATE_TEST_SUITE_P(Values, PlayerRecordIsWeapon1Unlocked,
                         ::testing::Values(Weapon1Case{1, 200}, Weapon1Case{0, 35}, Weapon1Case{2, 35},
                                           Weapon1Case{-1, 35}));

TEST_F(PlayerRecordIsWeapon1Unlocked, ItAlsoOpensASlotWhoseStoredTextWasDamaged) {
    prefs->setString("weaponsUnlock", "{");
    prefs->setInt("isWeapon1Unlocked", 1);
    player().loadPrefs();
    EXPECT_EQ(player().weaponsUnlock.weaponsUnlockArray, (std::vector<int>{200, 200, 0, 0}));
}

using PlayerRecordWithoutController = PlayerWorld;

TEST_F(PlayerRecordWithoutController, TheControllersKeysAreNeitherReadNorOverwritten) {
    prefs->setInt("act", 3);
    prefs->setInt("adsViewed", 9);
    prefs->setInt("money", 80);
    player().gameController.reset();
    player().loadPrefs();
    player().money = 90;
    player().savePrefs();
    EXPECT_TRUE(loggedAt(LogLevel::Error, "gameController"));
    restartStore();
    EXPECT_EQ(prefs->getInt("act"), 3);
    EXPECT_EQ(prefs->getInt("adsViewed"), 9);
    EXPECT_EQ(prefs->getInt("money"), 90);
    EXPECT_EQ(controller().currentActIndex, 0);
}
