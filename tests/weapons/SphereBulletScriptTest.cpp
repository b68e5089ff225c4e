#include <gtest/gtest.h>

#include "weapons/WeaponTestScene.h"

namespace rl::test::weapons {
namespace {

TEST(ProjectileImpact, TheSurfaceTagChoosesTheEffectAndMissingOnesFallBackToTheDefault) {
    struct Case {
        const char* tag;
        const char* effect;  // name of the effect that must play; "" for none
    };
    const Case cases[] = {{"water", "Water"},      {"island", "Default"},
                          {"Untagged", "Default"}, {"rock", "Default"},  // no rock effect set
                          {"vehicle", "Vehicle"},  {"sky", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        WeaponScene s(0, true);
        WeaponController* w = s.makeWeapon(WeaponType::Gatling, 1);
        ASSERT_NE(w, nullptr);
        SphereBulletScript* b = w->bulletsPool[0].get();
        Transform* bt = &b->transform();
        b->explosionFX = s.makeEffect("Default", bt);
        b->waterExplosionFX = s.makeEffect("Water", bt);
        b->vehicleExplosionFX = s.makeEffect("Vehicle", bt);
        GameObject* body = s.scene.createObject("Body", bt);
        b->bulletBodyGO = body;
        GameObject* target = s.scene.createObject("Target");
        target->setTag(c.tag);

        w->Shoot(Vector3(3, 4, 20), target);
        // An instant projectile bursts and hands its hit on in the same call.
        ASSERT_EQ(hits().size(), 1u);
        EXPECT_EQ(hits()[0].object, target);
        EXPECT_LT((hits()[0].point - Vector3(3, 4, 20)).magnitude(), 1e-4f);
        ParticleSystem* played = b->actualParticleSystem.get();
        if (std::string(c.effect).empty()) {
            EXPECT_EQ(played, nullptr);
            EXPECT_TRUE(body->activeSelf()) << "the body stays until the timer hides it";
        } else {
            ASSERT_NE(played, nullptr);
            EXPECT_EQ(played->name(), c.effect);
            EXPECT_TRUE(played->isPlaying());
            EXPECT_LT((played->transform().position() - Vector3(3, 4.5f, 20)).magnitude(), 1e-4f);
            EXPECT_FALSE(body->activeSelf());
        }
        s.frames(140);  // 2.33 s: still shown
        EXPECT_TRUE(b->gameObject()->activeSelf());
        s.frames(20);
        EXPECT_FALSE(b->gameObject()->activeSelf());
    }
}

TEST(ProjectileFlight, TheSpreadIsHorizontalAndWithinTheAccuracityAroundTheAimPoint) {
    WeaponScene s(5);
    WeaponController* w = s.makeWeapon(WeaponType::Gatling, 35);
    ASSERT_NE(w, nullptr);
    const Vector3 aim(10, 3, 40);
    for (int i = 0; i < 30; ++i)
        w->Shoot(aim, nullptr);
    s.frames(60);
    ASSERT_EQ(hits().size(), 30u);
    float widest = 0;
    for (const Hit& h : hits()) {
        EXPECT_LE(std::abs(h.point.x - aim.x), 5 + 1e-4f);
        EXPECT_LE(std::abs(h.point.z - aim.z), 5 + 1e-4f);
        EXPECT_NEAR(h.point.y, aim.y, 1e-4f);
        EXPECT_EQ(h.object, nullptr) << "a missing hit object is passed on as missing";
        widest = std::max(widest, std::abs(h.point.x - aim.x));
    }
    EXPECT_GT(widest, 1.0f);  // the spread is really applied
}

TEST(ProjectileFlight, TheFlightTimeIsTheDistanceOverTheSpeed) {
    WeaponScene s;
    WeaponController* w = s.makeWeapon(WeaponType::Gatling, 1);
    ASSERT_NE(w, nullptr);
    // The muzzle is at z = 1; the aim point is 50 units further: 0.5 s at 100 units per second.
    w->Shoot(Vector3(0, 0, 51), nullptr);
    s.frames(27);
    EXPECT_TRUE(hits().empty());
    s.frames(6);
    EXPECT_EQ(hits().size(), 1u);
    EXPECT_FLOAT_EQ(w->bulletsPool[0]->transform().localScale().x, 1);
}

}  // namespace
}  // namespace rl::test::weapons
