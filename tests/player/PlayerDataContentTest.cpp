#include <gtest/gtest.h>

#include <string>

#include "platform/content/TemplateLoader.h"
#include "platform/json/Json.h"
#include "player/PlayerWorld.h"
#include "player/WeaponDescriptionModel.h"

using namespace rl;
using namespace rl::test;

namespace {

// The part of a main scene that holds the player data, as a level designer writes it.
const char* sceneText = R"({
  "name": "Main",
  "components": [{"type": "GameControllerScript", "propsContainer": "@Data", "nomenklatura": "@Data",
                  "playerMC": "@Data", "gameState": "Loading", "currentRewardedAdContext": "None",
                  "weaponDescriptions": ["@Cards/Gatling", "@Cards/Laser"]}],
  "children": [
    {"name": "Data", "components": [
      {"type": "PlayerMC", "gameController": "@", "weaponLevels": [{"speedLevel": 1}, {}, {}, {"damageLevel": 2}]},
      {"type": "Nomenklatura", "gameController": "@", "weaponsCount": 4},
      {"type": "PropsContainer", "gameController": "@", "damageValueAnimationController": "prefabs/damage_value"}]},
    {"name": "Cards", "children": [
      {"name": "Gatling", "components": [{"type": "WeaponDescriptionModel", "weaponType": "Gatling"}]},
      {"name": "Laser", "components": [{"type": "WeaponDescriptionModel", "weaponType": "Laser",
                                        "unlockPrice": 1500}]}]}]})";

}  // namespace

using PlayerDataContent = PlayerWorld;

TEST_F(PlayerDataContent, AMainSceneWiresTheRecordTheTablesAndTheCatalogue) {
    std::string error;
    auto json = Json::parse(sceneText, &error);
    ASSERT_TRUE(json) << error;
    TemplateLoader loader;
    LoadResult result = loader.instantiateFromJson(world->scene, *json, "scenes/test_main");
    ASSERT_TRUE(result.ok()) << (result.messages().empty() ? "" : result.messages().front());

    auto* controller = result.root->getComponent<GameControllerScript>();
    ASSERT_NE(controller, nullptr);
    ASSERT_TRUE(controller->playerMC);
    ASSERT_TRUE(controller->nomenklatura);
    ASSERT_TRUE(controller->propsContainer);
    EXPECT_EQ(controller->playerMC->gameController.get(), controller);
    EXPECT_EQ(controller->playerMC->weaponLevels.at(0), (WeaponLevels{1, 0, 0}));
    EXPECT_EQ(controller->playerMC->weaponLevels.at(3), (WeaponLevels{0, 2, 0}));
    ASSERT_EQ(controller->weaponDescriptions.size(), 2u);
    EXPECT_EQ(controller->weaponDescriptions[0]->unlockPrice, 888);
    EXPECT_EQ(controller->weaponDescriptions[1]->unlockPrice, 1500);

    // The catalogue was read when the container was created, so the record's searches work at once.
    EXPECT_EQ(controller->nomenklatura->returnUnlocksMaxIndex(), controller->propsContainer->firstEmptySlot());
    controller->playerMC->loadPrefs();
    EXPECT_EQ(controller->playerMC->returnFreeUnlockIndex(), 2);
}

TEST_F(PlayerDataContent, AMisspelledEnumValueIsReportedWithTheField) {
    std::string text = sceneText;
    text.replace(text.find("\"weaponType\": \"Laser\""), 21, "\"weaponType\": \"Lazer\"");
    auto json = Json::parse(text);
    ASSERT_TRUE(json);
    TemplateLoader loader;
    LoadResult result = loader.instantiateFromJson(world->scene, *json, "scenes/test_main");
    ASSERT_FALSE(result.ok());
    EXPECT_NE(result.messages().front().find("WeaponDescriptionModel.weaponType"), std::string::npos)
        << result.messages().front();
}
