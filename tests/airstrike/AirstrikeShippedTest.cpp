// The airstrike as shipped: the panel and button wired in the main scene, the rockets on both copters, and a strike
// played on the level that introduces it, headless, by tapping the button where it is drawn.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/GameDriver.h"
#include "e2e/RunProcess.h"
#include "game/GameControllerScript.h"
#include "level/AirstrikeButtonScript.h"
#include "level/AirstrikeRocketScript.h"
#include "level/LevelController.h"
#include "platform/content/Resources.h"
#include "platform/content/TemplateLoader.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/scene/Scene.h"
#include "platform/services/LogCapture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "stage/StageController.h"
#include "ui/AirstrikePanel.h"
#include "weapons/CopterScript.h"

namespace rl::test {
namespace {

// The content root comes from a compile-time definition, so the checks run against the source
// tree's own scenes and prefabs, not against a fixture.
std::string shippedContent() {
    return std::string(ROTORLINE_SOURCE_DIR) + "/content";
}

// Climbs from the parent upwards, so a descendant at any depth counts but an object is never under
// itself.
bool isUnder(const GameObject& object, const GameObject& ancestor) {
    for (const Transform* t = object.transform().parent(); t; t = t->parent())
        if (t->gameObject() == &ancestor) return true;
    return false;
}

// The same climb as isUnder, looking for a component instead of one object. A Canvas on the object
// itself does not count, only one above it.
bool underACanvas(const GameObject& o) {
    for (const Transform* t = o.transform().parent(); t; t = t->parent())
        if (t->gameObject()->getComponent<Canvas>()) return true;
    return false;
}

// Returns the first level controller that is active in the hierarchy, passing over any that sit on
// an inactive object. The result is null when there is none, so the caller asserts on it before
// use.
LevelController* playedLevel(GameDriver& game) {
    for (GameObject* o : game.engine().scene().allObjects())
        if (auto* l = o->getComponent<LevelController>(); l && o->activeInHierarchy()) return l;
    return nullptr;
}

}  // namespace

TEST(ShippedAirstrike, TheMainScenesPanelSlidesAsAnElementAndItsButtonStrikesAndHoldsTheGun) {
    Resources resources{shippedContent()};
    Scene scene;
    scene.makeCurrent();
    TemplateLoader loader(resources);
    LoadResult r = loader.instantiate(scene, "scenes/main");
    ASSERT_TRUE(r.ok());
    GameControllerScript* game = r.root->getComponentInChildren<GameControllerScript>(true);
    ASSERT_NE(game, nullptr);

    // Every reference is asserted in one go because the lines below dereference them all. An
    // unwired one then ends the test here instead of crashing it.
    ASSERT_TRUE(game->airstrikePanel->AirstrikeCanvas && game->airstrikePanel->AirstrikeFillImage &&
                game->airstrikePanel->AirstrikeAdIcon && game->airstrikePanel->AirstrikeStrikeIcon &&
                game->airstrikePanel->AirstrikeStrikeBWIcon && game->airstrikePanel->AirstrikeHintImage &&
                game->airstrikePanel->airstrikeCounter && game->airstrikePanel->adNotReadyLabel);
    GameObject* panel = game->airstrikePanel->AirstrikeCanvas.get();
    // Laid out inside a canvas, so moving its rectangle moves what is drawn.
    EXPECT_TRUE(panel->getComponent<RectTransform>());
    EXPECT_TRUE(underACanvas(*panel));
    for (GameObject* part :
         {game->airstrikePanel->AirstrikeFillImage->gameObject(), game->airstrikePanel->AirstrikeAdIcon.get(),
          game->airstrikePanel->AirstrikeStrikeIcon.get(), game->airstrikePanel->AirstrikeStrikeBWIcon.get(),
          game->airstrikePanel->AirstrikeHintImage.get(), game->airstrikePanel->airstrikeCounter->gameObject(),
          game->airstrikePanel->adNotReadyLabel->gameObject()})
        EXPECT_TRUE(isUnder(*part, *panel)) << part->name();

    // A button is added once per matching call, not once per button. Two buttons wired to
    // onAirStrike and one button wired to it twice would therefore both break the count of one
    // below.
    std::vector<Button*> strikeButtons;
    for (GameObject* o : scene.allObjects())
        if (auto* b = o->getComponent<Button>())
            for (const auto& call : b->onClick.persistentCalls)
                if (call.method == "onAirStrike") {
                    EXPECT_EQ(call.target.get(), game);
                    strikeButtons.push_back(b);
                }
    ASSERT_EQ(strikeButtons.size(), 1u);
    GameObject* button = strikeButtons[0]->gameObject();
    EXPECT_TRUE(isUnder(*button, *panel));
    auto* hold = button->getComponent<AirstrikeButtonScript>();
    ASSERT_NE(hold, nullptr);
    // The hold script keeps its own reference to the controller, separate from the click's target
    // checked above, so each of the two could be wired wrongly without the other.
    EXPECT_EQ(hold->gameController.get(), game);
}

TEST(ShippedAirstrike, BothCoptersCarryTheRocketsTheyFireMountedOnThemselves) {
    LogCapture quiet;  // a copter alone has no holder for its projectiles, which it reports
    Resources resources{shippedContent()};
    for (const char* path : {"prefabs/copter_gunship", "prefabs/copter_transport"}) {
        SCOPED_TRACE(path);
        // Each prefab gets a scene, a loader and a current-scene switch of its own, so nothing
        // from the first copter is there when the second is examined.
        Scene scene;
        scene.makeCurrent();
        TemplateLoader loader(resources);
        LoadResult r = loader.instantiate(scene, path);
        ASSERT_TRUE(r.ok());
        auto* copter = r.root->getComponent<CopterScript>();
        ASSERT_NE(copter, nullptr);
        ASSERT_GE(copter->airstrikeRocketsCount, 1);
        // The list may be longer than the count but never shorter, since the loop below indexes it
        // up to the count. With a count of at least 1, that loop cannot pass by checking nothing.
        ASSERT_GE(static_cast<int>(copter->airstrikeRockets.size()), copter->airstrikeRocketsCount);
        for (int i = 0; i < copter->airstrikeRocketsCount; ++i) {
            SCOPED_TRACE(i);
            AirstrikeRocketScript* rocket = copter->airstrikeRockets[static_cast<size_t>(i)].get();
            ASSERT_NE(rocket, nullptr);
            EXPECT_TRUE(isUnder(*rocket->gameObject(), *r.root));
            ASSERT_TRUE(rocket->rocketObject && rocket->rocketFirePS);
            EXPECT_TRUE(isUnder(*rocket->rocketObject, *rocket->gameObject()));
            // The body spins about its own axis in flight, so it sits unrotated on the rocket.
            EXPECT_EQ(rocket->rocketObject->transform().localEulerAngles(), Vector3::zero());
            // The fire effect has to be idle on a freshly loaded copter, before any launch.
            EXPECT_FALSE(rocket->rocketFirePS->isPlaying());
        }
    }
}

TEST(ShippedAirstrike, OnTheLevelThatIntroducesItATapOnTheButtonFiresTheSalvoAndPlayGoesOn) {
    GameSessionOptions options;
    // A directory of its own keeps the saved progress of other runs from deciding which level
    // loads.
    options.dataDir = freshDir("airstrike-level");
    options.ads = "never";
    {
        // The store is filled and flushed in its own scope before the driver is created on the
        // same directory, so the game finds this progress when it starts.
        PlayerPrefs store;  // a player who finished the tutorial and four levels
        ASSERT_TRUE(store.open(options.dataDir));
        store.setInt("tutorialState", 1);
        store.setInt("act", 0);
        // Levels count from zero: 0 to 3 are finished, and 4 is the fifth level, the one to be
        // played.
        store.setInt("level", 4);
        ASSERT_TRUE(store.flush());
    }
    GameDriver game(options);
    ASSERT_TRUE(game.start());
    GameControllerScript& gc = game.controller();
    ASSERT_TRUE(game.runUntil([&] { return gc.gameState == GameState::LevelActive; }, 2));
    LevelController* level = playedLevel(game);
    ASSERT_NE(level, nullptr);
    ASSERT_TRUE(level->isAirstrikeLevel);
    // The save written above holds no airstrikeUnlocked, so the 1 must come from loading this
    // level. It has to be in the stored preferences already, not just in the controller's field.
    EXPECT_EQ(gc.airstrikeUnlocked, 1);
    EXPECT_EQ(PlayerPrefs::instance().getInt("airstrikeUnlocked", 0), 1);

    Button* start = nullptr;
    // The predicate stores the button as it polls, so start is already set when the wait succeeds.
    ASSERT_TRUE(game.runUntil([&] { return (start = game.buttonCalling("onStartButton")) != nullptr; }, 3));
    ASSERT_TRUE(game.tap(*start));
    ASSERT_TRUE(game.runUntil([&] { return gc.gameState == GameState::LevelStarted; }, 10));
    StageController* stage = nullptr;
    // The stage is read again at each poll because there may be none yet; the && keeps a null one
    // from being dereferenced. On success the pointer stays set for the checks after the strike.
    ASSERT_TRUE(game.runUntil(
        [&] { return (stage = level->currentStageController.get()) && stage->stageState == StageState::Active; }, 15));
    // Nothing in the save granted any strikes, so both come from playing this level. The last
    // checks expect one of them to be used up.
    ASSERT_EQ(gc.airstrikesAvailable, 2);
    game.frames(4 * 60);  // the panel slides in
    Button* strike = game.buttonCalling("onAirStrike");
    ASSERT_NE(strike, nullptr);
    ASSERT_TRUE(game.tap(*strike));
    EXPECT_EQ(stage->stageState, StageState::Airstrike);

    CopterScript* copter = level->currentCopterScript.get();
    ASSERT_NE(copter, nullptr);
    // One rocket body that is still switched on makes the predicate false, so the wait ends only
    // when the bodies of the whole salvo are off in the same frame.
    ASSERT_TRUE(game.runUntil(
        [&] {
            for (int i = 0; i < copter->airstrikeRocketsCount; ++i)
                if (copter->airstrikeRockets[static_cast<size_t>(i)]->rocketObject->activeSelf()) return false;
            return true;
        },
        12))
        << "the salvo did not land";
    // Landing is not the end of the strike. Play resumes only once the level stops reporting it as
    // running, so the state and the remaining count are read after this wait.
    ASSERT_TRUE(game.runUntil([&] { return !level->isAirstrikeRunning(); }, 10));
    EXPECT_EQ(stage->stageState, StageState::Active);
    EXPECT_EQ(gc.airstrikesAvailable, 1);
    // Soldiers and buildings are added together because the salvo needs to hit something, while
    // what it hits is left open.
    EXPECT_GT(stage->redMansKilled() + stage->buildingsKilled(), 0);
    EXPECT_EQ(game.eventsNamed("applyAirStrike").size(), 1u);  // the design service writes at once
    EXPECT_FALSE(gc.isAistrikeButtonPressed);
    game.stop();
}

}  // namespace rl::test
