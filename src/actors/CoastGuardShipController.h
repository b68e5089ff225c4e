#pragma once
// The coast guard ship of boat levels. The gunner mans its deck cannon instead of the copter's weapon: one cannon
// with its own projectile pool, fire interval (counted per frame) and recoil, aimed straight at what the crosshair
// ray hits. A Moving ship sails its spline once a stage is active and, at the end of it, ends the stage. The ship
// also holds the camera points of boat levels and swaps its crew figure for the gunner's hands while playing.
#include <string>
#include <vector>

#include "game/GameEnums.h"
#include "platform/content/TypeBuilder.h"
#include "platform/core/Ref.h"
#include "platform/graphics/AudioSource.h"
#include "platform/graphics/ParticleSystem.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/spline/SplineFollower.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenHandle.h"
#include "weapons/SleeveDispencerScript.h"
#include "weapons/SphereBulletScript.h"

namespace rl {

class GameControllerScript;
class LevelController;

class CoastGuardShipController : public Component {
    RL_COMPONENT(CoastGuardShipController, Component)
public:
    BoatType boatType = BoatType::Idle;
    Ref<GameControllerScript> gameController;    // set when the level is enabled
    Ref<SleeveDispencerScript> sleeveDispencer;  // kept for the content
    Ref<LevelController> levelController;        // set when the level is enabled
    Ref<GameObject> bulletSpawnPoint;
    int bulletsPoolSize = 35;
    std::vector<Ref<SphereBulletScript>> bulletsPool;
    int bulletsPoolCounter = 0;
    std::string sphereBulletPrefab;                            // template path of one projectile
    Ref<GameObject> blueManGO;                                 // the crew figure at the gun
    Ref<GameObject> gunnerHandsGO;                             // the gunner's hands on the gun
    Ref<GameObject> gunObject;                                 // turns towards the target
    std::vector<Ref<SleeveDispencerScript>> sleeveDispencers;  // kept for the content
    std::vector<Ref<GameObject>> gunBase;                      // one per cannon level
    std::vector<Ref<GameObject>> gunPole;                      // one per cannon level
    std::vector<Ref<GameObject>> sleves0;                      // the feed of cannon level 0, five objects
    std::vector<Ref<GameObject>> sleves1;                      // the feed of cannon level 1
    Ref<GameObject> sleeve1, sleeve2, sleeve3, sleeve4, sleeve5;
    Vector3 sleve1Pos, sleve2Pos, sleve3Pos, sleve4Pos, sleve5Pos;
    Ref<ParticleSystem> shootFX;
    Ref<AudioSource> shootFXAudio;  // taken from shootFX; the ship's cannon plays no shot sound
    Ref<AudioSource> copterAS;      // kept for the content
    bool isShooting = false;
    float hapticCounter = 0, maxHapticCounter = 0.06f;  // kept for the content
    float shootFxCounter = 1;                           // seconds of shooting; counted only
    bool isWeaponActive = false;
    float weaponDelay = 0.5f;  // seconds between shots
    float currentWeaponDelaycounter = 0;
    Ref<GameObject> startCamPosition;  // camera point before the level starts
    Ref<GameObject> shootCamPosition;  // camera point while playing
    Ref<SplineFollower> splineController;
    int cannonLevel = -1;
    // The idle sway authored on the ship until it sails: degrees of roll (0: none) and seconds per swing.
    float idleRollDegrees = 0;
    float idleRollSeconds = 2.2f;

    void awake() override;
    void start() override;
    void update() override;

    void init();
    void activateWeapon(int _cannonLevel);
    bool isWeaponReady() const { return isWeaponActive && currentWeaponDelaycounter <= 0; }
    void Shoot(const Vector3& pos, GameObject* _gameObject);
    void rotateGunTo(const Vector3& _pos);
    void showHandsHideBlueMan();
    void showBlueManHideHands();
    void startMoving();
    void updateCamPosition();
    void onEndSplineReached();
    void deactivateWeapon() { isWeaponActive = false; }
    void stopShooting();
    bool isMovingShip() const { return boatType == BoatType::Moving; }

private:
    void launchBullet(const Vector3& pos, GameObject* target);
    float shotDamage() const;
    void recoilAndFeed();

    TweenHandle<Tween> idleSway_;
};

}  // namespace rl
