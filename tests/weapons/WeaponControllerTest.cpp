#include <gtest/gtest.h>

#include <map>

#include "platform/services/ServiceHub.h"
#include "weapons/WeaponTestScene.h"

namespace rl::test::weapons {
namespace {

// Holds the fire as the level does: after each physics tick's fixedUpdate, shoot when the weapon is ready.
struct HeldFire {
    WeaponScene& s;
    WeaponController& weapon;
    std::map<long, int> shotsPerTick;
    int hook = -1;
    HeldFire(WeaponScene& scene, WeaponController& w) : s(scene), weapon(w) {
        hook = s.engine.addHook(Engine::Phase::PhysicsStep, [this] {
            if (weapon.isWeaponReady()) {
                weapon.Shoot(Vector3(0, 0, 50), nullptr);
                ++shotsPerTick[s.engine.physicsTicks()];
            }
        });
    }
    ~HeldFire() { s.engine.removeHook(hook); }
};

TEST(WeaponFireInterval, HeldFireShootsAtMostOncePerPhysicsTickOnAWholeNumberOfSteps) {
    struct Case {
        WeaponType type;
        float interval;
        long ticksBetweenShots;  // at a 0.02 s step
    };
    const Case cases[] = {
        {WeaponType::Laser, 0.0125f, 1},  // shorter than a step: still one shot per tick
        {WeaponType::Gatling, 0.05f, 3},
        {WeaponType::Cannon, 0.09f, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(enumName(c.type));
        WeaponScene s;
        WeaponController* w = s.makeWeapon(c.type, 35, c.interval);
        ASSERT_NE(w, nullptr);
        HeldFire fire(s, *w);
        s.frames(90);  // 1.5 s, 75 ticks
        ASSERT_GE(fire.shotsPerTick.size(), 5u);
        long previous = -1;
        for (const auto& [tick, shots] : fire.shotsPerTick) {
            EXPECT_EQ(shots, 1) << "tick " << tick;
            if (previous >= 0) {
                EXPECT_EQ(tick - previous, c.ticksBetweenShots) << "tick " << tick;
            }
            previous = tick;
        }
    }
}

TEST(WeaponFireInterval, AnUnarmedWeaponIsNeverReadyAndANegativeIntervalAlwaysIs) {
    WeaponScene s;
    WeaponController* w = s.makeWeapon(WeaponType::Gatling, 5, -1);
    ASSERT_NE(w, nullptr);
    w->deactivateWeapon();
    EXPECT_FALSE(w->isWeaponReady());
    w->activateWeapon();
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(w->isWeaponReady());
        w->Shoot(Vector3(0, 0, 10), nullptr);
    }
}

TEST(WeaponPool, ShotsTakeProjectilesInRingOrderAndEachHandsItsHitToTheDamageRoutine) {
    WeaponScene s;
    WeaponController* w = s.makeWeapon(WeaponType::Gatling, 3);
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->bulletsPool.size(), 3u);
    for (const auto& b : w->bulletsPool) {
        EXPECT_EQ(b->transform().parent(), &s.holder->transform());
        EXPECT_FALSE(b->gameObject()->activeSelf());
    }
    w->bulletDamage = 7;
    GameObject* target = s.scene.createObject("Target");
    std::vector<SphereBulletScript*> fired;
    const Vector3 aims[] = {{0, 0, 20}, {5, 1, 30}, {-5, 2, 10}, {0, -1, 40}};
    for (const Vector3& aim : aims) {
        const SphereBulletScript* next = w->bulletsPool[static_cast<size_t>(w->bulletsPoolCounter)].get();
        w->Shoot(aim, target);
        fired.push_back(const_cast<SphereBulletScript*>(next));
        EXPECT_TRUE(next->gameObject()->activeSelf());
    }
    EXPECT_EQ(fired[0], w->bulletsPool[0].get());
    EXPECT_EQ(fired[1], w->bulletsPool[1].get());
    EXPECT_EQ(fired[2], w->bulletsPool[2].get());
    EXPECT_EQ(fired[3], w->bulletsPool[0].get());  // the fourth shot reuses the first slot

