#include "weapons/SideRocketsWeaponController.h"

#include <string>

#include "game/GameControllerScript.h"
#include "level/LevelController.h"
#include "platform/core/Log.h"
#include "player/Nomenklatura.h"
#include "weapons/CopterScript.h"

namespace rl {

RL_REGISTER_COMPONENT(SideRocketsWeaponController)

void SideRocketsWeaponController::describe(TypeBuilder<SideRocketsWeaponController>&) {}

void SideRocketsWeaponController::activate(CopterScript* currentCopterScript, int _weaponLevel) {
    WeaponController::activate(currentCopterScript, _weaponLevel);
    if (!currentCopterScript) return;
    auto attach = [](ParticleSystem* fx, GameObject* point) {
        if (!fx || !point) return;
        fx->transform().setParent(&point->transform(), true);
        fx->transform().setLocalPosition(Vector3::zero());
    };
    attach(shootFX_L.get(), currentCopterScript->shootFX_L_point.get());
    attach(shootFX_R.get(), currentCopterScript->shootFX_R_point.get());
}

void SideRocketsWeaponController::applyWeaponPowerUps(int, GameControllerScript* gameController) {
    const Nomenklatura* tables = gameController ? gameController->nomenklatura.get() : nullptr;
    if (!tables) {
        Log::error(name() + ": SideRocketsWeaponController.applyWeaponPowerUps: no economy tables");
        return;
    }
    weaponDelay = tables->returnSpeedValueForWeaponLevel(WeaponType::SideRockets, -1);
    Log::debug("WeaponSpeed:" + std::to_string(weaponDelay));
    bulletDamage = tables->returnDamageValueForWeaponLevel(WeaponType::SideRockets, -1);
    Log::debug("WeaponDamage:" + std::to_string(bulletDamage));
}

void SideRocketsWeaponController::Shoot(const Vector3& pos, GameObject* hitObject) {
    WeaponController::Shoot(pos, hitObject);
    // The side that has just fired flashes.
    if (ParticleSystem* fx = (shootSide ? shootFX_R : shootFX_L).get()) fx->play();
}

void SideRocketsWeaponController::activateBulletFromPool(const Vector3& pos, GameObject* targetGO) {
    if (bulletsPool.empty()) return;
    if (bulletsPoolCounter < 0 || bulletsPoolCounter >= static_cast<int>(bulletsPool.size())) bulletsPoolCounter = 0;
    SphereBulletScript* bullet = bulletsPool[static_cast<size_t>(bulletsPoolCounter)].get();
    bulletsPoolCounter = (bulletsPoolCounter + 1) % static_cast<int>(bulletsPool.size());
    if (bullet) {
        bullet->gameObject()->setActive(true);
        if (GameObject* muzzle = (shootSide ? bulletSpawnPointL : bulletSpawnPointR).get())
            bullet->transform().setPosition(muzzle->transform().position());
        bullet->_gameObject = targetGO;
        CopterScript* copter = parentCopterScript.get();
        GameControllerScript* gc = copter ? copter->gameController.get() : nullptr;
        bullet->levelController = gc ? gc->currentLevelController() : copterLevel();
        bullet->activate();
        bullet->moveTo(pos, bulletDamage);
    }
    shootSide = !shootSide;
}

}  // namespace rl
