#pragma once
// The door gun. One per weapon slot on each copter, only the armed one fires. Between the crosshair ray's hit and a
// projectile on its way it does everything: the model for the weapon level, aiming from the crosshair's screen
// place, the fire interval (run down in physics ticks, so at most one shot per tick), the ring of pooled
// projectiles, casings, muzzle flash, shot sound, haptic, and the moving parts (barrel spin, cannon recoil and
// feed, laser beam and trail). Gatling, Cannon, Laser and TwinGatling are branches of this class; later variants
// override the virtual operations.
#include <string>
#include <vector>

#include "game/GameEnums.h"
#include "platform/content/TypeBuilder.h"
#include "platform/core/Ref.h"
#include "platform/graphics/AudioSource.h"
#include "platform/graphics/ParticleSystem.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "weapons/SleeveDispencerScript.h"
#include "weapons/SphereBulletScript.h"

namespace rl {

class CopterScript;
class GameControllerScript;
class LevelController;

class WeaponController : public Component {
    RL_COMPONENT(WeaponController, Component)
public:
    WeaponType weaponType = WeaponType::None;
    Ref<CopterScript> parentCopterScript;
    Ref<GameObject> ingameWeaponPosition;
    Ref<GameObject> copterViewWeaponPosition;
    float screenXBaseRatio = 0.2f;
    float screenYBaseRatio = 0.4f;
    float yAngleToAdd = 6;
    float minYAngle = 75;
    float maxYAngle = 105;
    float zAngleToAdd = 0;
    float minZAngle = -35;
    float maxZAngle = 20;
    Ref<GameObject> bulletSpawnPoint;
    std::vector<Ref<GameObject>> bulletSpawnPoints;  // Laser: one per weapon level
    Ref<GameObject> bulletSpawnPointL;
    Ref<GameObject> bulletSpawnPointR;
    Ref<ParticleSystem> shootFX;
    Ref<ParticleSystem> shootFX_L;
    Ref<ParticleSystem> shootFX_R;
    Ref<AudioSource> shootFXAudio;
    Ref<GameObject> gunObject;                   // yaws
    std::vector<Ref<GameObject>> miniGunBarrel;  // Gatling: one per weapon level
    std::vector<Ref<GameObject>> gunBody;        // one per weapon level; the shown one pitches
    Ref<GameObject> gunHolder;                   // kept for the content; nothing reads it
    int weaponLevel = 0;
    Ref<GameObject> twinLeft;
    Ref<GameObject> twinRight;
    bool isShooting = false;
    float maxRotx = 100, currRotX = 0, dRotX = 20;
    float maxRotLx = 100, currRotLX = 0, dRotLX = 85;
    float maxRotRx = 100, currRotRX = 0, dRotRX = 72;
    bool shootSide = true;  // true: the left side fires next
    Vector3 rotVec, rotVecR, rotVecL;
    float shootFxCounter = 1;  // starts high so the very first shot flashes
    float hapticCounter = 0;
    float maxHapticCounter = 0.09f;
    bool isWeaponActive = false;
    float weaponDelay = 0;
    float currentWeaponDelaycounter = 0;
    float bulletDamage = 0;
    int bulletsPoolSize = 35;
    std::vector<Ref<SphereBulletScript>> bulletsPool;
    int bulletsPoolCounter = 0;
    std::string bulletPrefab;  // template path of one projectile (carries a SphereBulletScript)
    std::vector<Ref<SleeveDispencerScript>> sleeveDispencers;
    std::vector<Ref<GameObject>> gunBase;  // Cannon: one per weapon level
    std::vector<Ref<GameObject>> gunPole;  // Cannon: one per weapon level
    std::vector<Ref<GameObject>> sleves0;  // Cannon feed of level 0, five objects
    std::vector<Ref<GameObject>> sleves1;  // Cannon feed of level 1, five objects
    Ref<GameObject> sleeve1, sleeve2, sleeve3, sleeve4, sleeve5;
    Vector3 sleve1Pos, sleve2Pos, sleve3Pos, sleve4Pos, sleve5Pos;
    Ref<GameObject> laserPole;
    Ref<ParticleSystem> floorTrail;
    bool floorTrailActive = false;

    void awake() override;
    void fixedUpdate() override;
    void update() override;

    // Builds the projectile pool; runs when the weapon's object is created.
    virtual void init();
    virtual void activate(CopterScript* currentCopterScript, int weaponLevel);
    virtual void applyWeaponPowerUps(int weaponIdex, GameControllerScript* gameController);
    virtual void showActiveWeaponBody(int weaponLevel);
    // One shot at the world point the crosshair ray hit; hitObject is what it hit. Only after isWeaponReady.
    virtual void Shoot(const Vector3& pos, GameObject* hitObject);
    virtual void activateBulletFromPool(const Vector3& pos, GameObject* targetGO);

    void animatePoweruUp();
    void animateLevelUP(ParticleSystem* fx);
    void repositionWeaponForCopterView();
    void repositionWeaponForIngame();
    void activateWeapon();
    void deactivateWeapon();
    // Whether a shot is allowed now; also paces the shot haptic.
    bool isWeaponReady();
    void stopShooting();
    void resetAllBullets();
    // screenPos: the crosshair in pixels; hitPos: the world point its ray hit.
    void rotateGunTo(const Vector3& screenPos, const Vector3& hitPos);

    // The level the copter is bound to, or null.
    LevelController* copterLevel() const;

protected:
    Transform* muzzleFor() const;
    void cannonRecoil();
    void playMuzzleFlash();
    static void spin(float& current, float accel, float max, float startBump, bool shooting, Vector3& angles,
                     GameObject* target, bool negate);
};

}  // namespace rl
