/*
 * Checks that a health bar keeps facing the camera rig, and that it holds its pose when a link on
 * the way to the rig is missing. BillboardWorld builds the smallest scene with that chain in it,
 * and the tests move the rig, run frames and compare the bar's forward axis with the direction to
 * the rig. The first test moves the rig around a whole chain; the second breaks one link at a
 * time, each in a new world, and expects the rotation to stay put.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "actors/DestroyblePropScript.h"
#include "actors/ShowHealthAndDamage.h"  // DestroyblePropScript.h needs it complete
#include "fx/BilboardOrientationScript.h"
#include "game/GameControllerScript.h"
#include "level/LevelController.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/scene/Scene.h"

namespace rl {
namespace {

// The chain a billboard reads: its prop -> the prop's level -> the game controller -> the rig. The collaborators
// are disabled: only their links matter here.
struct BillboardWorld {
    Engine engine;
    GameObject* rig = nullptr;
    GameControllerScript* game = nullptr;
    LevelController* level = nullptr;
    DestroyblePropScript* prop = nullptr;
    BilboardOrientationScript* billboard = nullptr;

    BillboardWorld() {
        // Silenced only while the scene is built; the last line of the constructor restores the
        // default sink, so anything logged during frames is still seen.
        Log::setSink([](LogLevel, std::string_view) {});  // the bare level complains about its missing stages
        Scene& scene = engine.scene();
        rig = scene.createObject("Rig");
        game = scene.createObject("GameController")->addComponent<GameControllerScript>();
        game->setEnabled(false);
        game->mainGO = rig;
        level = scene.createObject("Level")->addComponent<LevelController>();
        level->setEnabled(false);
        level->gameController = game;
        GameObject* tower = scene.createObject("Tower");
        tower->transform().setPosition({10, 0, 20});
        tower->transform().setEulerAngles({0, 70, 0});  // the bar must face the rig in the world, not the tower
        prop = tower->addComponent<DestroyblePropScript>();
        prop->setEnabled(false);
        prop->levelController = level;
        GameObject* bar = scene.createObject("HealthBar", &tower->transform());
        // The tower is only turned about its vertical axis, so the bar ends up straight above it,
        // at (10, 4, 20) in the world.
        bar->transform().setLocalPosition({0, 4, 0});
        billboard = bar->addComponent<BilboardOrientationScript>();
        billboard->baseGO = prop;
        Log::setSink({});
    }
    void frame() { engine.frame(1.0 / 60); }
    // Computed afresh from the current positions, so it follows a rig that has moved. It needs a
    // live rig and must not be called after the rig has been destroyed.
    Vector3 toRig() const { return (rig->transform().position() - billboard->transform().position()).normalized(); }
};

}  // namespace

TEST(BillboardOrientation, TheBillboardTurnsToTheRigEachFrameAsTheRigMoves) {
    BillboardWorld w;
    // The third place is level with the bar, at height 4. The last is almost straight above it, 46
    // up and 0.5 to the side, where the up direction is hardest to keep stable.
    for (const Vector3 at : {Vector3{0, 30, -50}, Vector3{40, 10, 20}, Vector3{-25, 4, 60}, Vector3{10, 50, 20.5f}}) {
        SCOPED_TRACE(testing::Message() << "rig at " << at.x << ", " << at.y << ", " << at.z);
        w.rig->transform().setPosition(at);
        w.frame();
        const Vector3 forward = w.billboard->transform().forward();
        // Both vectors have length one, so 0.9999 allows an error of about 0.8 degrees.
        EXPECT_GT(Vector3::dot(forward, w.toRig()), 0.9999f);
        EXPECT_GE(w.billboard->transform().up().y, 0) << "kept upright";
    }
}

TEST(BillboardOrientation, ABrokenLinkLeavesTheBillboardAsItIs) {
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas capture nothing; the world to
        // damage is passed in.
        void (*breakLink)(BillboardWorld&);
    };
    const Case cases[] = {
        {"no base prop", [](BillboardWorld& w) { w.billboard->baseGO = nullptr; }},
        {"prop without a level", [](BillboardWorld& w) { w.prop->levelController = nullptr; }},
        {"level without a game controller", [](BillboardWorld& w) { w.level->gameController = nullptr; }},
        {"game controller without a rig", [](BillboardWorld& w) { w.game->mainGO = nullptr; }},
        {"prop destroyed",
         [](BillboardWorld& w) {
             // Destroys only the component. The tower object stays, and with it the bar, which is
             // its child and is still read afterwards.
             w.engine.scene().destroy(w.prop);
             w.frame();  // destroys land at the end of the frame
         }},
        {"rig destroyed",
         [](BillboardWorld& w) {
             w.engine.scene().destroy(w.rig);
             w.frame();
             // Cleared so that the loop below does not try to move the destroyed rig.
             w.rig = nullptr;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BillboardWorld w;
        w.rig->transform().setPosition({0, 30, -50});
        w.frame();
        const Quaternion facing = w.billboard->transform().rotation();
        // Proves that the bar did turn while the chain was whole. Without this, a billboard that
        // never turns would pass every case.
        ASSERT_GT(Vector3::dot(w.billboard->transform().forward(), w.toRig()), 0.9999f);
        c.breakLink(w);
        // Moving the rig far to the side makes any further turning visible in the rotation.
        if (w.rig) w.rig->transform().setPosition({60, -5, 0});
        w.frame();
        w.frame();
        const Quaternion now = w.billboard->transform().rotation();
        // A quaternion and its negative describe the same rotation, so the sign of the dot product
        // is dropped.
        EXPECT_GT(std::fabs(Quaternion::dot(now, facing)), 0.99999f) << "turned although a link was missing";
    }
}

}  // namespace rl
