#pragma once
// The copter's pair of rocket pods on back-view levels (weapon type SideRockets): left and right fire in turn, at
// the fixed interval and damage of the side rockets whatever the player's upgrades, each with the flash of its side.
#include <array>

#include "weapons/WeaponController.h"

namespace rl {

class SideRocketsWeaponController : public WeaponController {
    RL_COMPONENT(SideRocketsWeaponController, WeaponController)
public:
    std::array<Ref<ParticleSystem>, 2> shootFXs;  // kept for the content; the flashes are shootFX_L and shootFX_R

    void activate(CopterScript* currentCopterScript, int weaponLevel) override;
    void applyWeaponPowerUps(int weaponIdex, GameControllerScript* gameController) override;
    void Shoot(const Vector3& pos, GameObject* hitObject) override;
    void activateBulletFromPool(const Vector3& pos, GameObject* targetGO) override;
};

}  // namespace rl
