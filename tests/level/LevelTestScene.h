#pragma once
// A small world for level and stage tests: a real engine with its standard systems, the game controller's rig,
// cameras and crosshair, and levels built from JSON templates with real splines, stepped at exact 1/60 s frames.
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "actors/ShowHealthAndDamage.h"
#include "game/GameControllerScript.h"
#include "level/LevelController.h"
#include "platform/camera/Camera.h"
#include "platform/content/TemplateLoader.h"
#include "platform/core/Engine.h"
#include "platform/core/EngineSystems.h"
#include "platform/json/Json.h"
#include "platform/scene/Scene.h"
#include "platform/time/Time.h"
#include "player/PlayerMC.h"
#include "stage/StageActor.h"
#include "stage/StageController.h"

namespace rl::test::levels {

// A soldier, ally or prop that counts how often its stage woke it, with the objective flags set by hand.
class StageTestActor : public StageActor {
    RL_COMPONENT(StageTestActor, StageActor)
public:
    int wakes = 0;
    Transform* wokenWith = nullptr;
    bool alive = true;
    bool mustDestroy = false;
    bool counted = true;
    bool endsStage = false;
    int endRuns = 0;
    int deaths = 0;
    float zone = 1;           // the zone scaler it answers
    float health = 100;       // explosions kill at 0
    std::vector<float> hits;  // every damage taken, direct or area
    ShowHealthAndDamage* display = nullptr;
    void activateIfNeeded(Transform& levelTransform) override {
        ++wakes;
        wokenWith = &levelTransform;
    }
    bool objectiveAlive() const override { return alive; }
    bool objectiveMustBeDestroyed() const override { return mustDestroy; }
    bool objectiveCounted() const override { return counted; }
    bool objectiveEndsStageWhenDestroyed() const override { return endsStage; }
    void activateEndStageRun() override { ++endRuns; }
    float returnZoneScaler(const Vector3&) const override { return zone; }
    void takeDamage(const Vector3&, float damage) override { hits.push_back(damage); }
    bool takeExplosionDamage(const Vector3&, float damage, float) override {
        hits.push_back(damage);
        if (!alive) return false;
        health -= damage;
        if (health > 0) return false;
        alive = false;
        return true;
    }
    ShowHealthAndDamage* damageDisplay() override { return display; }
    void killBlueMan(const Vector3&) override {
        ++deaths;
        alive = false;
    }
};

// A level whose weapon, copter and ship are recorders: a ready flag and the calls the fire made.
class FiringTestLevel : public LevelController {
    RL_COMPONENT(FiringTestLevel, LevelController)
public:
    struct Shot {
        Vector3 pos;
        GameObject* target;
    };
    bool ready = true;
    std::vector<Shot> shots;
    std::vector<Vector3> gunAims;  // hit points the gun (or the ship's gun) was turned to
    std::vector<Vector3> copterTurns;
    int weaponStops = 0;

protected:
    bool weaponIsReady() override { return ready; }
    void weaponShoot(const Vector3& pos, GameObject* target) override { shots.push_back({pos, target}); }
    void weaponRotateGunTo(const Vector3&, const Vector3& hitPos) override { gunAims.push_back(hitPos); }
    void weaponStopShooting() override { ++weaponStops; }
    void copterRotateToShootPoint(const Vector3& screenPos) override { copterTurns.push_back(screenPos); }
    bool shipWeaponIsReady() override { return ready; }
    void shipShoot(const Vector3& pos, GameObject* target) override { shots.push_back({pos, target}); }
    void shipRotateGunTo(const Vector3& hitPos) override { gunAims.push_back(hitPos); }
};

// The game controller with its outcome calls counted instead of played.
class LevelTestGameController : public GameControllerScript {
public:
    int copterDestroyedCalls = 0;
    int levelFailCalls = 0;
    int unlockAirstrikeCalls = 0;
    void copterDestroyed() override { ++copterDestroyedCalls; }
    void onLevelFail() override { ++levelFailCalls; }
    void unlockAirstrike() override {
        ++unlockAirstrikeCalls;
        airstrikeUnlocked = 1;
    }
};

struct StageLayout {
    std::string type = "KillEmAll";
    std::vector<Vector3> flow = {{0, 10, 0}, {0, 10, 25}, {0, 10, 50}, {0, 10, 75}, {0, 10, 100}};
    std::vector<Vector3> look = {{0, 0, 20}, {0, 0, 45}, {0, 0, 70}, {0, 0, 95}, {0, 0, 120}};
    Vector3 at;  // world position of both spline objects
    std::optional<float> dS, maxDS;
    bool byDistance = false;
    std::string name;  // Stage<n> when empty
};

inline std::string num(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));
    return buf;
}

inline std::string vec(const Vector3& v) {
    return "[" + num(v.x) + ", " + num(v.y) + ", " + num(v.z) + "]";
}

