#include "player/PlayerMC.h"

#include <algorithm>
#include <cassert>
#include <climits>
#include <optional>
#include <string>

#include "game/ActControllerScript.h"
#include "game/GameControllerScript.h"
#include "platform/content/EnumNames.h"
#include "platform/core/Log.h"
#include "platform/graphics/ParticleSystem.h"
#include "platform/json/JsonRecord.h"
#include "platform/prefs/PlayerPrefs.h"
#include "player/Nomenklatura.h"
#include "player/PropsContainer.h"
#include "services/StatisticManager.h"

namespace rl {

namespace {

constexpr int unlockedMarker = 200;
constexpr int levelledUpMarker = 300;
constexpr int progressFull = 100;
constexpr int firstUnlockablePosition = 2;  // positions 0 and 1 are owned from the start
constexpr int maxCharacteristicLevel = 8;

std::string weaponLevelsKey(int slot) {
    return "weapon" + std::to_string(slot) + "Levels";
}

template <class T>
bool validIndex(const std::vector<T>& v, int i) {
    return i >= 0 && i < static_cast<int>(v.size());
}

// Reads one JSON key of the store into `out`. A text that does not parse, has the wrong kinds or lacks a field
// leaves `out` alone and is logged with its key: the caller's default stands and the game goes on.
template <class Record>
bool readJsonKey(PlayerPrefs& prefs, const char* key, Record& out) {
    const std::string text = prefs.getString(key);
    std::string error;
    JsonRecordNotes notes;
    Record parsed;
    if (!fromJsonText(text, parsed, &error, &notes)) {
        Log::warning(std::string("PlayerMC: stored \"") + key + "\" is damaged (" + error + "); using the default");
        return false;
    }
    if (!notes.missingFields.empty()) {
        Log::warning(std::string("PlayerMC: stored \"") + key + "\" lacks field '" + notes.missingFields.front() +
                     "'; using the default");
        return false;
    }
    out = std::move(parsed);
    return true;
}

// A stored array shorter than the record needs is filled up from the fresh record, so every slot, copter and
// catalogue position can be asked about; longer arrays are kept as found.
template <class E>
void padArray(std::vector<E>& found, const std::vector<E>& fresh, const char* key) {
    if (found.size() >= fresh.size()) return;
    Log::warning(std::string("PlayerMC: stored \"") + key + "\" holds " + std::to_string(found.size()) +
                 " entries, expected " + std::to_string(fresh.size()) + "; the missing ones take their defaults");
    for (size_t i = found.size(); i < fresh.size(); ++i)
        found.push_back(fresh[i]);
}

// An integer key within [lo, hi]. A text where a number belongs, or a number outside the range, takes
// `repairTo` (the nearest end of the range unless given) with one warning naming the key.
int readStoredInt(PlayerPrefs& prefs, const char* key, int defaultValue, int lo, int hi,
                  std::optional<int> repairTo = std::nullopt) {
    if (!prefs.hasKey(key)) return defaultValue;
    // A key holding a text reads as each default given, so two different defaults tell it apart.
    const int value = prefs.getInt(key, INT_MIN);
    if (value == INT_MIN && prefs.getInt(key, INT_MAX) == INT_MAX) {
        Log::warning(std::string("PlayerMC: stored \"") + key + "\" is not a number; using " +
                     std::to_string(defaultValue));
        return defaultValue;
    }
    if (value >= lo && value <= hi) return value;
    const int fixed = repairTo.value_or(value < lo ? lo : hi);
    const std::string range =
        hi == INT_MAX ? "is negative" : "is outside " + std::to_string(lo) + ".." + std::to_string(hi);
    Log::warning(std::string("PlayerMC: stored \"") + key + "\" " + std::to_string(value) + " " + range + "; using " +
                 std::to_string(fixed));
    return fixed;
}

// Unlock entries and progress are never negative; one warning for the key however many entries were.
template <class E, class Get>
void repairNegatives(std::vector<E>& entries, const char* key, Get get) {
    int repaired = 0;
    for (E& e : entries)
        if (int& v = get(e); v < 0) {
            v = 0;
            ++repaired;
        }
    if (repaired > 0)
        Log::warning(std::string("PlayerMC: stored \"") + key + "\" has " + std::to_string(repaired) +
                     " negative entries; using 0 for them");
}

}  // namespace

RL_REGISTER_COMPONENT(PlayerMC)

void PlayerMC::describe(TypeBuilder<PlayerMC>& t) {
    t.field("gameController", &PlayerMC::gameController).field("weaponLevels", &PlayerMC::weaponLevels);
}

void PlayerMC::awake() {
    AccessibilityOptions::setCurrent(&accessibility);
}

void PlayerMC::onDestroy() {
    if (&AccessibilityOptions::current() != &accessibility) return;
    AccessibilityOptions::setCurrent(nullptr);
    AccessibilityOptions{}.applyToDisplay();
}

// --- loading and saving ----------------------------------------------------------------------------------------------

void PlayerMC::loadPrefs() {
    PlayerPrefs& prefs = PlayerPrefs::instance();
    GameControllerScript* controller = gameController.get();
    if (!controller)
        Log::error(name() + ": PlayerMC.gameController is empty; the campaign position and counters are not loaded");

    // Each key is checked against what it can mean; a repaired key says so once and the rest of the record stays.
    constexpr int any = INT_MAX;
    money = readStoredInt(prefs, "money", 50, 0, any);
    currentCopterIndex = readStoredInt(prefs, "currentCopter", 0, 0, copterCount - 1);
    if (controller) {
        controller->currentActIndex = readStoredInt(prefs, "act", 0, INT_MIN, any);
        controller->currentLevelIndex = readStoredInt(prefs, "level", 0, INT_MIN, any);
        controller->tutorialState = readStoredInt(prefs, "tutorialState", 0, 0, 1);
    }
    isSoundEnabled = readStoredInt(prefs, "sound", 1, 0, 1, 1);
    isVibroEnabled = readStoredInt(prefs, "vibro", 1, 0, 1, 1);
    overalLevelsCount = readStoredInt(prefs, "overalLevelsCount", 0, 0, any);
    currentWeaponIndex = readStoredInt(prefs, "currentWeaponIndex", 0, 0, weaponSlots - 1, 0);
    if (controller) {
        controller->airstrikeUnlocked = readStoredInt(prefs, "airstrikeUnlocked", 0, 0, 1);
        controller->startGameCounts = readStoredInt(prefs, "startGameCounts", 0, 0, any);
        controller->adsViewed = readStoredInt(prefs, "adsViewed", 0, 0, any);
        controller->ret1EventWasSend = readStoredInt(prefs, "ret1EventWasSend", 0, 0, 1) != 0;
    }
    nextBonusLevelIndex = readStoredInt(prefs, "nextBonusLevelIndex", 0, 0, any);
    nextBonusLevelCounter = readStoredInt(prefs, "nextBonusLevelCounter", 6, 0, any);
    shopFingerCount = readStoredInt(prefs, "shopFingerCount", 0, 0, any);
    shopUpgradeFingerCount = readStoredInt(prefs, "shopUpgradeFingerCount", 0, 0, any);
    currencyGainCount = readStoredInt(prefs, "currencyGainCount", 0, 0, any);
    currentDecalsIndex = readStoredInt(prefs, "currentDecalsIndex", 0, 0, any);
    currentHelmetIndex = readStoredInt(prefs, "currentHelmetIndex", 0, 0, any);
    if (controller) {
        repairCampaignPosition(*controller);
        repairCosmeticChoice(*controller, UnlockType::Decal, "currentDecalsIndex", currentDecalsIndex);
        repairCosmeticChoice(*controller, UnlockType::Helmet, "currentHelmetIndex", currentHelmetIndex);
    }

    if (weaponLevels.size() < static_cast<size_t>(weaponSlots)) weaponLevels.resize(weaponSlots);
    for (int slot = 0; slot < weaponSlots; ++slot) {
        const std::string key = weaponLevelsKey(slot);
        if (!prefs.hasKey(key)) continue;  // the scene's record for the slot stays
        WeaponLevels levels;
        if (!readJsonKey(prefs, key.c_str(), levels)) continue;
        auto inRange = [](int level) { return level >= 0 && level <= maxCharacteristicLevel; };
        if (!inRange(levels.speedLevel) || !inRange(levels.damageLevel)) {
            Log::warning("PlayerMC: stored \"" + key + "\" has a level outside 0..8; the slot keeps its levels");
            continue;
        }
        if (!inRange(levels.accuracityLevel)) {
            Log::warning("PlayerMC: stored \"" + key + "\" has accuracityLevel " +
                         std::to_string(levels.accuracityLevel) + " outside 0..8; using 0");
            levels.accuracityLevel = 0;
        }
        weaponLevels[static_cast<size_t>(slot)] = levels;
    }

    weaponsUnlock = WeaposUnlock{};
    if (prefs.hasKey("weaponsUnlock") && readJsonKey(prefs, "weaponsUnlock", weaponsUnlock))
        padArray(weaponsUnlock.weaponsUnlockArray, WeaposUnlock{}.weaponsUnlockArray, "weaponsUnlock");
    repairNegatives(weaponsUnlock.weaponsUnlockArray, "weaponsUnlock", [](int& e) -> int& { return e; });

    coptersUnlock = CoptersUnlock{};
    if (prefs.hasKey("coptersUnlock") && readJsonKey(prefs, "coptersUnlock", coptersUnlock))
        padArray(coptersUnlock.coptersUnlockArray, CoptersUnlock{}.coptersUnlockArray, "coptersUnlock");
    repairNegatives(coptersUnlock.coptersUnlockArray, "coptersUnlock", [](int& e) -> int& { return e; });

    unlocksProgres = UnlocksProgres{};
    if (prefs.hasKey("unlocksProgres") && readJsonKey(prefs, "unlocksProgres", unlocksProgres))
        padArray(unlocksProgres.unlocksProgressArray, UnlocksProgres::freshArray(), "unlocksProgres");
    repairNegatives(unlocksProgres.unlocksProgressArray, "unlocksProgres",
                    [](UnlockProgres& e) -> int& { return e.progress; });

    isWeapon1Unlocked = prefs.getInt("isWeapon1Unlocked", 0);
    if (isWeapon1Unlocked == 1) weaponsUnlock.weaponsUnlockArray[1] = unlockedMarker;

    accessibility.load(prefs);
    accessibility.applyToDisplay();
}

// The stored act and level must name a shipped level. An act past the last one becomes the act the game plays
// for it (the index modulo the number of acts), so the stored value stops growing; a level past its act's end
// (an act shortened by an update) goes to that act's last level, never back into an earlier act; a negative
// index goes to 0.
void PlayerMC::repairCampaignPosition(GameControllerScript& controller) const {
    std::vector<int> levels;  // level count of each act
    for (const Ref<GameObject>& object : controller.acts) {
        const ActControllerScript* act = object ? object->getComponent<ActControllerScript>() : nullptr;
        levels.push_back(act ? act->levelCount() : 0);
    }
    if (levels.empty()) return;  // nothing to check against; the controller names the missing acts
    int& act = controller.currentActIndex;
    const int fixedAct = act < 0 ? 0 : act % static_cast<int>(levels.size());
    if (fixedAct != act) {
        Log::warning("PlayerMC: stored \"act\" " + std::to_string(act) + " is not an act (0.." +
                     std::to_string(levels.size() - 1) + "); using " + std::to_string(fixedAct));
        act = fixedAct;
    }
    int& level = controller.currentLevelIndex;
    const int count = levels[static_cast<size_t>(act)];
    if (count <= 0) return;
    const int fixedLevel = std::clamp(level, 0, count - 1);
    if (fixedLevel != level) {
        Log::warning("PlayerMC: stored \"level\" " + std::to_string(level) + " is not a level of act " +
                     std::to_string(act) + " (0.." + std::to_string(count - 1) + "); using " +
                     std::to_string(fixedLevel));
        level = fixedLevel;
    }
}

// The applied decal or helmet must be an item of the catalogue; otherwise the starting one (index 0).
void PlayerMC::repairCosmeticChoice(const GameControllerScript& controller, UnlockType type, const char* key,
                                    int& index) const {
    const PropsContainer* props = controller.propsContainer.get();
    if (!props || props->returnUnlocksSO(type).empty() || index == 0) return;
    if (props->returnIndexForTypeAndIndex(type, index) >= 0) return;
    Log::warning(std::string("PlayerMC: stored \"") + key + "\" " + std::to_string(index) + " is no " + enumName(type) +
                 " of the catalogue; using 0");
    index = 0;
}

void PlayerMC::savePrefs() {
    PlayerPrefs& prefs = PlayerPrefs::instance();
    const GameControllerScript* controller = gameController.get();
    // Without the controller its keys are left as stored rather than overwritten with nothing.
    if (!controller)
        Log::error(name() + ": PlayerMC.gameController is empty; the campaign position and counters are not saved");

    prefs.setInt("money", money);
    prefs.setInt("currentCopter", currentCopterIndex);
    if (controller) {
        const GameControllerScript::CampaignPosition position = controller->campaignPositionToSave();
        prefs.setInt("act", position.act);
        prefs.setInt("level", position.level);
        prefs.setInt("tutorialState", controller->tutorialState);
    }
    prefs.setInt("sound", isSoundEnabled);
    prefs.setInt("vibro", isVibroEnabled);
    prefs.setInt("overalLevelsCount", overalLevelsCount);
    prefs.setInt("currentWeaponIndex", currentWeaponIndex);
    if (controller) {
        prefs.setInt("airstrikeUnlocked", controller->airstrikeUnlocked);
        prefs.setInt("startGameCounts", controller->startGameCounts);
        prefs.setInt("adsViewed", controller->adsViewed);
        prefs.setInt("ret1EventWasSend", controller->ret1EventWasSend ? 1 : 0);
    }
    for (int slot = 0; slot < weaponSlots; ++slot) {
        const WeaponLevels levels =
            validIndex(weaponLevels, slot) ? weaponLevels[static_cast<size_t>(slot)] : WeaponLevels{};
        prefs.setString(weaponLevelsKey(slot), toJsonText(levels));
    }
    prefs.setString("weaponsUnlock", toJsonText(weaponsUnlock));
    prefs.setString("coptersUnlock", toJsonText(coptersUnlock));
    prefs.setString("unlocksProgres", toJsonText(unlocksProgres));
    prefs.setInt("nextBonusLevelIndex", nextBonusLevelIndex);
    prefs.setInt("nextBonusLevelCounter", nextBonusLevelCounter);
    prefs.setInt("shopFingerCount", shopFingerCount);
    prefs.setInt("shopUpgradeFingerCount", shopUpgradeFingerCount);
    prefs.setInt("currencyGainCount", currencyGainCount);
    prefs.setInt("currentDecalsIndex", currentDecalsIndex);
    prefs.setInt("currentHelmetIndex", currentHelmetIndex);
    accessibility.save(prefs);
    prefs.flush();
}

// --- weapons ---------------------------------------------------------------------------------------------------------

WeaponType PlayerMC::returnWeaponTypeForIndex(int index) {
    switch (index) {
        case 0:
            return WeaponType::Gatling;
        case 1:
            return WeaponType::Cannon22;
        case 2:
            return WeaponType::Cannon;
        case 3:
            return WeaponType::Laser;
        default:
            return WeaponType::None;
    }
}

int PlayerMC::returnWeaponCurrentUnlockValue(int index) const {
    const auto& entries = weaponsUnlock.weaponsUnlockArray;
    assert(validIndex(entries, index));
    return validIndex(entries, index) ? entries[static_cast<size_t>(index)] : 0;
}

bool PlayerMC::isWeaponOpened(int index) const {
    const int entry = returnWeaponCurrentUnlockValue(index);
    return entry == 100 || entry == unlockedMarker || entry == levelledUpMarker;
}

int PlayerMC::returnWeaponLevel(int index) const {
    const int entry = returnWeaponCurrentUnlockValue(index);
    if (entry == levelledUpMarker) return 1;
    if (entry > unlockedMarker) return -1;
    return 0;
}

void PlayerMC::unlockWeapon(int index) {
    auto& entries = weaponsUnlock.weaponsUnlockArray;
    assert(validIndex(entries, index));
    if (validIndex(entries, index)) entries[static_cast<size_t>(index)] = unlockedMarker;
}

void PlayerMC::levelUpWeapon(int index, int newLevel) {
    auto& entries = weaponsUnlock.weaponsUnlockArray;
    assert(validIndex(entries, index));
    if (newLevel == 1 && validIndex(entries, index)) entries[static_cast<size_t>(index)] = levelledUpMarker;
}

bool PlayerMC::isCurrentLevelMaxValues(int index) const {
    assert(validIndex(weaponLevels, index));
    if (!validIndex(weaponLevels, index)) return false;
    const WeaponLevels& levels = weaponLevels[static_cast<size_t>(index)];
    return levels.damageLevel == 4 && levels.speedLevel == 4;
}

bool PlayerMC::haveCurrentWeaponAvailableUnlock() const {
    if (!validIndex(weaponLevels, currentWeaponIndex)) return false;
    const WeaponLevels& levels = weaponLevels[static_cast<size_t>(currentWeaponIndex)];
    if (levels.damageLevel != maxCharacteristicLevel && money >= Nomenklatura::upgradePriceForLevel(levels.damageLevel))
        return true;
    return levels.speedLevel != maxCharacteristicLevel &&
           money >= Nomenklatura::upgradePriceForLevel(levels.speedLevel);
}

void PlayerMC::updateSpeed(int index) {
    updateCharacteristic(index, true);
}

void PlayerMC::updateDamage(int index) {
    updateCharacteristic(index, false);
}

void PlayerMC::updateCharacteristic(int index, bool speed) {
    assert(validIndex(weaponLevels, index));
    if (!validIndex(weaponLevels, index)) return;
    GameControllerScript* controller = gameController.get();
    if (shopUpgradeFingerCount <= 1) shopUpgradeFingerCount = 2;
    if (const PropsContainer* props = controller ? controller->propsContainer.get() : nullptr)
        if (ParticleSystem* fx = props->weaponUpgradeFX.get()) fx->play();
    WeaponLevels& levels = weaponLevels[static_cast<size_t>(index)];
    int& level = speed ? levels.speedLevel : levels.damageLevel;
    const int price = Nomenklatura::upgradePriceForLevel(level);
    const int oldMoney = money;
    money -= price;
    if (StatisticManager* stats = gameController ? gameController->statisticManager.get() : nullptr)
        stats->sendCurrensySpendEvent(speed ? "speed_update" : "damage_update",
                                      "weapon_" + std::to_string(index) + "_level_" + std::to_string(level), price, 1);
    level += 1;
    savePrefs();
    // The hand goes, the weapon powers up, the counter runs down and the screen is redrawn.
    if (controller) controller->showUpgradeBought(index, oldMoney);
}

// --- copters ---------------------------------------------------------------------------------------------------------

bool PlayerMC::isCopterOpened(int index) const {
    const auto& entries = coptersUnlock.coptersUnlockArray;
    assert(validIndex(entries, index));
    return validIndex(entries, index) && entries[static_cast<size_t>(index)] == unlockedMarker;
}

bool PlayerMC::isMoreCoptersUnlocked() const {
    const auto& entries = coptersUnlock.coptersUnlockArray;
    return std::any_of(entries.begin() + std::min<std::ptrdiff_t>(1, static_cast<std::ptrdiff_t>(entries.size())),
                       entries.end(), [](int e) { return e == unlockedMarker; });
}

// --- cosmetics -------------------------------------------------------------------------------------------------------

int PlayerMC::unlocksEnd() const {
    const GameControllerScript* controller = gameController.get();
    if (!controller) return 0;
    int end = 0;
    if (const Nomenklatura* tables = controller->nomenklatura.get())
        end = tables->returnUnlocksMaxIndex();
    else if (const PropsContainer* props = controller->propsContainer.get())
        end = props->firstEmptySlot();
    // Never past the saved progress values.
    return std::min(end, static_cast<int>(unlocksProgres.unlocksProgressArray.size()));
}

int PlayerMC::returnFreeUnlockIndex() const {
    const auto& progress = unlocksProgres.unlocksProgressArray;
    for (int i = firstUnlockablePosition; i < unlocksEnd(); ++i)
        if (progress[static_cast<size_t>(i)].progress < progressFull) return i;
    return -1;
}

int PlayerMC::returnFreeUnlockIndexForType(UnlockType type) const {
    const PropsContainer* props = gameController ? gameController->propsContainer.get() : nullptr;
    if (!props) return -1;
    const auto& progress = unlocksProgres.unlocksProgressArray;
    for (int i = firstUnlockablePosition; i < unlocksEnd(); ++i) {
        const UnlockSO* item = props->unlockAt(i);
        if (item && item->type == type && progress[static_cast<size_t>(i)].progress < progressFull) return i;
    }
    return -1;
}

std::vector<int> PlayerMC::returnFreeUnlockIndexsForType(UnlockType type) const {
    std::vector<int> indices;
    const PropsContainer* props = gameController ? gameController->propsContainer.get() : nullptr;
    if (!props) return indices;
    const auto& progress = unlocksProgres.unlocksProgressArray;
    for (int i = firstUnlockablePosition; i < unlocksEnd(); ++i) {
        const UnlockSO* item = props->unlockAt(i);
        if (item && item->type == type && progress[static_cast<size_t>(i)].progress <= progressFull - 1)
            indices.push_back(item->index);
    }
    return indices;
}

void PlayerMC::increaseUnlockValue(int index) {
    auto& progress = unlocksProgres.unlocksProgressArray;
    const PropsContainer* props = gameController ? gameController->propsContainer.get() : nullptr;
    const UnlockSO* item = props ? props->unlockAt(index) : nullptr;
    if (!item || !validIndex(progress, index)) {
        Log::error(name() + ": PlayerMC: increaseUnlockValue: no catalogue item at position " + std::to_string(index));
        return;
    }
    int& value = progress[static_cast<size_t>(index)].progress;
    // Progress only grows: an item that is full or owned stays as it is.
    if (value < progressFull) value = std::min(value + item->unlockIncrease, progressFull);
    savePrefs();
}

int PlayerMC::returnProgressForUnlock(int index) const {
    const auto& progress = unlocksProgres.unlocksProgressArray;
    assert(validIndex(progress, index));
    return validIndex(progress, index) ? progress[static_cast<size_t>(index)].progress : 0;
}

bool PlayerMC::isShopAvailable() const {
    return returnProgressForUnlock(firstUnlockablePosition) >= progressFull;
}

}  // namespace rl
