// What the in-level camera shows of the copter it rides on: rotor blades stay above the picture at any angle of
// their turn, and the gun keeps clear of the airstrike button and of most of the view.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "e2e/GameDriver.h"
#include "e2e/RunProcess.h"
#include "platform/camera/Camera.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/math/Quaternion.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiLayout.h"
#include "weapons/CopterScript.h"
#include "weapons/WeaponController.h"

using namespace rl;
using namespace rl::test;

namespace {

// Slack for the camera's shake and its small turns on the rig.
constexpr float kPitchMarginDegrees = 3;

struct View : testing::Test {
    GameDriver game{[] {
        GameSessionOptions o;
        o.dataDir =
            freshDir(std::string("in-level-view-") + testing::UnitTest::GetInstance()->current_test_info()->name());
        return o;
    }()};
    Camera* camera = nullptr;

    void SetUp() override {
        ASSERT_TRUE(game.start());
        ASSERT_TRUE(game.runUntil([&] { return game.controller().gameState == GameState::LevelActive; }, 5));
        camera = game.controller().mainCamera.get();
        ASSERT_NE(camera, nullptr);
        camera->gameObject()->setActive(true);
        // The rig where the level leaves it, the camera on it as play has it.
        camera->transform().setLocalPosition({});
        camera->transform().setLocalRotation(Quaternion::identity());
    }
    void TearDown() override { game.stop(); }

    std::vector<CopterScript*> copters() {
        std::vector<CopterScript*> all;
        for (GameObject* o : game.engine().scene().allObjects())
            if (auto* c = o->getComponent<CopterScript>()) all.push_back(c);
        return all;
    }
};

// Points along the long axis of each blade (the children of a rotor that are much longer than wide).
std::vector<Vector3> bladePoints(GameObject& rotor) {
    std::vector<Vector3> points;
    for (size_t c = 0; c < rotor.transform().childCount(); ++c) {
        Transform* child = &rotor.transform().getChild(c);
        const Vector3 s = child->localScale();
        const bool alongX = s.x > 4 * std::max(s.y, s.z), alongZ = s.z > 4 * std::max(s.x, s.y),
                   alongY = s.y > 4 * std::max(s.x, s.z);
        if (!alongX && !alongY && !alongZ) continue;
        for (int i = 0; i <= 40; ++i) {
            const float t = -0.5f + static_cast<float>(i) / 40;
            points.push_back(child->transformPoint({alongX ? t : 0, alongY ? t : 0, alongZ ? t : 0}));
        }
    }
    return points;
}

}  // namespace

TEST_F(View, NoRotorBladeEntersThePictureAtAnyAngleOfItsTurn) {
    for (float pitch : {0.0f, -kPitchMarginDegrees}) {
        camera->transform().setLocalRotation(Quaternion::euler(pitch, 0, 0));
        for (CopterScript* copter : copters()) {
            copter->gameObject()->setActive(true);
            std::vector<GameObject*> rotors;
            for (const Ref<GameObject>& p : copter->mainPropellers)
                if (p) rotors.push_back(p.get());
            if (copter->rearPropeller) rotors.push_back(copter->rearPropeller.get());
            ASSERT_FALSE(rotors.empty());
            for (GameObject* rotor : rotors) {
                SCOPED_TRACE(copter->gameObject()->name() + "/" + rotor->name());
                const Quaternion own = rotor->transform().localRotation();
                for (int degrees = 0; degrees < 180; degrees += 5) {
                    // Main rotors turn about their up axis, tail rotors about their side axis: try both.
                    for (const Vector3 axis : {Vector3{0, 1, 0}, Vector3{1, 0, 0}}) {
                        const float a = static_cast<float>(degrees);
                        rotor->transform().setLocalRotation(own * Quaternion::euler(axis * a));
                        const Frustum view = camera->frustum();
                        for (const Vector3& p : bladePoints(*rotor))
                            ASSERT_FALSE(view.contains(p)) << "at " << degrees << " degrees, pitch " << pitch;
                    }
                }
                rotor->transform().setLocalRotation(own);
            }
        }
    }
}

TEST_F(View, TheGunKeepsClearOfTheAirstrikeButtonAndCoversLittleOfThePicture) {
    GameObject* button = nullptr;
    for (GameObject* o : game.engine().scene().allObjects())
        if (o->name() == "AirstrikeButton") button = o;
    ASSERT_NE(button, nullptr);
    // Shown as a level with the airstrike has it.
    for (Transform* t = &button->transform(); t; t = t->parent())
        t->gameObject()->setActive(true);
    const Rect buttonRect = UiLayout::frameOf(*button).screenBounds();
    const Vector2 screen = Canvas::screenSize();
    for (CopterScript* copter : copters()) {
        SCOPED_TRACE(copter->gameObject()->name());
        copter->gameObject()->setActive(true);
        WeaponController* gun = copter->currentWeapon.get();
        if (!gun) continue;  // the copter not in use carries no weapon yet
        // The screen rectangle around every drawn part of the gun at rest.
        float x0 = screen.x, y0 = screen.y, x1 = 0, y1 = 0;
        for (MeshRenderer* r : gun->gameObject()->getComponentsInChildren<MeshRenderer>()) {
            if (!r->gameObject()->activeInHierarchy()) continue;
            const Bounds b = r->bounds();
            for (int corner = 0; corner < 8; ++corner) {
                const Vector3 c{corner & 1 ? b.max().x : b.min().x, corner & 2 ? b.max().y : b.min().y,
                                corner & 4 ? b.max().z : b.min().z};
                const Vector3 s = camera->worldToScreenPoint(c);
                if (s.z <= 0) continue;
                x0 = std::min(x0, std::clamp(s.x, 0.0f, screen.x));
                x1 = std::max(x1, std::clamp(s.x, 0.0f, screen.x));
                y0 = std::min(y0, std::clamp(s.y, 0.0f, screen.y));
                y1 = std::max(y1, std::clamp(s.y, 0.0f, screen.y));
            }
        }
        ASSERT_LT(x0, x1);
        const Rect gunRect{x0, y0, x1 - x0, y1 - y0};
        const float share = gunRect.width * gunRect.height / (screen.x * screen.y);
        std::printf("%s: the gun's screen box is %.0f..%.0f x %.0f..%.0f, %.1f %% of the picture\n",
                    copter->gameObject()->name().c_str(), x0, x1, y0, y1, share * 100);
        const bool overlaps = gunRect.x < buttonRect.xMax() && buttonRect.x < gunRect.xMax() &&
                              gunRect.y < buttonRect.yMax() && buttonRect.y < gunRect.yMax();
        EXPECT_FALSE(overlaps) << "the airstrike button sits on the gun";
        EXPECT_LT(share, 0.1f);
    }
}
