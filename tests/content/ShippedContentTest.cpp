// The shipped content as the game builds it: the main scene with every collaborator and screen wired, and every
// level the acts list loading into a playable layout.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "game/ActControllerScript.h"
#include "game/GameControllerScript.h"
#include "level/Atmosphere.h"
#include "level/CarrierScript.h"
#include "level/LevelController.h"
#include "platform/camera/Camera.h"
#include "platform/content/Resources.h"
#include "platform/content/TemplateLoader.h"
#include "platform/content/TypeInfo.h"
#include "platform/graphics/Animator.h"
#include "platform/graphics/Light.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Scene.h"
#include "platform/spline/Spline.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiEventSystem.h"
#include "player/Nomenklatura.h"
#include "player/PlayerMC.h"
#include "player/PropsContainer.h"
#include "player/WeaponDescriptionModel.h"
#include "services/AdvManager.h"
#include "services/StatisticManager.h"
#include "stage/StageActor.h"
#include "stage/StageController.h"
#include "ui/BaseCanvasController.h"
#include "ui/BlueManKillLabelScript.h"
#include "ui/ChangeWeaponCanvasController.h"
#include "ui/DamageValueAnimationController.h"
#include "ui/FingerCanvasController.h"
#include "ui/LinearProgressCanvas.h"
#include "ui/MainMenuCanvasController.h"
#include "ui/ProgressPanelScript.h"
#include "ui/ProgressPinScript.h"
#include "ui/SettingsScreen.h"
#include "ui/StageProgressUIScript.h"
#include "ui/TransitionScreen.h"
#include "ui/TutorialCanvasScript.h"
#include "ui/WeaponUnlockPanel.h"

namespace rl::test {
namespace {

// The path starts at the source directory fixed at build time, so the tests find the content
// whatever directory they are run from.
std::string shippedContent() {
    return std::string(ROTORLINE_SOURCE_DIR) + "/content";
}

// One message per line, to be printed after a failed load; an empty list gives an empty string.
std::string joined(const std::vector<std::string>& lines) {
    std::string s;
    for (const auto& l : lines)
        s += l + "\n";
    return s;
}

// The walk starts at the parent, so an object is not under itself; any depth below the ancestor
// counts.
bool isUnder(const GameObject& object, const GameObject& ancestor) {
    for (const Transform* t = object.transform().parent(); t; t = t->parent())
        if (t->gameObject() == &ancestor) return true;
    return false;
}

// The path is relative to root and names each step, as in "Gunner/Helmets". A path that leads
// nowhere gives null, which lets a test report the missing object instead of crashing on it.
GameObject* child(GameObject& root, std::string_view path) {
    Transform* t = root.transform().find(path);
    return t ? t->gameObject() : nullptr;
}

// Every object of a tree, inactive ones included.
void collect(GameObject& o, std::vector<GameObject*>& out) {
    // Parents come before their children, and hidden menus are listed with the rest, so checks
    // over the whole tree cover screens the player has not opened yet.
    out.push_back(&o);
    for (size_t i = 0; i < o.transform().childCount(); ++i)
        collect(*o.transform().getChild(i).gameObject(), out);
}

// The main scene as the game builds it before its first frame (creation hooks run, no frame ticked).
class MainScene : public ::testing::Test {
protected:
    Resources resources{shippedContent()};
    Scene scene;
    // Both pointers refer to objects that live in the scene above; they are set by SetUp and are
    // good for as long as that scene exists.
    GameObject* root = nullptr;
    GameControllerScript* game = nullptr;

    void SetUp() override {
        // The scene has to be current before the template is built, because creation hooks run
        // during the build and some of them search the current scene.
        scene.makeCurrent();
        TemplateLoader loader(resources);
        LoadResult r = loader.instantiate(scene, "scenes/main");
        ASSERT_TRUE(r.ok()) << joined(r.messages());
        root = r.root;
        GameObject* controller = child(*root, "GameController");
        ASSERT_NE(controller, nullptr);
        game = controller->getComponent<GameControllerScript>();
        ASSERT_NE(game, nullptr);
    }

