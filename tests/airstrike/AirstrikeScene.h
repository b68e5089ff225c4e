#pragma once
// The level world of tests/level with what the airstrike needs around it: a copter on the rig with its rotors and
// four rockets on their mounts, the airstrike panel laid out as the main scene has it, and an act that knows the
// level (the game controller's redraw asks it for the level being played). Stepped at exact 1/60 s frames.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "game/ActControllerScript.h"
#include "level/AirstrikeButtonScript.h"
#include "level/AirstrikeRocketScript.h"
#include "level/LevelTestScene.h"
#include "platform/graphics/Animator.h"
#include "platform/graphics/ParticleSystem.h"
#include "platform/input/Input.h"
#include "platform/math/Random.h"
#include "platform/time/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/AirstrikePanel.h"
#include "weapons/CopterScript.h"

namespace rl::test::airstrike {

using levels::LevelScene;
using levels::StageLayout;
using levels::StageTestActor;

// A rocket that notes every launch it is given, then flies it.
class RecordingRocket : public AirstrikeRocketScript {
    RL_COMPONENT(RecordingRocket, AirstrikeRocketScript)
public:
    struct Launch {
        std::vector<Vector3> path;
        float startDelay;
        float flightTime;
        GameObject* target;
        float gameTime;  // when the level launched it
    };
    std::vector<Launch> launches;

    void launchRocket(const std::vector<Vector3>& path, float startDelay, float dt, GameObject* tgt) override {
        launches.push_back({path, startDelay, dt, tgt, Time::time()});
        AirstrikeRocketScript::launchRocket(path, startDelay, dt, tgt);
    }
};

class StrikeScene {
public:
    static constexpr int rocketCount = 4;

    LevelScene s;
    LevelController* level = nullptr;
    GameControllerScript* game = nullptr;
    ActControllerScript* act = nullptr;

    GameObject* copter = nullptr;
    CopterScript* copterScript = nullptr;
    Animator* mainRotor = nullptr;
    Animator* tailRotor = nullptr;
    GameObject* rocketMounts = nullptr;
    std::vector<RecordingRocket*> rockets;
    std::vector<Vector3> mountPositions;  // each rocket's local position on the mounts

    GameObject* layer = nullptr;   // the root canvas the panel is drawn in
    GameObject* canvas = nullptr;  // the panel (game->airstrikePanel->AirstrikeCanvas)
    Button* button = nullptr;
    AirstrikeButtonScript* buttonScript = nullptr;
    Image* fill = nullptr;
    GameObject* adIcon = nullptr;
    GameObject* strikeIcon = nullptr;
    GameObject* bwIcon = nullptr;
    GameObject* hint = nullptr;
    Text* counter = nullptr;
    Text* notReady = nullptr;

    StrikeScene() {
        Random::global().setSeed(20240611);
        game = s.game;
        Scene& scene = s.scene;
        act = scene.createObject("Act")->addComponent<ActControllerScript>();
        act->gameController = game;
        game->currentActController = act;

        copter = scene.createObject("Copter", &s.rig->transform());
        copterScript = copter->addComponent<CopterScript>();
        copterScript->gameController = game;
        GameObject* rotor = scene.createObject("MainRotor", &copter->transform());
        mainRotor = rotor->addComponent<Animator>();
        GameObject* tail = scene.createObject("TailRotor", &copter->transform());
        tailRotor = tail->addComponent<Animator>();
        copterScript->mainPropellers = {rotor};
        copterScript->rearPropeller = tail;
        copterScript->setPropellers(false, -1);  // as the launch leaves them on a common level

        rocketMounts = scene.createObject("AirstrikeRockets", &copter->transform());
        for (int i = 0; i < rocketCount; ++i) {
            GameObject* r = scene.createObject("Rocket" + std::to_string(i), &rocketMounts->transform());
            const Vector3 mount{i % 2 ? 1.6f : -1.6f, -0.6f, 0.4f * static_cast<float>(i / 2)};
            r->transform().setLocalPosition(mount);
            r->transform().setLocalEulerAngles({0, 0, 5});
            mountPositions.push_back(mount);
            auto* rocket = r->addComponent<RecordingRocket>();
            rocket->rocketObject = scene.createObject("Body", &r->transform());
            rocket->rocketFirePS = effect("Exhaust", r);
            rocket->explodePS = effect("Explosion", r);
            rocket->launchPS = effect("Flash", r);
            rockets.push_back(rocket);
            copterScript->airstrikeRockets.emplace_back(rocket);
        }

        layer = scene.createObject("AirstrikeLayer");
        layer->addComponent<Canvas>()->sortingOrder = 12;
        canvas = scene.createObject("AirstrikeCanvas", &layer->transform());
        auto* panelRect = canvas->addComponent<RectTransform>();
        panelRect->anchorMin = {0, 0};
        panelRect->anchorMax = {1, 1};
        panelRect->sizeDelta = {0, 0};
        canvas->setActive(false);
        GameObject* b = element("AirstrikeButton", canvas, {-300, -600}, {230, 230});
        b->addComponent<Image>();
        button = b->addComponent<Button>();
        button->onClick.addListener([this] { game->onAirStrike(); });  // the scene wires it by name
        buttonScript = b->addComponent<AirstrikeButtonScript>();
        buttonScript->gameController = game;
        fill = element("Fill", b, {0, 0}, {230, 230})->addComponent<Image>();
        fill->raycastTarget = false;
        fill->setFillAmount(0);
        adIcon = element("AdIcon", b, {74, 74}, {64, 64});
        strikeIcon = element("StrikeIcon", b, {0, 0}, {130, 130});
        bwIcon = s.bwIcon;
        counter = element("Counter", b, {-78, -84}, {120, 60})->addComponent<Text>();
        counter->raycastTarget = false;
        hint = element("HintImage", canvas, {-300, -400}, {260, 170});
        hint->setActive(false);
        notReady = element("AdNotReadyLabel", canvas, {-300, -300}, {560, 60})->addComponent<Text>();
        notReady->raycastTarget = false;
        notReady->color = {1, 0.35f, 0.3f, 0};
        notReady->gameObject()->setActive(false);

        game->airstrikePanel->AirstrikeCanvas = canvas;
        game->airstrikePanel->AirstrikeFillImage = fill;
        game->airstrikePanel->AirstrikeAdIcon = adIcon;
        game->airstrikePanel->AirstrikeStrikeIcon = strikeIcon;
        game->airstrikePanel->AirstrikeHintImage = hint;
        game->airstrikePanel->airstrikeCounter = counter;
        game->airstrikePanel->adNotReadyLabel = notReady;
    }