    // The first projectile was relaunched before it landed: its first flight ends without a hit.
    s.frames(60);
    ASSERT_EQ(hits().size(), 3u);
    std::vector<Vector3> points;
    for (const Hit& h : hits()) {
        EXPECT_EQ(h.damage, 7);
        EXPECT_EQ(h.radius, 1);
        EXPECT_EQ(h.object, target);
        EXPECT_EQ(h.level, s.level);  // the game controller's current act's level
        points.push_back(h.point);
    }
    auto landed = [&](const Vector3& p) {
        for (const Vector3& q : points)
            if ((q - p).magnitude() < 1e-3f) return true;
        return false;
    };
    EXPECT_TRUE(landed(aims[1]));
    EXPECT_TRUE(landed(aims[2]));
    EXPECT_TRUE(landed(aims[3]));
}

TEST(WeaponPool, ResetAllBulletsEndsFlightsWithoutDamageAndTheSafetyTimerHidesThem) {
    WeaponScene s;
    WeaponController* w = s.makeWeapon(WeaponType::Gatling, 2);
    ASSERT_NE(w, nullptr);
    w->Shoot(Vector3(0, 0, 90), nullptr);
    s.frames(10);
    w->resetAllBullets();
    s.frames(120);
    EXPECT_TRUE(hits().empty());
    EXPECT_TRUE(w->bulletsPool[0]->gameObject()->activeSelf());
    s.frames(10 * 60);
    EXPECT_FALSE(w->bulletsPool[0]->gameObject()->activeSelf());
}

TEST(WeaponAim, GunAnglesFollowTheCrosshairsPlaceOnTheScreenWithinTheLimits) {
    struct Case {
        float x, y;  // fractions of the screen
        float yaw, pitch;
    };
    const Case cases[] = {
        {0.2f, 0.4f, 96, 0},  {1.0f, 0.4f, 105, 0},  {0.0f, 0.4f, 88, 0},
        {0.2f, 1.0f, 96, 20}, {0.2f, 0.0f, 96, -20}, {0.4f, 0.6f, 104, 10},
    };
    WeaponScene s;
    WeaponController* w = s.makeWeapon(WeaponType::Gatling);
    ASSERT_NE(w, nullptr);
    GameObject* gun = s.scene.createObject("Gun", &w->transform());
    GameObject* body = s.scene.createObject("Body", &gun->transform());
    w->gunObject = gun;
    w->gunBody = {body, body};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        w->rotateGunTo(Vector3(c.x * WeaponScene::screenWidth, c.y * WeaponScene::screenHeight, 0), Vector3());
        const Quaternion expectedYaw = Quaternion::euler(0, c.yaw, 0);
        const Quaternion expectedPitch = Quaternion::euler(0, 0, c.pitch);
        EXPECT_LT(Quaternion::angle(gun->transform().localRotation(), expectedYaw), 0.05f);
        EXPECT_LT(Quaternion::angle(body->transform().localRotation(), expectedPitch), 0.05f);
    }
}

TEST(WeaponMuzzleFlash, FastWeaponsFlashOnTheFirstShotThenOnlyAfterAFlashPeriodOfFire) {
    WeaponScene s;
    WeaponController* w = s.makeWeapon(WeaponType::Gatling, 35, 0.02f);
    ASSERT_NE(w, nullptr);
    ParticleSystem* flash = s.makeEffect("Flash", &w->transform());
    w->shootFX = flash;
    w->activate(s.copter, 0);
    w->Shoot(Vector3(0, 0, 20), nullptr);
    EXPECT_TRUE(flash->isPlaying()) << "the very first shot flashes";
    EXPECT_EQ(w->shootFxCounter, 0);

    w->stopShooting();
    flash->stop(true, ParticleStopBehavior::StopEmittingAndClear);
    w->Shoot(Vector3(0, 0, 20), nullptr);
    EXPECT_FALSE(flash->isPlaying()) << "the first shot after a stop does not";
    s.frames(6);  // 0.1 s of fire: below every threshold
    w->Shoot(Vector3(0, 0, 20), nullptr);
    EXPECT_FALSE(flash->isPlaying());
    s.frames(6);  // 0.2 s: above every threshold
    w->Shoot(Vector3(0, 0, 20), nullptr);
    EXPECT_TRUE(flash->isPlaying());
}

TEST(WeaponMuzzleFlash, TheCannonFlashesACopyUnderTheCopterOnEveryShot) {
    WeaponScene s;
    WeaponController* w = s.makeWeapon(WeaponType::Cannon, 35, 0.7f);
    ASSERT_NE(w, nullptr);
    w->shootFX = s.makeEffect("CannonFlash", &w->transform());
    w->activate(s.copter, 0);
    const size_t before = s.copter->transform().childCount();
    for (int i = 0; i < 3; ++i)
        w->Shoot(Vector3(0, 0, 20), nullptr);
    EXPECT_EQ(s.copter->transform().childCount(), before + 3);
    s.frames(12 * 60);  // each copy removes itself once its particles are gone
    EXPECT_EQ(s.copter->transform().childCount(), before);
}

