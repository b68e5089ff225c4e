// Every shipped level opens on what it means to show: from the start camera and each point of the launch flight
// nothing stands between the camera and the copter, and at each stage's start nothing stands between the rig's
// camera and the first metres towards the point it faces. A camera inside a building or a hill fails too (the ray
// back finds it).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/GameDriver.h"
#include "e2e/RunProcess.h"
#include "game/ActControllerScript.h"
#include "level/LevelController.h"
#include "platform/camera/Camera.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/spline/Spline.h"
#include "stage/StageController.h"

using namespace rl;
using namespace rl::test;

namespace {

// Geometry this close in front of the lens fills most of the picture.
constexpr float closeRange = 6;

struct ShippedLevel {
    int act;  // -1: the tutorial
    int level;
};

bool partOf(const GameObject* o, const GameObject* root) {
    for (const Transform* t = o ? &o->transform() : nullptr; t; t = t->parent())
        if (t->gameObject() == root) return true;
    return false;
}

std::string pathOf(const GameObject& o) {
    std::string path = o.name();
    for (const Transform* p = o.transform().parent(); p; p = p->parent())
        path = p->gameObject()->name() + "/" + path;
    return path;
}

// What stands between the camera and the target, looked for both ways (a ray that starts inside a box does not
// hit it, the ray back from the target does); the copter itself never counts.
std::string blockerBetween(const Vector3& camera, const Vector3& target, const GameObject* copter) {
    const Vector3 between = target - camera;
    const float length = between.magnitude();
    if (length < 0.5f) return "the camera sits on the copter";
    for (const auto& [from, to] : {std::pair{camera, target}, std::pair{target, camera}}) {
        Vector3 origin = from;
        const Vector3 dir = (to - from) / length;
        float left = length;
        // Step past the copter's own colliders to whatever lies beyond them.
        for (int guard = 0; guard < 16 && left > 0; ++guard) {
            RaycastHit hit;
            if (!Physics::raycast(origin, dir, hit, left)) break;
            GameObject* o = hit.gameObject();
            if (!partOf(o, copter)) return o ? pathOf(*o) : "a collider";
            const float step = hit.distance + 0.01f;
            origin = origin + dir * step;
            left -= step;
        }
    }
    return "";
}

}  // namespace

TEST(StartCameraFraming, NoShippedLevelOpensWithTheCameraInsideOrBehindGeometry) {
    const std::vector<ShippedLevel> levels = {{-1, 0}, {0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4},
                                              {1, 0},  {1, 1}, {2, 0}, {2, 1}, {3, 0}, {3, 1}};
    for (const ShippedLevel& l : levels) {
        const std::string name =
            l.act < 0 ? "tutorial" : "act" + std::to_string(l.act) + "/level" + std::to_string(l.level);
        SCOPED_TRACE(name);
        GameSessionOptions options;
        options.dataDir = freshDir("start-camera");
        {
            PlayerPrefs store;
            ASSERT_TRUE(store.open(options.dataDir));
            store.setInt("tutorialState", l.act < 0 ? 0 : 1);
            store.setInt("act", l.act < 0 ? 0 : l.act);
            store.setInt("level", l.level);
            ASSERT_TRUE(store.flush());
        }
        GameDriver game(options);
        ASSERT_TRUE(game.start());
        GameControllerScript& gc = game.controller();
        ASSERT_TRUE(game.runUntil([&] { return gc.gameState == GameState::LevelActive; }, 5));
        game.frames(2);
        LevelController* level = gc.currentLevelController();
        ASSERT_NE(level, nullptr);
        if (level->levelType == LevelType::Boat) continue;  // the ship's own camera marks frame those
        Camera* cam = gc.startCamera.get();
        GameObject* copter = gc.copterObject.get();
        GameObject* rig = gc.mainGO.get();
        ASSERT_TRUE(cam && copter && rig);
        Physics::syncTransforms();

        // The copter's middle, as the shot aims at it.
        const Vector3 target = rig->transform().position() + Vector3::up() * 0.5f;
        const Vector3 start = cam->transform().position();
        const Vector3 r = copter->transform().right(), u = copter->transform().up(), f = copter->transform().forward();
        const Vector3 p = rig->transform().position();
        // The menu shot, then the launch flight's waypoints (common levels fly past the copter's side).
        std::vector<std::pair<const char*, Vector3>> shots = {{"menu shot", start}};
        if (level->levelType == LevelType::Common) {
            shots.push_back({"launch flight, first leg", start + r * 6 + u * 0.2f - f * 6});
            shots.push_back({"launch flight, behind the copter", p + Vector3::up() * 6 - r * 3 - f * 9});
        }
        for (const auto& [what, at] : shots) {
            const std::string blocker = blockerBetween(at, target, copter);
            EXPECT_EQ(blocker, "") << what << " at " << at.x << ", " << at.y << ", " << at.z << " of "
                                   << level->gameObject()->name();
        }
        // Each stage opens with the in-level camera on the rig at its path's start, facing its look-at point
        // (which may lie on the ground: the last metre before it does not count).
        for (int i = 0; i < level->stageCount(); ++i) {
            StageController* stage = level->stageAt(i);
            ASSERT_NE(stage, nullptr);
            ASSERT_TRUE(game.runUntil([&] { return stage->flowSpline && stage->lookAtSpline; }, 1));
            const Vector3 eye = stage->flowSpline->interpolate(0, Space::World);
            const Vector3 look = stage->lookAtSpline->interpolate(0, Space::World);
            const Vector3 towards = (look - eye).normalized();
            ASSERT_GT((look - eye).magnitude(), closeRange);
            // The targets it faces may stand in front of the point; only geometry close to the lens blacks it out.
            const std::string blocker = blockerBetween(eye, eye + towards * closeRange, copter);
            EXPECT_EQ(blocker, "") << "stage " << i + 1 << " of " << level->gameObject()->name() << " opens at "
                                   << eye.x << ", " << eye.y << ", " << eye.z;
        }
        game.stop();
    }
}