inline std::string splineJson(const std::string& name, const Vector3& at, const std::vector<Vector3>& points) {
    std::string pts;
    for (const Vector3& p : points)
        pts += (pts.empty() ? "" : ", ") + vec(p);
    return R"({"name": ")" + name + R"(", "transform": {"position": )" + vec(at) +
           R"(}, "components": [{"type": "Spline", "controlPoints": [)" + pts + "]}]}";
}

inline std::string stageJson(const StageLayout& s, int index) {
    const std::string name = s.name.empty() ? "Stage" + std::to_string(index + 1) : s.name;
    std::string c = R"({"type": "StageController", "stageType": ")" + s.type + R"(", "flowSpline": "@Stages/)" + name +
                    R"(/Flow", "lookAtSpline": "@Stages/)" + name + R"(/Look")";
    if (s.dS) c += R"(, "dS": )" + num(*s.dS);
    if (s.maxDS) c += R"(, "maxDS": )" + num(*s.maxDS);
    if (s.byDistance) c += R"(, "interpoltionByDistance": true)";
    c += "}";
    return R"({"name": ")" + name + R"(", "components": [)" + c + R"(], "children": [)" +
           splineJson("Flow", s.at, s.flow) + ", " + splineJson("Look", s.at, s.look) + "]}";
}

// A level template: LevelController on the root, the stages under "Stages", props under "Props".
inline std::string levelJson(const std::string& levelType, const std::vector<StageLayout>& stages,
                             const std::string& extraFields = "", const std::string& props = "",
                             const std::string& extraChildren = "", const std::string& controller = "LevelController") {
    std::string stageList;
    for (size_t i = 0; i < stages.size(); ++i)
        stageList += (i ? ", " : "") + stageJson(stages[i], static_cast<int>(i));
    return R"({"name": "Level", "components": [{"type": ")" + controller + R"(", "levelType": ")" + levelType +
           R"(", "stagesObject": "@Stages", "destroyableBuildingsObject": "@Props")" + extraFields +
           R"(}], "children": [{"name": "Stages", "children": [)" + stageList +
           R"(]}, {"name": "Props", "children": [)" + props + "]}" + (extraChildren.empty() ? "" : ", ") +
           extraChildren + "]}";
}

// The same template with the recording level controller on its root.
inline std::string firingLevelJson(const std::string& levelType, const std::vector<StageLayout>& stages,
                                   const std::string& extraFields = "", const std::string& extraChildren = "") {
    return levelJson(levelType, stages, extraFields, "", extraChildren, "FiringTestLevel");
}

class LevelScene {
public:
    static constexpr double frameSeconds = 1.0 / 60.0;

    Engine engine;
    EngineSystems systems;
    Scene& scene = engine.scene();
    LevelTestGameController* game = nullptr;
    PlayerMC* player = nullptr;
    GameObject* rig = nullptr;
    GameObject* crosshair = nullptr;
    GameObject* bwIcon = nullptr;
    Camera* mainCamera = nullptr;
    Camera* startCamera = nullptr;
    LevelController* level = nullptr;
    FiringTestLevel* firing = nullptr;  // the level when its template asked for FiringTestLevel
    GameObject* levelObject = nullptr;

    explicit LevelScene(int screenWidth = 1080, int screenHeight = 1920);

    // The scene goes before the systems it registered with (colliders leave the physics world).
    ~LevelScene() { scene.clear(); }
    LevelScene(const LevelScene&) = delete;
    LevelScene& operator=(const LevelScene&) = delete;

    // Instantiates the template and hands it over as the act does; false (with the problems in `problems`) when
    // the template does not load.
    bool load(const std::string& json, bool enable = true) {
        std::optional<Json> parsed = Json::parse(json);
        if (!parsed) {
            problems = "JSON does not parse";
            return false;
        }
        TemplateLoader loader;
        LoadResult result = loader.instantiateFromJson(scene, *parsed, "tests/level");
        if (!result.ok()) {
            for (const auto& m : result.messages())
                problems += m + "\n";
            return false;
        }
        levelObject = result.root;
        level = levelObject->getComponent<LevelController>();
        firing = levelObject->getComponent<FiringTestLevel>();
        if (!level) return false;
        level->gameController = game;
        level->onScreenFocalPoint = crosshair;
        if (enable) level->enableLevel();
        return true;
    }

    void frame() { engine.frame(frameSeconds); }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            frame();
    }
    // Frames until the condition holds (checked after each frame); false when it never did within the limit.
    bool runUntil(const std::function<bool()>& done, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            frame();
            if (done()) return true;
        }
        return false;
    }
    // The level started and its first stage through its start move.
    bool startAndReachActive(int stage = 0) {
        level->startLevel();
        return runUntil([&] { return this->stage(stage)->stageState == StageState::Active; }, 600);
    }

    StageController* stage(int i) const { return level->stageAt(i); }
    GameObject* find(const std::string& path) const {
        Transform* t = levelObject->transform().find(path);
        return t ? t->gameObject() : nullptr;
    }

    static void setTimeScale(float scale) {
        Time::setTimeScale(scale);
        Time::setFixedDeltaTime(0.02f * scale);
    }

    std::string problems;
};

}  // namespace rl::test::levels