TEST(WeaponCannon, TheSpentCaseShowsOnlyInPlayAndEveryShotFeedsTheNextRoundAndRecoils) {
    WeaponScene s;
    WeaponController* w = s.makeWeapon(WeaponType::Cannon, 35, 0.7f);
    ASSERT_NE(w, nullptr);
    std::vector<Ref<GameObject>> feed;
    for (int i = 0; i < 5; ++i) {
        GameObject* g = s.scene.createObject("Feed" + std::to_string(i), &w->transform());
        g->transform().setLocalPosition(Vector3(0, 0, static_cast<float>(i)));
        feed.emplace_back(g);
    }
    GameObject* base = s.scene.createObject("Base", &w->transform());
    w->sleves1 = feed;
    w->gunBase = {nullptr, base};
    w->shootFX = s.makeEffect("Flash", &w->transform());  // the feed is taken with the flash set-up
    w->activate(s.copter, 1);
    ASSERT_EQ(w->sleeve5.get(), feed[4].get());
    EXPECT_FALSE(feed[4]->activeSelf()) << "the spent case is hidden in the menu";
    w->repositionWeaponForIngame();
    EXPECT_TRUE(feed[4]->activeSelf());

    w->Shoot(Vector3(0, 0, 20), nullptr);
    s.frames(4);  // mid-recoil
    EXPECT_LT(base->transform().localPosition().z, 0);
    s.frames(60);
    EXPECT_LT((base->transform().localPosition() - Vector3()).magnitude(), 1e-4f) << "back at rest";
    EXPECT_LT((feed[1]->transform().localPosition() - Vector3(0, 0, 0)).magnitude(), 1e-4f) << "moved to the first";
    EXPECT_LT((feed[0]->transform().localPosition() - Vector3(0, 0, -0.1f)).magnitude(), 1e-4f);
    EXPECT_LT((feed[4]->transform().localPosition() - Vector3(0, 0.3f, 4 - 1.3f)).magnitude(), 1e-4f);
    EXPECT_LT((feed[3]->transform().localPosition() - Vector3(0, 0, 3)).magnitude(), 1e-4f) << "untouched";

    // The next shot starts every piece from its rest again.
    w->Shoot(Vector3(0, 0, 20), nullptr);
    EXPECT_LT((feed[1]->transform().localPosition() - Vector3(0, 0, 1)).magnitude(), 1e-4f);
}

TEST(WeaponLaser, TheTrailIsSmallOnWaterAndLargeOnGround) {
    WeaponScene s;
    WeaponController* w = s.makeWeapon(WeaponType::Laser, 35, 0.0125f);
    ASSERT_NE(w, nullptr);
    GameObject* pole = s.scene.createObject("Pole", &w->transform());
    w->laserPole = pole;
    ParticleSystem* trail = s.makeEffect("Trail");
    w->floorTrail = trail;
    GameObject* water = s.scene.createObject("Water");
    water->setTag("water");
    GameObject* ground = s.scene.createObject("Ground");

    w->Shoot(Vector3(1, 0, 20), ground);
    EXPECT_TRUE(pole->activeSelf());
    EXPECT_TRUE(w->floorTrailActive);
    w->Shoot(Vector3(2, 0, 20), water);
    EXPECT_FALSE(w->floorTrailActive);
    EXPECT_FLOAT_EQ(trail->transform().localScale().x, 0.75f);
    EXPECT_LT((trail->transform().position() - Vector3(2, 0, 20)).magnitude(), 1e-4f);
    w->Shoot(Vector3(3, 0, 20), ground);
    EXPECT_TRUE(w->floorTrailActive);
    EXPECT_FLOAT_EQ(trail->transform().localScale().x, 1.5f);
    w->stopShooting();
    EXPECT_FALSE(pole->activeSelf());
    EXPECT_FALSE(w->floorTrailActive);
}

TEST(WeaponFeedback, HeldFireFeelsAHapticAtMostEveryNinetyMillisecondsAndOnlyInAnActiveLevel) {
    for (LevelState state : {LevelState::Active, LevelState::Idle}) {
        SCOPED_TRACE(enumName(state));
        WeaponScene s;
        ServiceHub hub({.dataDir = s.contentDir / "data"});
        s.level->levelState = state;
        WeaponController* w = s.makeWeapon(WeaponType::Gatling, 35, 0.02f);
        ASSERT_NE(w, nullptr);
        const long start = s.engine.physicsTicks();
        {
            HeldFire fire(s, *w);
            s.frames(60);
        }
        const long ticks = s.engine.physicsTicks() - start;
        ASSERT_GE(ticks, 45);
        // 0.09 s runs down in five 0.02 s ticks.
        EXPECT_EQ(s.logCount("haptics: Light"), state == LevelState::Active ? (ticks + 4) / 5 : 0);
    }
}

