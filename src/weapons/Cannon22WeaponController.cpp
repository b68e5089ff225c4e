#include "weapons/Cannon22WeaponController.h"

#include "game/GameControllerScript.h"
#include "level/LevelController.h"
#include "platform/scene/Scene.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/Tweens.h"
#include "player/PlayerMC.h"
#include "weapons/CopterScript.h"

namespace rl {

RL_REGISTER_COMPONENT(Cannon22WeaponController)

void Cannon22WeaponController::describe(TypeBuilder<Cannon22WeaponController>& t) {
    using C = Cannon22WeaponController;
    t.field("barrelsLvl0", &C::barrelsLvl0)
        .field("barrelsLvl1", &C::barrelsLvl1)
        .field("bulletSpawnPoints0", &C::bulletSpawnPoints0)
        .field("bulletSpawnPoints1", &C::bulletSpawnPoints1)
        .field("gunBodyL", &C::gunBodyL)
        .field("gunBodyR", &C::gunBodyR)
        .field("currentBarrelIndex", &C::currentBarrelIndex)
        .field("maxBarrelIndex", &C::maxBarrelIndex);
}

namespace {

GameObject* entry(const std::vector<Ref<GameObject>>& list, int index) {
    if (index < 0 || index >= static_cast<int>(list.size())) return nullptr;
    return list[static_cast<size_t>(index)].get();
}

// A kick back along local x and the return, as one sequence.
void kick(GameObject* part, float back, float outSeconds, Ease outEase, float returnSeconds, Ease returnEase) {
    if (!part) return;
    Transform& t = part->transform();
    const Vector3 rest = t.localPosition();
    Sequence* s = Tweens::sequence();
    s->append(Tweens::localMoveTo(t, rest + Vector3(-back, 0, 0), outSeconds)->setEase(outEase));
    s->append(Tweens::localMoveTo(t, rest, returnSeconds)->setEase(returnEase));
}

}  // namespace

void Cannon22WeaponController::update() {
    WeaponController::update();
}

void Cannon22WeaponController::activate(CopterScript* currentCopterScript, int _weaponLevel) {
    WeaponController::activate(currentCopterScript, _weaponLevel);
    for (int i = 0; i < barrelCount; ++i) {
        barrels[0][static_cast<size_t>(i)] = entry(barrelsLvl0, i);
        barrels[1][static_cast<size_t>(i)] = entry(barrelsLvl1, i);
        bulletSpawnPoints[0][static_cast<size_t>(i)] = entry(bulletSpawnPoints0, i);
        bulletSpawnPoints[1][static_cast<size_t>(i)] = entry(bulletSpawnPoints1, i);
    }
    if (ParticleSystem* fx = shootFX.get()) {
        for (int i = 0; i < maxBarrelIndex && i < barrelCount; ++i) {
            GameObject* muzzle = muzzleOf(i);
            Ref<ParticleSystem>& slot = shootFXs[static_cast<size_t>(i)];
            if (!slot) slot = gameObject()->scene().clone(*fx->gameObject())->getComponent<ParticleSystem>();
            ParticleSystem* flash = slot.get();
            if (!flash || !muzzle) continue;
            flash->transform().setParent(&muzzle->transform(), false);
            flash->transform().setLocalPosition(Vector3::zero());
            flash->transform().setRotation(fx->transform().rotation());
            flash->transform().setLocalScale(Vector3(0.244f, 0.244f, 0.244f));
        }
        shootFXAudio = fx->gameObject()->getComponent<AudioSource>();
    }
    GameObject* body = entry(gunBody, weaponLevel);
    for (const Ref<SleeveDispencerScript>& d : sleeveDispencers) {
        SleeveDispencerScript* dispenser = d.get();
        if (!dispenser) continue;
        dispenser->copterScript = currentCopterScript;
        if (body) dispenser->transform().setParent(&body->transform(), true);
    }
}

void Cannon22WeaponController::showActiveWeaponBody(int _weaponLevel) {
    weaponLevel = _weaponLevel;
    for (const Ref<GameObject>& r : gunBody)
        if (GameObject* g = r.get()) g->setActive(false);
    if (GameObject* g = entry(gunBody, weaponLevel)) g->setActive(true);
}

void Cannon22WeaponController::Shoot(const Vector3& pos, GameObject* hitObject) {
    if (currentBarrelIndex < 0 || currentBarrelIndex >= maxBarrelIndex || currentBarrelIndex >= barrelCount)
        currentBarrelIndex = 0;
    const int b = currentBarrelIndex;
    WeaponController::Shoot(pos, hitObject);
    if (b < static_cast<int>(sleeveDispencers.size()))
        if (SleeveDispencerScript* dispenser = sleeveDispencers[static_cast<size_t>(b)].get())
            dispenser->releaseSleeve(true);
    if (ParticleSystem* flash = shootFXs[static_cast<size_t>(b)].get()) flash->play();
    recoil(b);
    currentBarrelIndex = (b + 1) % std::min(maxBarrelIndex, barrelCount);
    playShotSound();
}

void Cannon22WeaponController::activateBulletFromPool(const Vector3& pos, GameObject* targetGO) {
    if (bulletsPool.empty()) return;
    if (bulletsPoolCounter < 0 || bulletsPoolCounter >= static_cast<int>(bulletsPool.size())) bulletsPoolCounter = 0;
    SphereBulletScript* bullet = bulletsPool[static_cast<size_t>(bulletsPoolCounter)].get();
    bulletsPoolCounter = (bulletsPoolCounter + 1) % static_cast<int>(bulletsPool.size());
    if (!bullet) return;
    bullet->gameObject()->setActive(true);
    if (GameObject* muzzle = muzzleOf(currentBarrelIndex))
        bullet->transform().setPosition(muzzle->transform().position());
    bullet->_gameObject = targetGO;
    CopterScript* copter = parentCopterScript.get();
    GameControllerScript* gc = copter ? copter->gameController.get() : nullptr;
    bullet->levelController = gc ? gc->currentLevelController() : copterLevel();
    bullet->activate();
    bullet->moveTo(pos, bulletDamage);
}

GameObject* Cannon22WeaponController::muzzleOf(int barrel) const {
    if (weaponLevel < 0 || weaponLevel >= levelCount || barrel < 0 || barrel >= barrelCount) return nullptr;
    return bulletSpawnPoints[static_cast<size_t>(weaponLevel)][static_cast<size_t>(barrel)].get();
}

void Cannon22WeaponController::recoil(int b) {
    if (weaponLevel < 0 || weaponLevel >= levelCount) return;
    kick(barrels[static_cast<size_t>(weaponLevel)][static_cast<size_t>(b)].get(), 0.3f, 0.05f, Ease::OutCirc, 0.15f,
         Ease::OutBack);
    kick(entry(gunBody, weaponLevel), 0.015f, 0.05f, Ease::OutQuart, 0.1f, Ease::Linear);
    // Barrels 0 and 2 sit on the right half, 1 and 3 on the left.
    kick(entry(b % 2 == 0 ? gunBodyR : gunBodyL, weaponLevel), 0.04f, 0.075f, Ease::OutQuart, 0.1f, Ease::Linear);
}

void Cannon22WeaponController::playShotSound() {
    LevelController* level = copterLevel();
    const GameControllerScript* gc = parentCopterScript ? parentCopterScript->gameController.get() : nullptr;
    const PlayerMC* record = gc ? gc->playerMC.get() : nullptr;
    if (level && level->levelState == LevelState::Active && record && record->isSoundEnabled == 1)
        if (AudioSource* audio = shootFXAudio.get()) audio->play();
}

}  // namespace rl
