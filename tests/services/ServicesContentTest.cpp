#include <gtest/gtest.h>

#include <string>

#include "game/GameControllerScript.h"
#include "platform/content/TemplateLoader.h"
#include "platform/core/Engine.h"
#include "platform/json/Json.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "services/AdvManager.h"
#include "services/StatisticManager.h"
#include "ui/BaseCanvasController.h"

namespace rl::test {
namespace {

// The collaborators as the main scene wires them.
constexpr const char* mainSceneSlice = R"({"name": "Main", "children": [
    {"name": "GameController", "components": [
        {"type": "GameControllerScript", "statisticManager": "@GameController:StatisticManager",
         "advManager": "@Ads:AdvManager"},
        {"type": "StatisticManager", "gameController": "@GameController:GameControllerScript"}]},
    {"name": "Ads", "components": [{"type": "AdvManager", "gameController": "@GameController:GameControllerScript"}]},
    {"name": "Menu", "components": [
        {"type": "Canvas"},
        {"type": "BaseCanvasController", "gameControllerScript": "@GameController:GameControllerScript",
         "startButton": "@Menu/Start:Button", "moneyBlock": "@Menu/Complete/Money",
         "continueButton": "@Menu/Complete/Continue:Button", "continueButtonText": "@Menu/Complete/Continue/Label:Text",
         "changeWeaponCanvas": "@Menu/ChangeWeapon", "unlockPanelController": "@Menu/UnlockPanel",
         "shopCanvasController": "@Menu/Shop"}],
     "children": [
        {"name": "Start", "components": [{"type": "RectTransform"}, {"type": "Button"}]},
        {"name": "Complete", "children": [
            {"name": "Money"},
            {"name": "Continue", "components": [{"type": "RectTransform"}, {"type": "Button"}], "children": [
                {"name": "Label", "components": [{"type": "RectTransform"}, {"type": "Text", "text": "CONTINUE"}]}]}]},
        {"name": "ChangeWeapon"}, {"name": "UnlockPanel"}, {"name": "Shop"}]}]})";

GameObject* child(GameObject* root, const char* path) {
    Transform* t = root->transform().find(path);
    return t ? t->gameObject() : nullptr;
}

}  // namespace

TEST(ServicesContent, TheMainSceneWiresTheAdManagerTheSenderAndTheMenuCanvasByFieldName) {
    Engine engine;
    std::optional<Json> json = Json::parse(mainSceneSlice);
    ASSERT_TRUE(json);
    TemplateLoader loader;
    LoadResult result = loader.instantiateFromJson(engine.scene(), *json, "tests/main");
    ASSERT_TRUE(result.ok()) << testing::PrintToString(result.messages());

    auto* controller = child(result.root, "GameController")->getComponent<GameControllerScript>();
    auto* stats = child(result.root, "GameController")->getComponent<StatisticManager>();
    auto* ads = child(result.root, "Ads")->getComponent<AdvManager>();
    auto* menu = child(result.root, "Menu")->getComponent<BaseCanvasController>();
    ASSERT_TRUE(controller && stats && ads && menu);
    EXPECT_EQ(stats->gameController.get(), controller);
    EXPECT_EQ(ads->gameController.get(), controller);
    EXPECT_EQ(controller->advManager.get(), ads);
    EXPECT_EQ(menu->gameControllerScript.get(), controller);
    EXPECT_EQ(menu->startButton.get(), child(result.root, "Menu/Start")->getComponent<Button>());
    EXPECT_EQ(menu->moneyBlock.get(), child(result.root, "Menu/Complete/Money"));
    EXPECT_EQ(menu->continueButton.get(), child(result.root, "Menu/Complete/Continue")->getComponent<Button>());
    ASSERT_TRUE(menu->continueButtonText);
    EXPECT_EQ(menu->continueButtonText->text, "CONTINUE");
    EXPECT_EQ(menu->changeWeaponCanvas.get(), child(result.root, "Menu/ChangeWeapon"));
    EXPECT_EQ(menu->unlockPanelController.get(), child(result.root, "Menu/UnlockPanel"));
    EXPECT_EQ(menu->shopCanvasController.get(), child(result.root, "Menu/Shop"));
}

TEST(ServicesContent, AdUnitIdsCannotBeAuthoredInContentAndAWrongReferenceIsReportedWithItsPlace) {
    Engine engine;
    TemplateLoader loader;
    const std::optional<Json> secret = Json::parse(R"({"name": "Ads", "components": [
        {"type": "AdvManager", "adUnitAndroidRewardedId": "0123456789abcdef"}]})");
    ASSERT_TRUE(secret);
    const LoadResult refused = loader.instantiateFromJson(engine.scene(), *secret, "tests/ads");
    EXPECT_FALSE(refused.ok());
    EXPECT_EQ(refused.messages(),
              std::vector<std::string>{"tests/ads: Ads: AdvManager.adUnitAndroidRewardedId: unknown field"});

    const std::optional<Json> wrong = Json::parse(R"({"name": "Menu", "components": [
        {"type": "BaseCanvasController", "startButton": "@Label:Button"}],
        "children": [{"name": "Label", "components": [{"type": "Text"}]}]})");
    ASSERT_TRUE(wrong);
    const LoadResult bad = loader.instantiateFromJson(engine.scene(), *wrong, "tests/menu");
    EXPECT_FALSE(bad.ok());
    ASSERT_EQ(bad.messages().size(), 1u);
    EXPECT_NE(bad.messages()[0].find("BaseCanvasController.startButton"), std::string::npos) << bad.messages()[0];
}

}  // namespace rl::test
