#pragma once
// A small world for weapon tests: a real engine stepped at exact 1/60 s frames (physics at 0.02 s), a game
// controller with its player record and economy tables, a level in a chosen state, a copter, the
// "SlevelAndBullets" holder and projectile and casing templates in a content folder of their own. Every hit
// handed to the level's damage routine is recorded.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/ActControllerScript.h"
#include "game/GameControllerScript.h"
#include "level/LevelController.h"
#include "platform/content/Resources.h"
#include "platform/content/TemplateLoader.h"
#include "platform/core/Engine.h"
#include "platform/core/EngineSystems.h"
#include "platform/core/Log.h"
#include "platform/json/Json.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"
#include "player/Nomenklatura.h"
#include "player/PlayerMC.h"
#include "weapons/CopterScript.h"
#include "weapons/SphereBulletScript.h"
#include "weapons/WeaponController.h"

namespace rl::test::weapons {

struct Hit {
    LevelController* level;
    float damage;
    Vector3 point;
    float radius;
    GameObject* object;
};

inline std::vector<Hit>& hits() {
    static std::vector<Hit> list;
    return list;
}

// The level with its damage routine recorded instead of played.
class HitRecordingLevel : public LevelController {
public:
    void applyDamage(float damage, const Vector3& point, float radius, GameObject* object) override {
        hits().push_back({this, damage, point, radius, object});
    }
};

class WeaponScene {
public:
    static constexpr double frameSeconds = 1.0 / 60.0;
    static constexpr int screenWidth = 1000;
    static constexpr int screenHeight = 500;

    std::filesystem::path contentDir;
    std::string oldContentRoot = Resources::shared().contentRoot();
    Engine engine;
    EngineSystems systems{engine, screenWidth, screenHeight};
    Scene& scene = engine.scene();
    GameControllerScript* game = nullptr;
    PlayerMC* player = nullptr;
    LevelController* level = nullptr;
    CopterScript* copter = nullptr;
    GameObject* holder = nullptr;

    // accuracity of the projectile template; the pool size of every weapon made here is poolSize.
    std::vector<std::string> log;  // every line written while the scene lives, debug included
    LogLevel oldMinimum = Log::minimumLevel();

    explicit WeaponScene(float accuracity = 0, bool instant = false) {
        Log::setMinimumLevel(LogLevel::Debug);
        Log::setSink([this](LogLevel, std::string_view line) { log.emplace_back(line); });
        // The process id as well: under AddressSanitizer parallel test processes often get the same addresses.
        contentDir = std::filesystem::temp_directory_path() / ("rl-weapons-" + std::to_string(::getpid()) + "-" +
                                                               std::to_string(reinterpret_cast<uintptr_t>(this)));
        std::filesystem::create_directories(contentDir);
        Json bullet = Json::object();
        bullet.set("type", "SphereBulletScript");
        bullet.set("accuracity", accuracity);
        bullet.set("isInstantBullet", instant);
        write("bullet", objectWith("Bullet", bullet).dump());
        Json sleeve = Json::object();
        sleeve.set("type", "SleeveScript");
        write("sleeve", objectWith("Sleeve", sleeve).dump());
        Resources::shared().setContentRoot(contentDir.string());

        hits().clear();

        holder = scene.createObject("SlevelAndBullets");
        GameObject* g = scene.createObject("GameController");
        game = g->addComponent<GameControllerScript>();
        game->setEnabled(false);  // its start-up sequence is not under test here
        player = g->addComponent<PlayerMC>();
        game->playerMC = player;
        game->nomenklatura = g->addComponent<Nomenklatura>();
        GameObject* levelObject = scene.createObject("Level");
        level = levelObject->addComponent<HitRecordingLevel>();
        level->setEnabled(false);
        ActControllerScript* act = scene.createObject("Act")->addComponent<ActControllerScript>();
        act->setEnabled(false);
        act->currentLevelController = level;
        game->currentActController = act;
        level->levelState = LevelState::Active;
        copter = scene.createObject("Copter")->addComponent<CopterScript>();
        copter->gameController = game;
        copter->levelController = level;
    }
    ~WeaponScene() {
        Log::setSink({});
        Log::setMinimumLevel(oldMinimum);
        Resources::shared().setContentRoot(oldContentRoot);
        std::error_code ec;
        std::filesystem::remove_all(contentDir, ec);
    }

    // A template of one object with one component.
    static Json objectWith(const char* name, Json component) {
        Json components = Json::array();
        components.push(std::move(component));
        Json object = Json::object();
        object.set("name", name);
        object.set("components", std::move(components));
        return object;
    }

    void write(const std::string& name, const std::string& text) {
        std::ofstream(contentDir / (name + ".json")) << text;
    }

    // A weapon of the given type under the copter, built from a template so its pool is made at creation, with a
    // muzzle point 1 unit in front of the copter.
    WeaponController* makeWeapon(WeaponType type, int poolSize = 35, float delay = 0) {
        Json weapon = Json::object();
        weapon.set("type", "WeaponController");
        weapon.set("weaponType", std::string(enumName(type)));
        weapon.set("bulletPrefab", "bullet");
        weapon.set("bulletsPoolSize", poolSize);
        weapon.set("weaponDelay", delay);
        TemplateLoader loader;
        LoadResult r =
            loader.instantiateFromJson(scene, objectWith("Weapon", weapon), "tests/weapons", &copter->transform());
        if (!r.ok()) return nullptr;
        WeaponController* w = r.root->getComponent<WeaponController>();
        GameObject* muzzle = scene.createObject("Muzzle", &r.root->transform());
        muzzle->transform().setLocalPosition(Vector3(0, 0, 1));
        w->bulletSpawnPoint = muzzle;
        w->bulletSpawnPointL = muzzle;
        w->bulletSpawnPointR = muzzle;
        w->bulletSpawnPoints = {muzzle, muzzle};
        w->parentCopterScript = copter;
        w->activateWeapon();
        return w;
    }

    ParticleSystem* makeEffect(const std::string& name, Transform* parent = nullptr) {
        ParticleSystem* ps = scene.createObject(name, parent)->addComponent<ParticleSystem>();
        ps->playOnAwake = false;
        ps->stop(true, ParticleStopBehavior::StopEmittingAndClear);
        return ps;
    }

    int logCount(std::string_view text) const {
        int n = 0;
        for (const std::string& line : log)
            if (line.find(text) != std::string::npos) ++n;
        return n;
    }

    void frame() { engine.frame(frameSeconds); }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            frame();
    }
};

}  // namespace rl::test::weapons
