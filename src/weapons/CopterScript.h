#pragma once
// The player's helicopter: its weapons (one per slot plus the side rockets), the gunner and helmets, the decal, the
// rotors, the engine sound, the effects of enemy fire and of its death. During play it tilts towards the aim and,
// on common levels, paces the enemy-fire effects.
#include <vector>

#include "platform/content/TypeBuilder.h"
#include "platform/core/Ref.h"
#include "platform/graphics/AudioSource.h"
#include "platform/graphics/ParticleSystem.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "weapons/WeaponController.h"

namespace rl {

class AirstrikeRocketScript;
class GameControllerScript;
class LevelController;

class CopterScript : public Component {
    RL_COMPONENT(CopterScript, Component)
public:
    Ref<GameControllerScript> gameController;
    Ref<LevelController> levelController;  // set when a level is enabled
    Ref<GameObject> camPreStartPoint;
    Ref<AudioSource> copterAS;
    std::vector<Ref<GameObject>> mainPropellers;  // each with an Animator
    Ref<GameObject> rearPropeller;
    std::vector<Ref<ParticleSystem>> copterDeathPSs;
    Ref<ParticleSystem> firstCopterDeathPS;
    Ref<GameObject> muzzleFxBase;
    std::vector<Ref<ParticleSystem>> muzzleFxs;  // gathered at start from muzzleFxBase's children
    std::vector<Ref<WeaponController>> weapons;  // by weapon slot
    Ref<WeaponController> sideRocketsWeapon;
    Ref<WeaponController> currentWeapon;
    std::vector<Ref<AirstrikeRocketScript>> airstrikeRockets;
    int airstrikeRocketsCount = 4;
    Ref<GameObject> gunnerGO;
    std::vector<Ref<GameObject>> helmetsGO;
    Vector3 targetCopterShootRotation;  // kept for the content; nothing reads it
    float targetCopterAngleX = 0;
    float targetCopterAngleY = 0;
    float targetCopterAngleZ = 0;
    Ref<GameObject> shootFX_L_point;
    Ref<GameObject> shootFX_R_point;
    float muzzleDelay = 2;
    Ref<GameObject> decalsGO;
    float hullPoints = 100;         // what thrown rockets that reach the copter wear down, per level
    float currentHullPoints = 100;  // full again whenever a level arms the copter

    void start() override;
    void update() override;

    void setDecal(int index);
    void setHelmet(int index);
    void activateCopter();
    // Propeller animators on or off; speed < 0 keeps their speed.
    void setPropellers(bool enabled, float speed);
    void setGunnerVisible(bool visible);
    void activateWeapon(int weaponIndex, int weaponLevel);
    void activateSideRocketsWeapon();
    void showWeapon(int weaponIndex, int weaponLevel);
    // Tilt target from a screen position in pixels.
    void rotateCopterToShootPoint(const Vector3& pos);
    void playRandomMuzzle();
    void switchCopterSound(bool on);
    void playMainDeathFX();
    void playDeatsFXs();
    void stopDeathFX();
    // A thrown rocket burst at the copter: the hull loses `damage`; an empty hull destroys the copter.
    void takeThrownHit(float damage);
    void repairHull() { currentHullPoints = hullPoints; }
};

}  // namespace rl