    // Lists the tutorial's levels first and then those of each act in order. Empty act references
    // and objects without an act controller add nothing. Repeated paths are kept, which is what
    // allows a test to find a level that is listed twice. Bonus levels are not included.
    std::vector<std::string> actLevelPaths() const {
        std::vector<std::string> paths;
        if (ActControllerScript* tutorial = game->tutorialAct->getComponent<ActControllerScript>())
            paths = tutorial->levelPaths;
        for (const Ref<GameObject>& act : game->acts)
            if (ActControllerScript* a = act ? act->getComponent<ActControllerScript>() : nullptr)
                paths.insert(paths.end(), a->levelPaths.begin(), a->levelPaths.end());
        return paths;
    }
};

TEST_F(MainScene, TheControllerAndItsCollaboratorsReachEachOther) {
    // Fatal, because every line below follows one of these references.
    ASSERT_TRUE(game->playerMC && game->nomenklatura && game->propsContainer && game->statisticManager &&
                game->advManager && game->baseCanvasController && game->mainMenuCanvas && game->fingerCanvas);
    // The link has to hold in both directions: the controller knows the collaborator, and the
    // collaborator points back at this same controller and not at another instance.
    EXPECT_EQ(game->playerMC->gameController.get(), game);
    EXPECT_EQ(game->nomenklatura->gameController.get(), game);
    EXPECT_EQ(game->propsContainer->gameController.get(), game);
    EXPECT_EQ(game->statisticManager->gameController.get(), game);
    EXPECT_EQ(game->advManager->gameController.get(), game);
    EXPECT_EQ(game->baseCanvasController->gameControllerScript.get(), game);
    EXPECT_EQ(game->mainMenuCanvas->gameController.get(), game);
    EXPECT_EQ(game->fingerCanvas->gameControllerScript.get(), game);
    EXPECT_TRUE(game->fingerCanvas->fingerImage);

    // The catalogue named by the container was read when the scene was built.
    EXPECT_GT(game->nomenklatura->returnUnlocksMaxIndex(), 2);

    // One weapon card per weapon slot, in slot order, each pointing at that weapon's mount on the first copter.
    const std::vector<WeaponType> slots{WeaponType::Gatling, WeaponType::Cannon22, WeaponType::Cannon,
                                        WeaponType::Laser};
    // Both sizes are fatal checks because the loop indexes the cards by slot and takes the first
    // copter.
    ASSERT_EQ(game->weaponDescriptions.size(), slots.size());
    ASSERT_EQ(game->copters.size(), 2u);
    for (size_t i = 0; i < slots.size(); ++i) {
        SCOPED_TRACE("weapon slot " + std::to_string(i));
        WeaponDescriptionModel* card = game->weaponDescriptions[i].get();
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->weaponType, slots[i]);
        ASSERT_TRUE(card->posInCopter);
        EXPECT_TRUE(isUnder(*card->posInCopter, *game->copters[0]));
    }
}

TEST_F(MainScene, EveryScreenElementAndMarkerTheControllerUsesIsWired) {
    // Every reference field the controller registers is scene content, except those the game fills in while it
    // runs (the current act, the copter in use) and the debug switch's test level.
    const std::set<std::string> filledWhileRunning{"currentActController", "copterObject", "testLevel"};
    // Walking the registered fields instead of a written list means that a reference added to the
    // controller later is checked too. Such a field must be wired in the scene or be named in the
    // exceptions above.
    for (const FieldInfo& field : GameControllerScript::staticType().ownFields()) {
        // The kind of field is recognised by the end of its type name, so this test depends on how
        // reference types are named.
        const bool isReference = field.typeName.ends_with(" reference");
        if (!isReference || filledWhileRunning.count(field.name)) continue;
        bool set = false;
        // remap is used here only to look: the callback notes that the field handed over an object
        // and gives the same object back, so the reference stays as it was. A field for which the
        // callback does not run is reported as not wired.
        field.remap(*game, [&set](Object* o) {
            set = true;
            return o;
        });
        EXPECT_TRUE(set) << "GameControllerScript." << field.name;
    }

    // What the controller looks up on the objects it is given.
    EXPECT_NE(game->LinearProgressUI->getComponent<LinearProgressCanvas>(), nullptr);
    EXPECT_NE(game->TutorialCanvas->getComponent<TutorialCanvasScript>(), nullptr);
    EXPECT_NE(game->levelProgressMenu->getComponent<ProgressPanelScript>(), nullptr);
    LinearProgressCanvas* strip = game->LinearProgressUI->getComponent<LinearProgressCanvas>();
    // Fatal, because the pins and act images are read through this pointer.
    ASSERT_NE(strip, nullptr);
    // The strip needs exactly as many pins as its own constant says, and one image per act.
    EXPECT_EQ(strip->pins.size(), static_cast<size_t>(LinearProgressCanvas::pinCount));
    for (const auto& pin : strip->pins)
        EXPECT_TRUE(pin);
    EXPECT_EQ(strip->actImages.size(), static_cast<size_t>(GameControllerScript::actCount));

    // The screens the start-up does not switch start hidden, so only the menus show over the level.
    for (const Ref<GameObject>& hidden :
         {game->missionFailedCanvas, game->settings->menuCanvas, game->TutorialCanvas, game->levelProgressMenu,
          game->focalPointObject, Ref<GameObject>(game->transition->TransitionCanvas->gameObject()),
          Ref<GameObject>(game->transition->TransitionCanvasBlackFocal->gameObject()),
          game->weaponUnlock->UnlockWeaponPanel, game->baseCanvasController->unlockPanelController})
        EXPECT_FALSE(hidden->activeSelf()) << hidden->name();
    // Both debug switches must be off in shipped content; the second is why the test level may
    // stay empty in the field check above.
    EXPECT_FALSE(game->showEditorCanvas);
    EXPECT_FALSE(game->useTestLevel);
}

TEST_F(MainScene, TheRigCarriesBothCoptersTheInLevelCameraAndTheCopterMarkers) {
    GameObject& rig = *game->mainGO;
    GameObject& inLevel = *game->mainCamera->gameObject();
    // The in-level camera must be a direct child of the rig, while the markers and copters below
    // may sit at any depth.
    EXPECT_EQ(inLevel.transform().parent(), &rig.transform());
    EXPECT_EQ(inLevel.tag(), "MainCamera");
    // The start camera stands outside the rig, so moving the rig does not carry it along. Of the
    // two cameras just the in-level one may have the main camera tag.
    EXPECT_FALSE(isUnder(*game->startCamera->gameObject(), rig));
    EXPECT_NE(game->startCamera->gameObject()->tag(), "MainCamera");
    // Markers read relative to where the copter is when they are used.
    for (const Ref<GameObject>& m :
         {game->backViewCameraPos, game->copterDestroyCameraPosition, game->copterDeathEndPosition})
        EXPECT_TRUE(isUnder(*m, rig)) << m->name();

    // The copters stand at the rig's origin (the game puts them there); each has spinning rotors, a gunner with one
    // helmet per catalogue helmet, one weapon per weapon slot and a decal surface.
    int helmets = 0;
    // The expected number comes from the loaded catalogue, so adding a helmet there makes this
    // test ask for a matching model on both copters. Empty entries are skipped.
    for (const auto& item : game->propsContainer->unlocks)
        if (item && item->type == UnlockType::Helmet) ++helmets;
    for (const Ref<GameObject>& copter : game->copters) {
        SCOPED_TRACE(copter->name());
        EXPECT_TRUE(isUnder(*copter, rig));
        // Turning animator states are counted, not animators, so one animator with two turning
        // states is enough to reach the required two.
        int rotors = 0;
        for (Animator* a : copter->getComponentsInChildren<Animator>(true))
            for (const AnimatorState& s : a->states)
                if (s.angularVelocity != Vector3::zero()) ++rotors;
        EXPECT_GE(rotors, 2);
        GameObject* helmetsObject = child(*copter, "Gunner/Helmets");
        ASSERT_NE(helmetsObject, nullptr);
        // The counts must be equal: a helmet model without a catalogue entry fails just like an
        // entry without a model.
        EXPECT_EQ(static_cast<int>(helmetsObject->transform().childCount()), helmets);
        for (const char* weapon : {"Weapons/Gatling", "Weapons/Cannon22", "Weapons/Cannon", "Weapons/Laser"})
            EXPECT_NE(child(*copter, weapon), nullptr) << weapon;
        EXPECT_NE(child(*copter, "Model/Fuselage"), nullptr);
    }

    // This looks the object up by name alone, without a root, so a renamed light would not be
    // found.
    GameObject* light = GameObject::find("Directional Light");
    ASSERT_NE(light, nullptr);
    EXPECT_NE(light->getComponent<Light>(), nullptr);
    EXPECT_NE(GameObject::find("SlevelAndBullets"), nullptr);
}

TEST_F(MainScene, EveryButtonCallsAHandlerTheControllerRegistered) {
    std::vector<GameObject*> all;
    // Taken from the root, so buttons on screens that start hidden are checked as well.
    collect(*root, all);
    int buttons = 0;
    for (GameObject* o : all) {
        if (Button* b = o->getComponent<Button>()) {
            ++buttons;
            // The result is the number of problems found in the button's calls, so 0 means that
            // none was reported.
            EXPECT_EQ(b->onClick.reportProblems(*b, "onClick"), 0) << o->name();
        }
        if (Slider* s = o->getComponent<Slider>()) {
            EXPECT_EQ(s->onValueChanged.reportProblems(*s, "onValueChanged"), 0) << o->name();
        }
    }
    // Without this the test would pass on a scene that had no buttons at all.
    EXPECT_GT(buttons, 0);

    // Each pair is the path of a button below the scene root and the handler it must call. Some
    // handlers serve several buttons: both start screens share one, and the settings and pause
    // buttons open the same menu. Renaming a button, moving it or renaming a handler needs a
    // change here too.
    const std::vector<std::pair<std::string, std::string>> wired{
        {"UI/StartGameCanvas/StartButton", "onStartButton"},
        {"UI/TutorialStartGameCanvas/StartButton", "onStartButton"},
        {"UI/MainMenuCanvas/SettingsButton", "onMenu"},
        {"UI/MainMenuCanvas/ChangeWeaponButton", "onChangeWeapon"},
        {"UI/MainMenuCanvas/ShopButton", "onShopButton"},
        {"UI/MainMenuCanvas/ChangeCopterButton", "onChangeCopterButton"},
        {"UI/HUDCanvas/StagePanel/PauseButton", "onMenu"},
        {"UI/MenuCanvas/Panel/SoundButton", "onSoundSwitch"},
        {"UI/MenuCanvas/Panel/VibroButton", "onVibroSwitch"},
        {"UI/MenuCanvas/Panel/TermsButton", "onTOU"},
        {"UI/MenuCanvas/Panel/PrivacyButton", "onPrivacy"},
        {"UI/MenuCanvas/Panel/SupportButton", "onSupport"},
        {"UI/MenuCanvas/Panel/ResumeButton", "onMenuClose"},
        {"UI/MissionCompleteCanvas/MoneyContinueButton", "onMoneyContinueButton"},
        {"UI/MissionCompleteCanvas/ContinueButton", "onMissionCompleteButton"},
        {"UI/MissionCompleteCanvas/MoneyX3Button", "onMoneyX3Button"},
        {"UI/MissionCompleteCanvas/UnlockWeaponPanel/EquipWeaponButton", "onEquipNewWeapon"},
        {"UI/MissionCompleteCanvas/UnlockWeaponPanel/EquipWeaponRewardButton", "onEquipNewWeaponByReward"},
        {"UI/MissionFailedCanvas/RetryButton", "onFailedReplayButton"},
        {"UI/MissionFailedCanvas/ReplayAdButton", "onReplayButton"},
        {"UI/BaseCanvas/UnlockPanel/ContinueButton", "onMissionCompleteButton"},
        {"UI/EditorCanvas/StageCheat", "onStageCompleteCheatButton"},
        {"UI/EditorCanvas/NextLevelCheat", "onNextLevelCheatButton"},
    };
    for (const auto& [path, method] : wired) {
        SCOPED_TRACE(path);
        GameObject* o = child(*root, path);
        ASSERT_NE(o, nullptr);
        Button* b = o->getComponent<Button>();
        ASSERT_NE(b, nullptr);
        // Exactly one call is required: none would leave the button dead, and a second would make
        // one tap do two things. It is fatal because the first call is read next.
        ASSERT_EQ(b->onClick.persistentCalls.size(), 1u);
        EXPECT_EQ(b->onClick.persistentCalls[0].target.get(), game);
        EXPECT_EQ(b->onClick.persistentCalls[0].method, method);
    }
    // at() throws when the slider has no call, which is reported as a failed test, whereas plain
    // indexing would read past the end.
    EXPECT_EQ(game->dsSlider->onValueChanged.persistentCalls.at(0).method, "onDSSliderChaned");
}

TEST_F(MainScene, AStartTapOnTheReferenceScreenReachesTheStartButtonOfEitherStartScreen) {
    std::vector<GameObject*> all;
    collect(*root, all);
    // The portrait reference size; the positions compared below are in its units.
    const Rect screen{0, 0, 1080, 1920};
    for (GameObject* o : all) {
        if (!o->getComponent<Button>()) continue;
        const Rect r = UiEventSystem::screenRectOf(*o);
        // A button must have some area and lie wholly on the screen, with its edges allowed to
        // touch the border. For example, one at x 900 with a width of 200 ends at 1100, beyond
        // 1080, and fails even though most of it can be seen.
        EXPECT_TRUE(r.width > 0 && r.height > 0 && r.xMin() >= screen.xMin() && r.yMin() >= screen.yMin() &&
                    r.xMax() <= screen.xMax() && r.yMax() <= screen.yMax())
            << o->name() << " lies at " << r.x << ", " << r.y << " size " << r.width << " x " << r.height;
    }

    UiEventSystem ui(scene);
    // The start-up shows one start screen or the other; nothing drawn above takes the tap meant for its button.
    for (bool tutorial : {false, true}) {
        SCOPED_TRACE(tutorial ? "tutorial start screen" : "start screen");
        // The two screens are switched in opposite directions, so exactly one is active in each
        // pass and the hidden one cannot take the tap. The change ends with this test, since each
        // test builds its own main scene.
        game->startGameCanvas->setActive(!tutorial);
        game->tutorialStartGameCanvas->setActive(tutorial);
        GameObject* start = child(tutorial ? *game->tutorialStartGameCanvas : *game->startGameCanvas, "StartButton");
        ASSERT_NE(start, nullptr);
        const Rect r = UiEventSystem::screenRectOf(*start);
        // The tap goes to the middle of the button: at x 340 with a width of 400 that is 540.
        // Getting the button itself back proves that no other handler covers that point.
        EXPECT_EQ(ui.handlerObjectAt({r.x + r.width / 2, r.y + r.height / 2}), start);
    }
    // The level behind the menus gets the taps that hit no button.
    EXPECT_EQ(ui.handlerObjectAt({540, 1000}), nullptr);
}

TEST_F(MainScene, TheTemplatesTheSceneNamesLoadWithTheComponentsTheirUsersNeed) {
    TemplateLoader loader(resources);
    // The templates are built in a scene of their own, so they do not add objects to the main
    // scene under test.
    Scene scratch;
    // The lambda returns a value, so a failed load is recorded without ending the test. The
    // callers' if statements then skip the component checks for a template that gave no object,
    // and the remaining templates are still tried.
    auto load = [&](const std::string& path) -> GameObject* {
        LoadResult r = loader.instantiate(scratch, path);
        EXPECT_TRUE(r.ok()) << path << "\n" << joined(r.messages());
        return r.root;
    };
    if (GameObject* label = load(game->KillLabelPrefab)) {
        EXPECT_NE(label->getComponent<Text>(), nullptr);
    }
    // Despite its name this field holds the path of a template, not a component, just like the
    // kill label and stage marker fields.
    if (GameObject* number = load(game->propsContainer->damageValueAnimationController)) {
        auto* c = number->getComponent<DamageValueAnimationController>();
        ASSERT_NE(c, nullptr);
        EXPECT_TRUE(c->label);
    }
    ProgressPanelScript* panel = game->levelProgressMenu->getComponent<ProgressPanelScript>();
    ASSERT_NE(panel, nullptr);
    // The path belongs to the progress panel, not to the controller, which is why the panel has to
    // be found first.
    if (GameObject* marker = load(panel->stageProgressUIPrefab)) {
        auto* m = marker->getComponent<StageProgressUIScript>();
        ASSERT_NE(m, nullptr);
        EXPECT_TRUE(m->barimage);
        EXPECT_NE(marker->getComponent<RectTransform>(), nullptr);
    }
}

TEST_F(MainScene, EveryActListsLevelsThatLoadAsCopterLevels) {
    // The acts list must match the constant exactly, because other code here counts acts by that
    // constant.
    ASSERT_EQ(game->acts.size(), static_cast<size_t>(GameControllerScript::actCount));
    ActControllerScript* tutorial = game->tutorialAct->getComponent<ActControllerScript>();
    ASSERT_NE(tutorial, nullptr);
    EXPECT_TRUE(tutorial->isTutorialAct);
    // The tutorial has exactly one level, while each ordinary act below needs at least two.
    EXPECT_EQ(tutorial->levelCount(), 1);
    EXPECT_EQ(tutorial->gameController.get(), game);
    for (const Ref<GameObject>& object : game->acts) {
        ActControllerScript* act = object->getComponent<ActControllerScript>();
        ASSERT_NE(act, nullptr) << object->name();
        EXPECT_FALSE(act->isTutorialAct);
        EXPECT_GE(act->levelCount(), 2) << object->name();
        EXPECT_EQ(act->gameController.get(), game);
    }

    // One set serves the tutorial and all acts together, so a level reused in a different act is
    // also reported.
    std::set<std::string> seen;
    TemplateLoader loader(resources);
    for (const std::string& path : actLevelPaths()) {
        SCOPED_TRACE(path);
        EXPECT_TRUE(seen.insert(path).second) << "listed twice";
        // This scene is not made current, since only the level's type is read here. A check on the
        // soldiers a level has gathered needs the makeCurrent calls of the later tests.
        Scene levelScene;
        LoadResult r = loader.instantiate(levelScene, path);
        ASSERT_TRUE(r.ok()) << joined(r.messages());
        LevelController* level = r.root->getComponent<LevelController>();
        ASSERT_NE(level, nullptr);
        // The campaign flies the copter; boat levels are the bonus levels.
        EXPECT_NE(level->levelType, LevelType::Boat);
    }
}

// Everything a level's stages, actors and camera moves rely on.
void checkLevel(GameObject& root, LevelController& level) {
    // A fatal check in this helper returns from the helper alone, so the calling test carries on
    // with the next level.
    const int stages = level.stageCount();
    EXPECT_GE(stages, 2);
    // The extra entry lets a stage number serve directly as the index: three stages give four
    // entries, of which 1 to 3 are used and 0 stays at zero.
    std::vector<int> reds(static_cast<size_t>(stages) + 1), allies(static_cast<size_t>(stages) + 1);
    for (int i = 0; i < stages; ++i) {
        SCOPED_TRACE("stage " + std::to_string(i + 1));
        StageController* stage = level.stageAt(i);
        ASSERT_NE(stage, nullptr);
        // stageAt counts from 0 but stage numbers count from 1, so the first stage must carry 1.
        EXPECT_EQ(stage->stageNumber, i + 1);
        EXPECT_EQ(stage->levelController.get(), &level);
        ASSERT_TRUE(stage->flowSpline && stage->lookAtSpline);
        for (const Spline* s : {stage->flowSpline.get(), stage->lookAtSpline.get()}) {
            EXPECT_GE(s->controlPointCount(), 2);
            // Two points in the same place would satisfy the count above and still give a path
            // with no length to fly.
            EXPECT_GT(s->length(), 0);
            // Only the spline object's position is applied, so it carries no rotation or scale of its own.
            EXPECT_EQ(s->transform().localScale(), Vector3::one());
        }
        // The end loop of a common stage goes back to the control point before the last segment; the path
        // returns there so the rig circles without a jump. Back-view stages end or start over instead.
        const Spline& flow = *stage->flowSpline;
        const auto& points = flow.controlPoints();
        // Fatal, because 2 is subtracted from the segment count below. A single segment would give
        // -1, which turns into a huge index when cast to an unsigned type.
        ASSERT_GE(flow.segmentCount(), 2);
        if (level.levelType == LevelType::Common) {
            // With four segments the last point must equal points[2], and with two it must equal
            // points[0]. The comparison is made on the stored positions, so moving one of the two
            // points in the level file means moving the other as well.
            EXPECT_EQ(points.back().position, points[static_cast<size_t>(flow.segmentCount() - 2)].position);
        }
        if (stage->stageType == StageType::Convoy) {
            EXPECT_FALSE(stage->convoyObjects.empty());
        }
        // The helper canvas is optional; a stage that has one must start with it hidden.
        if (stage->helperCanvas) {
            EXPECT_FALSE(stage->helperCanvas->activeSelf());
        }
    }

    // Soldiers carry their stage's slot number and something a shot can hit; the level found every one.
    std::vector<GameObject*> all;
    collect(root, all);
    // Enemies are counted here from the object tree, independently of the list the level made for
    // itself, so that the two can be compared.
    int redCount = 0;
    for (GameObject* o : all) {
        const bool red = o->compareTag("redman"), ally = o->compareTag("blueman");
        if (!red && !ally) continue;
        SCOPED_TRACE(o->name());
        StageActor* actor = o->getComponent<StageActor>();
        ASSERT_NE(actor, nullptr);
        // These two limits are fatal because the number is used as an index into the counts. A
        // soldier with stage 0, or with 4 in a level of three stages, ends the check here.
        ASSERT_GE(actor->stageAsset, 1);
        ASSERT_LE(actor->stageAsset, stages);
        EXPECT_EQ(actor->levelController.get(), &level);
        EXPECT_NE(o->getComponent<Collider>(), nullptr);
        (red ? reds : allies)[static_cast<size_t>(actor->stageAsset)] += 1;
        // The flag adds 1 for an enemy and 0 for an ally.
        redCount += red;
    }
    // A smaller list means that the level missed an enemy; a larger one can mean that it was built
    // while a scene with other soldiers was current.
    EXPECT_EQ(static_cast<int>(level.enemiesArray.size()), redCount);
    // Every stage needs an enemy, ally support stages included; those need an ally as well. The
    // loop runs over stage numbers, hence n - 1 when the stage itself is fetched.
    for (int n = 1; n <= stages; ++n) {
        EXPECT_GT(reds[static_cast<size_t>(n)], 0) << "no enemy in stage " << n;
        if (level.stageAt(n - 1)->stageType == StageType::AllySupport) {
            EXPECT_GT(allies[static_cast<size_t>(n)], 0) << "no ally in stage " << n;
        }
    }

    // Props: the prop's object carries its stage, the child a shot hits says what it is.
    EXPECT_FALSE(level.destroyableBuildingsObjects.empty());
    for (const Ref<GameObject>& prop : level.destroyableBuildingsObjects) {
        SCOPED_TRACE(prop->name());
        StageActor* actor = prop->getComponent<StageActor>();
        ASSERT_NE(actor, nullptr);
        EXPECT_GE(actor->stageAsset, 1);
        EXPECT_LE(actor->stageAsset, stages);
        // The stage number sits on the prop's own object, but the collider and the tag must be on
        // its child named "Body". Having them on the parent instead does not satisfy this check.
        GameObject* body = child(*prop, "Body");
        ASSERT_NE(body, nullptr);
        EXPECT_TRUE(body->compareTag("building") || body->compareTag("vehicle"));
        EXPECT_NE(body->getComponent<Collider>(), nullptr);
    }

    // A common level starts on a pad with the menu, weapon-change and shop camera markers; every level has the
    // end-of-level camera and target.
    if (level.levelType == LevelType::Common) {
        // Fatal, because the pad is dereferenced next. Back-view levels skip this block and may
        // have no pad.
        ASSERT_TRUE(level.carrierScript);
        const CarrierScript& pad = *level.carrierScript;
        EXPECT_TRUE(pad.copterPosition && pad.CameraPosition && pad.CameraWeaponChangePosition &&
                    pad.CameraShopPosition);
    }
    ASSERT_TRUE(level.endLevelCamera);
    EXPECT_FALSE(level.endLevelCamera->gameObject()->activeSelf());  // the level hides it when created
    EXPECT_TRUE(level.endLevelShootObject);
    // This is a template path and is required even in a level without allies; the calling test
    // loads it afterwards.
    EXPECT_FALSE(level.blueManKillLabel.empty());
}

TEST_F(MainScene, EveryLevelHasStagesWithSplinesSoldiersPropsAndCameraMarkers) {
    TemplateLoader loader(resources);
    // Levels may share a label template, so the distinct paths are collected first and each is
    // loaded once after the loop.
    std::set<std::string> killLabels;
    for (const std::string& path : actLevelPaths()) {
        SCOPED_TRACE(path);
        // A scene of its own: the level gathers its soldiers from the whole current scene when it is created.
        Scene levelScene;
        // The main scene becomes current again straight after the load, before the fatal check can
        // leave the test and before this level scene is destroyed.
        levelScene.makeCurrent();
        LoadResult r = loader.instantiate(levelScene, path);
        scene.makeCurrent();
        ASSERT_TRUE(r.ok()) << joined(r.messages());
        LevelController* level = r.root->getComponent<LevelController>();
        ASSERT_NE(level, nullptr);
        checkLevel(*r.root, *level);
        killLabels.insert(level->blueManKillLabel);
    }
    Scene scratch;
    for (const std::string& path : killLabels) {
        LoadResult r = loader.instantiate(scratch, path);
        ASSERT_TRUE(r.ok()) << path;
        EXPECT_NE(r.root->getComponent<BlueManKillLabelScript>(), nullptr);
        EXPECT_NE(r.root->getComponent<Text>(), nullptr);
    }
}

// Each act is its own place: every level it plays is set there, and no two acts share a sky, a sun and a haze.
TEST_F(MainScene, EveryLevelIsSetInAPlaceAndEachActHasItsOwn) {
    TemplateLoader loader(resources);
    std::vector<std::string> paths = actLevelPaths();
    // The bonus levels are added here because the act lists leave them out, and they need a place
    // of their own as well.
    paths.insert(paths.end(), game->bonusLevelPaths.begin(), game->bonusLevelPaths.end());
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        Scene levelScene;
        levelScene.makeCurrent();
        LoadResult r = loader.instantiate(levelScene, path);
        scene.makeCurrent();
        ASSERT_TRUE(r.ok()) << joined(r.messages());
        // The object must be found by exactly this name below the root; an Atmosphere component on
        // an object with another name does not count.
        GameObject* place = child(*r.root, "Atmosphere");
        ASSERT_NE(place, nullptr) << "no Atmosphere child on the level's root";
        EXPECT_NE(place->getComponent<Atmosphere>(), nullptr);
    }