    ~StrikeScene() { Input::state().reset(); }
    StrikeScene(const StrikeScene&) = delete;
    StrikeScene& operator=(const StrikeScene&) = delete;

    // Loads a common level (its LevelController fields after the type), hands it the copter and enables it.
    bool load(const std::string& extraFields = "", int stageCount = 1) {
        std::vector<StageLayout> layouts(static_cast<size_t>(stageCount));
        if (!s.load(levels::levelJson("Common", layouts, extraFields), false)) return false;
        level = s.level;
        level->copterObject = copter;
        act->currentLevelController = level;
        level->enableLevel();
        return true;
    }

    // A red soldier of the level's stage `stage` (1-based); it stands, counts and never dies.
    StageTestActor* soldier(const Vector3& at, int stage = 1) {
        GameObject* o = s.scene.createObject("Red");
        o->setTag("redman");
        o->transform().setPosition(at);
        auto* a = o->addComponent<StageTestActor>();
        a->stageAsset = stage;
        a->levelController = level;
        level->enemiesArray.emplace_back(a);
        return a;
    }
    StageTestActor* prop(const Vector3& at, int stage = 1) {
        GameObject* o = s.scene.createObject("Prop");
        o->transform().setPosition(at);
        auto* a = o->addComponent<StageTestActor>();
        a->stageAsset = stage;
        a->levelController = level;
        GameObject* body = s.scene.createObject("Body", &o->transform());
        body->setTag("building");
        level->destroyableBuildingsObjects.emplace_back(o);
        return a;
    }

    // The level started, its first stage through its start move, the in-level camera shown as the launch does.
    bool startActive() {
        if (!s.startAndReachActive()) return false;
        s.mainCamera->gameObject()->setActive(true);
        return true;
    }
    void grant(int strikes) {
        game->airstrikesAvailable = strikes;
        game->airstrikeFillCounter = 1;
    }
    StageController* stage() const { return level->currentStageController.get(); }

    void frame() { s.frame(); }
    // Frames until this much game time has passed (scaled, so slow motion takes more frames).
    void runGame(double seconds) {
        const double end = Time::timeAsDouble() + seconds;
        for (int i = 0; i < 100000 && Time::timeAsDouble() + 1e-9 < end; ++i)
            s.frame();
    }
    void runReal(double seconds) {
        const double end = Time::unscaledTimeAsDouble() + seconds;
        while (Time::unscaledTimeAsDouble() + 1e-9 < end)
            s.frame();
    }
    bool runUntil(const std::function<bool()>& done, int maxFrames) { return s.runUntil(done, maxFrames); }
    // The strike is over once the stage is no longer in it and the level has no strike running.
    bool runStrikeToEnd() {
        return runUntil([&] { return !level->isAirstrikeRunning(); }, 2000);
    }

private:
    GameObject* element(const std::string& name, GameObject* parent, Vector2 center, Vector2 size) {
        GameObject* o = s.scene.createObject(name, &parent->transform());
        auto* rt = o->addComponent<RectTransform>();
        if (parent == canvas) {
            rt->anchorMin = rt->anchorMax = {1, 0.5f};
        }
        rt->anchoredPosition = center;
        rt->sizeDelta = size;
        return o;
    }
    ParticleSystem* effect(const std::string& name, GameObject* parent) {
        GameObject* o = s.scene.createObject(name, &parent->transform());
        auto* ps = o->addComponent<ParticleSystem>();
        ps->playOnAwake = false;
        ps->stop(true, ParticleStopBehavior::StopEmittingAndClear);
        return ps;
    }
};

}  // namespace rl::test::airstrike
