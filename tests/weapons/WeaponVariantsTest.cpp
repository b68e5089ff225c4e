/*
 * Checks two special copter weapons, a four-barrel cannon and a pair of side rocket pods, by
 * firing them in a small stepped world. Each test builds a WeaponScene, loads the weapon from a
 * template under the copter, hangs muzzles and effects on it, activates it and then calls Shoot.
 * Results are read from the weapon's own state: the pooled projectile's position tells which
 * muzzle fired, and flashes, casing counters and local positions tell the rest. Activation must
 * come before the first shot, and time passes only when a test steps frames.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "weapons/Cannon22WeaponController.h"
#include "weapons/SideRocketsWeaponController.h"
#include "weapons/WeaponTestScene.h"

namespace rl::test::weapons {
namespace {

// A template of the variant under the copter, its projectile pool made at creation.
template <class T>
T* makeVariant(WeaponScene& s, const std::string& type, WeaponType weaponType, int poolSize = 8) {
    // The name "bullet" refers to the projectile template that the WeaponScene constructor writes
    // to its content folder, so the scene must exist first.
    const std::string json = R"({"name": "Weapon", "components": [{"type": ")" + type + R"(", "weaponType": ")" +
                             std::string(enumName(weaponType)) + R"(", "bulletPrefab": "bullet", "bulletsPoolSize": )" +
                             std::to_string(poolSize) + "}]}";
    TemplateLoader loader;
    LoadResult r = loader.instantiateFromJson(s.scene, *Json::parse(json), "tests/weapons", &s.copter->transform());
    // Null when the template fails to load, so callers assert on the result before using it.
    // Unlike WeaponScene::makeWeapon, nothing is activated and no muzzles are attached here.
    return r.ok() ? r.root->getComponent<T>() : nullptr;
}

GameObject* child(WeaponScene& s, GameObject& parent, const std::string& name, const Vector3& local) {
    GameObject* o = s.scene.createObject(name, &parent.transform());
    o->transform().setLocalPosition(local);
    return o;
}

// The four-barrel cannon with both weapon levels modelled: barrels and muzzles side by side along x = 1 + level.
struct Cannon22 : testing::Test {
    WeaponScene s;
    Cannon22WeaponController* w = nullptr;
    // Indexed by barrel, like the weapon's sleeveDispencers. The scene owns the components, so
    // these pointers are good only as long as it lives.
    std::vector<SleeveDispencerScript*> casings;

    void SetUp() override {
        w = makeVariant<Cannon22WeaponController>(s, "Cannon22WeaponController", WeaponType::Cannon22);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use w
        // unchecked.
        ASSERT_NE(w, nullptr);
        GameObject& root = *w->gameObject();
        for (int level = 0; level < 2; ++level) {
            GameObject* body = child(s, root, "Body" + std::to_string(level), {});
            w->gunBody.emplace_back(body);
            w->gunBodyL.emplace_back(child(s, *body, "Left", {0, 0, 1}));
            w->gunBodyR.emplace_back(child(s, *body, "Right", {0, 0, -1}));
            for (int b = 0; b < 4; ++b) {
                // Barrel 2 sits at (1, 0, 2) for level 0 and at (2, 0, 2) for level 1, so a
                // projectile's start position identifies both level and barrel. The muzzle is a
                // sibling of the barrel, not its child, so a barrel's kick does not carry it
                // along.
                const Vector3 at{1.0f + static_cast<float>(level), 0, static_cast<float>(b)};
                (level ? w->barrelsLvl1 : w->barrelsLvl0).emplace_back(child(s, *body, "Barrel", at));
                (level ? w->bulletSpawnPoints1 : w->bulletSpawnPoints0).emplace_back(child(s, *body, "Muzzle", at));
            }
        }
        w->shootFX = s.makeEffect("Flash", &root.transform());
        for (int b = 0; b < 4; ++b) {
            auto* d = s.scene.createObject("Casings")->addComponent<SleeveDispencerScript>();
            casings.push_back(d);
            w->sleeveDispencers.emplace_back(d);
        }
    }

    // Fires one shot and answers where its projectile left from.
    Vector3 shoot() {
        // Shoot moves the counter on, so the slot is noted first. The position is read before any
        // frame is stepped, while the projectile is still at its muzzle.
        const int before = w->bulletsPoolCounter;
        w->Shoot({0, 0, 50}, nullptr);
        return w->bulletsPool[static_cast<size_t>(before)]->transform().position();
    }
};

}  // namespace

TEST_F(Cannon22, BarrelsFireInTurnEachWithItsMuzzleFlashCasingAndSideOfRecoil) {
    w->activate(s.copter, 0);
    w->activateWeapon();
    // Five shots visit barrels 0, 1, 2, 3 and 0 again, which covers the wrap-around.
    for (int shot = 0; shot < 5; ++shot) {
        SCOPED_TRACE(shot);
        const int b = shot % 4;
        // Clears flashes left from the previous shot, so that a playing one can only come from
        // this shot.
        for (const Ref<ParticleSystem>& fx : w->shootFXs)
            fx->stop(true, ParticleStopBehavior::StopEmittingAndClear);
        const Vector3 from = shoot();
        EXPECT_EQ(from, w->bulletSpawnPoints0[static_cast<size_t>(b)]->transform().position());
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(w->shootFXs[static_cast<size_t>(i)]->isPlaying(), i == b);
            EXPECT_EQ(w->shootFXs[static_cast<size_t>(i)]->transform().parent(),
                      &w->bulletSpawnPoints0[static_cast<size_t>(i)]->transform());
        }
        // Shots 0 to 3 bring each dispenser to 1; shot 4 brings the first one to 2.
        EXPECT_EQ(casings[static_cast<size_t>(b)]->spawnCounter, shot / 4 + 1);
        EXPECT_EQ(w->currentBarrelIndex, (b + 1) % 4);
        // Two frames into the kick: the barrel and the body half of its side are back, the other half is not.
        const float barrelRest = w->barrelsLvl0[static_cast<size_t>(b)]->transform().localPosition().x;
        s.frames(2);
        EXPECT_LT(w->barrelsLvl0[static_cast<size_t>(b)]->transform().localPosition().x, barrelRest);
        // Even barrels push back the right half of the body, odd ones the left. Both halves rest
        // at x = 0, so a negative x is recoil.
        GameObject* firing = (b % 2 == 0 ? w->gunBodyR : w->gunBodyL)[0].get();
        GameObject* other = (b % 2 == 0 ? w->gunBodyL : w->gunBodyR)[0].get();
        EXPECT_LT(firing->transform().localPosition().x, 0);
        EXPECT_EQ(other->transform().localPosition().x, 0);
        s.frames(30);  // every kick is home again
    }
}

TEST_F(Cannon22, AtWeaponLevelOneTheLevelOneMuzzlesFireAndOnlyThatBodyShows) {
    w->activate(s.copter, 1);
    w->activateWeapon();
    EXPECT_FALSE(w->gunBody[0]->activeSelf());
    EXPECT_TRUE(w->gunBody[1]->activeSelf());
    for (int b = 0; b < 4; ++b)
        EXPECT_EQ(shoot(), w->bulletSpawnPoints1[static_cast<size_t>(b)]->transform().position());
}

TEST(SideRockets, PodsFireLeftFirstThenAlternateEveryHalfSecondWith200Damage) {
    WeaponScene s;
    auto* w = makeVariant<SideRocketsWeaponController>(s, "SideRocketsWeaponController", WeaponType::SideRockets);
    ASSERT_NE(w, nullptr);
    w->bulletSpawnPointL = child(s, *w->gameObject(), "Left", {-2, 0, 0});
    w->bulletSpawnPointR = child(s, *w->gameObject(), "Right", {2, 0, 0});
    w->shootFX_L = s.makeEffect("FlashL");
    w->shootFX_R = s.makeEffect("FlashR");
    s.copter->shootFX_L_point = child(s, *s.copter->gameObject(), "LPoint", {-2, 0, 0});
    s.copter->shootFX_R_point = child(s, *s.copter->gameObject(), "RPoint", {2, 0, 0});
    s.copter->sideRocketsWeapon = w;
    s.copter->activateSideRocketsWeapon();
    EXPECT_FLOAT_EQ(w->weaponDelay, 0.5f);
    EXPECT_FLOAT_EQ(w->bulletDamage, 200);
    EXPECT_EQ(w->shootFX_L->transform().parent(), &s.copter->shootFX_L_point->transform());

    std::vector<float> sides;
    int framesBetween = 0;
    // Four shots need three gaps of about 30 frames, roughly 90 in all; the cap of 130 ends the
    // loop if the weapon stops becoming ready.
    for (int frame = 0; frame < 130 && sides.size() < 4; ++frame) {
        if (w->isWeaponReady()) {
            w->shootFX_L->stop(true, ParticleStopBehavior::StopEmittingAndClear);
            w->shootFX_R->stop(true, ParticleStopBehavior::StopEmittingAndClear);
            const int slot = w->bulletsPoolCounter;
            w->Shoot({0, 0, 80}, nullptr);
            // The pods sit at x = -2 and x = 2, so the sign alone names the side that fired.
            const float x = w->bulletsPool[static_cast<size_t>(slot)]->transform().position().x;
            sides.push_back(x);
            // The flash of the side that has just fired.
            EXPECT_EQ(w->shootFX_L->isPlaying(), x < 0);
            EXPECT_EQ(w->shootFX_R->isPlaying(), x > 0);
            // The first shot has no earlier one to measure from.
            if (sides.size() >= 2) {
                EXPECT_GE(framesBetween, 29);  // 0.5 s, give or take one physics tick
            }
            framesBetween = 0;
        }
        s.frame();
        ++framesBetween;
    }
    // Must be fatal, because the checks below index all four entries.
    ASSERT_EQ(sides.size(), 4u);
    EXPECT_LT(sides[0], 0);
    EXPECT_GT(sides[1], 0);
    EXPECT_LT(sides[2], 0);
    EXPECT_GT(sides[3], 0);
}

TEST(SideRockets, APodHiddenByArmingASlotWeaponFiresAgainOnTheNextBackViewLevel) {
    WeaponScene s;
    auto* pods = makeVariant<SideRocketsWeaponController>(s, "SideRocketsWeaponController", WeaponType::SideRockets);
    WeaponController* gun = s.makeWeapon(WeaponType::Gatling);
    ASSERT_TRUE(pods && gun);
    s.copter->sideRocketsWeapon = pods;
    s.copter->weapons = {gun};
    s.copter->activateSideRocketsWeapon();
    s.copter->activateWeapon(0, 0);  // the next common level: the pods are put away
    ASSERT_FALSE(pods->gameObject()->activeSelf());
    s.copter->activateSideRocketsWeapon();
    pods->Shoot({0, 0, 80}, nullptr);
    // 40 frames are about 0.67 s, longer than the pods' 0.5 s delay.
    s.frames(40);  // the interval runs out only while the pods are out
    EXPECT_TRUE(pods->isWeaponReady());
}

}  // namespace rl::test::weapons
