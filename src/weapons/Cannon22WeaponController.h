#pragma once
// The four-barrel cannon (weapon type Cannon22). Its barrels fire in turn, each from its own muzzle with its own
// flash, casing and recoil, and the body half on the firing side kicks back; it flashes and sounds on every shot.
// Readiness, rate of fire, aiming and the pool are the base weapon's.
#include <array>
#include <vector>

#include "weapons/WeaponController.h"

namespace rl {

class Cannon22WeaponController : public WeaponController {
    RL_COMPONENT(Cannon22WeaponController, WeaponController)
public:
    static constexpr int barrelCount = 4;
    static constexpr int levelCount = 2;
    using BarrelGrid = std::array<std::array<Ref<GameObject>, barrelCount>, levelCount>;

    BarrelGrid barrels;  // [weapon level][barrel], filled by activate
    std::vector<Ref<GameObject>> barrelsLvl0;
    std::vector<Ref<GameObject>> barrelsLvl1;
    BarrelGrid bulletSpawnPoints;  // [weapon level][barrel] muzzles, filled by activate
    std::vector<Ref<GameObject>> bulletSpawnPoints0;
    std::vector<Ref<GameObject>> bulletSpawnPoints1;
    std::array<Ref<ParticleSystem>, barrelCount> shootFXs;  // one flash per barrel, made by activate
    std::vector<Ref<GameObject>> gunBodyL;                  // one per weapon level
    std::vector<Ref<GameObject>> gunBodyR;
    int currentBarrelIndex = 0;
    int maxBarrelIndex = barrelCount;

    void update() override;

    void activate(CopterScript* currentCopterScript, int weaponLevel) override;
    void showActiveWeaponBody(int weaponLevel) override;
    void Shoot(const Vector3& pos, GameObject* hitObject) override;
    void activateBulletFromPool(const Vector3& pos, GameObject* targetGO) override;

    // The muzzle of a barrel at the current weapon level, or null.
    GameObject* muzzleOf(int barrel) const;

private:
    void recoil(int barrel);
    void playShotSound();
};

}  // namespace rl