    // The values compared between acts, read out of each act's atmosphere prefab so that all acts
    // can be set side by side after loading.
    struct Place {
        Color skyZenith, fogColor, sunColor;
        Vector3 sunDirection;
    };
    std::vector<Place> acts;
    Scene scratch;
    scratch.makeCurrent();
    for (int i = 0; i < GameControllerScript::actCount; ++i) {
        // The prefab name is built from the act's index, for example
        // "prefabs/kit/act0_atmosphere", so a new act needs a prefab named in the same way.
        LoadResult r = loader.instantiate(scratch, "prefabs/kit/act" + std::to_string(i) + "_atmosphere");
        ASSERT_TRUE(r.ok()) << joined(r.messages());
        const Atmosphere* a = r.root->getComponent<Atmosphere>();
        ASSERT_NE(a, nullptr);
        acts.push_back({a->skyZenith, a->fogColor, a->sunColor, a->sunDirection});
    }
    // Restored before the scratch scene goes out of scope, so that the current scene is again one
    // that outlives this test body.
    scene.makeCurrent();
    // The inner loop starts after a, so each pair is compared once and no act with itself: three
    // acts would give 0 and 1, 0 and 2, 1 and 2.
    for (size_t a = 0; a < acts.size(); ++a)
        for (size_t b = a + 1; b < acts.size(); ++b) {
            SCOPED_TRACE("acts " + std::to_string(a) + " and " + std::to_string(b));
            // Each value must differ on its own; two acts with different skies but the same haze
            // still fail.
            EXPECT_NE(acts[a].skyZenith, acts[b].skyZenith);
            EXPECT_NE(acts[a].fogColor, acts[b].fogColor);
            EXPECT_NE(acts[a].sunColor, acts[b].sunColor);
            // Only the vertical part is compared, so turning the sun to another side at the same
            // height is not enough.
            EXPECT_NE(acts[a].sunDirection.y, acts[b].sunDirection.y);  // the sun stands at its own height
        }
}

}  // namespace
}  // namespace rl::test