TEST(WeaponFeedback, TheShotSoundPlaysWithTheFlashOnlyWithSoundOnInAnActiveLevel) {
    struct Case {
        LevelState state;
        int soundEnabled;
        bool plays;
    };
    const Case cases[] = {{LevelState::Active, 1, true}, {LevelState::Active, 0, false}, {LevelState::Idle, 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(enumName(c.state)) + " sound " + std::to_string(c.soundEnabled));
        WeaponScene s;
        s.level->levelState = c.state;
        s.player->isSoundEnabled = c.soundEnabled;
        WeaponController* w = s.makeWeapon(WeaponType::Cannon, 35, 0.7f);
        ASSERT_NE(w, nullptr);
        ParticleSystem* flash = s.makeEffect("Flash", &w->transform());
        AudioSource* sound = flash->gameObject()->addComponent<AudioSource>();
        sound->playOnAwake = false;
        sound->clip = "shot";
        sound->stop();
        w->shootFX = flash;
        w->activate(s.copter, 0);
        EXPECT_EQ(w->shootFXAudio.get(), sound);
        w->Shoot(Vector3(0, 0, 20), nullptr);
        EXPECT_EQ(sound->isPlaying(), c.plays);
    }
}

TEST(WeaponTwinGatling, ProjectilesLeaveFromOneSideUntilItFlashesAndTheClustersSpinOppositeWays) {
    WeaponScene s;
    WeaponController* w = s.makeWeapon(WeaponType::TwinGatling, 35, 0.02f);
    ASSERT_NE(w, nullptr);
    GameObject* left = s.scene.createObject("L", &w->transform());
    GameObject* right = s.scene.createObject("R", &w->transform());
    left->transform().setLocalPosition(Vector3(-1, 0, 0));
    right->transform().setLocalPosition(Vector3(1, 0, 0));
    w->bulletSpawnPointL = left;
    w->bulletSpawnPointR = right;
    w->twinLeft = s.scene.createObject("TwinLeft", &w->transform());
    w->twinRight = s.scene.createObject("TwinRight", &w->transform());
    w->shootFX = s.makeEffect("Flash", &w->transform());
    w->activate(s.copter, 0);
    ASSERT_TRUE(w->shootFX_L && w->shootFX_R);
    EXPECT_EQ(w->shootFX_L->transform().parent(), &left->transform());
    EXPECT_EQ(w->shootFX_R->transform().parent(), &right->transform());
    ParticleSystem* keptLeft = w->shootFX_L.get();
    w->activate(s.copter, 1);
    EXPECT_EQ(w->shootFX_L.get(), keptLeft) << "copies are made once";

    auto muzzleOfNextShot = [&] {
        SphereBulletScript* b = w->bulletsPool[static_cast<size_t>(w->bulletsPoolCounter)].get();
        w->Shoot(Vector3(0, 0, 30), nullptr);
        return b->transform().position();
    };
    EXPECT_LT((muzzleOfNextShot() - left->transform().position()).magnitude(), 1e-4f);  // flashes, side flips
    EXPECT_TRUE(keptLeft->isPlaying());
    EXPECT_LT((muzzleOfNextShot() - right->transform().position()).magnitude(), 1e-4f);
    EXPECT_LT((muzzleOfNextShot() - right->transform().position()).magnitude(), 1e-4f);

    s.frames(3);
    EXPECT_GT(w->currRotLX, w->currRotRX) << "the left cluster spins up faster";
    EXPECT_GT(w->rotVecL.x, 0);
    EXPECT_GT(w->rotVecR.x, 0);
    const Quaternion expectedRight = Quaternion::euler(w->rotVecR * -1.0f);
    EXPECT_LT(Quaternion::angle(w->twinRight->transform().localRotation(), expectedRight), 0.05f);

    w->stopShooting();
    s.frames(120);  // both clusters have run down
    const Vector3 still = w->rotVecL;
    s.frames(10);
    EXPECT_EQ(w->rotVecL.x, still.x);
}

}  // namespace
}  // namespace rl::test::weapons
