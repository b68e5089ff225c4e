#include "weapons/CopterScript.h"

#include <cmath>

#include "fx/CameraShake.h"
#include "game/GameControllerScript.h"
#include "level/AirstrikeRocketScript.h"
#include "level/LevelController.h"
#include "platform/camera/Camera.h"
#include "platform/camera/Screen.h"
#include "platform/core/Log.h"
#include "platform/graphics/Animator.h"
#include "platform/graphics/Renderer.h"
#include "platform/math/Random.h"
#include "platform/scene/Transform.h"
#include "platform/time/Time.h"
#include "platform/tween/Tweens.h"
#include "player/PlayerMC.h"
#include "player/PropsContainer.h"
#include "stage/StageController.h"

namespace rl {

RL_REGISTER_COMPONENT(CopterScript)

void CopterScript::describe(TypeBuilder<CopterScript>& t) {
    using C = CopterScript;
    t.field("gameController", &C::gameController)
        .field("levelController", &C::levelController)
        .field("camPreStartPoint", &C::camPreStartPoint)
        .field("copterAS", &C::copterAS)
        .field("mainPropellers", &C::mainPropellers)
        .field("rearPropeller", &C::rearPropeller)
        .field("copterDeathPSs", &C::copterDeathPSs)
        .field("firstCopterDeathPS", &C::firstCopterDeathPS)
        .field("muzzleFxBase", &C::muzzleFxBase)
        .field("muzzleFxs", &C::muzzleFxs)
        .field("weapons", &C::weapons)
        .field("sideRocketsWeapon", &C::sideRocketsWeapon)
        .field("currentWeapon", &C::currentWeapon)
        .field("airstrikeRockets", &C::airstrikeRockets)
        .field("airstrikeRocketsCount", &C::airstrikeRocketsCount)
        .field("gunnerGO", &C::gunnerGO)
        .field("helmetsGO", &C::helmetsGO)
        .field("targetCopterShootRotation", &C::targetCopterShootRotation)
        .field("targetCopterAngleX", &C::targetCopterAngleX)
        .field("targetCopterAngleY", &C::targetCopterAngleY)
        .field("targetCopterAngleZ", &C::targetCopterAngleZ)
        .field("shootFX_L_point", &C::shootFX_L_point)
        .field("shootFX_R_point", &C::shootFX_R_point)
        .field("muzzleDelay", &C::muzzleDelay)
        .field("decalsGO", &C::decalsGO)
        .field("hullPoints", &C::hullPoints)
        .field("currentHullPoints", &C::currentHullPoints)
        .method("activateCopter", &C::activateCopter)
        .method("activateSideRocketsWeapon", &C::activateSideRocketsWeapon)
        .method("playRandomMuzzle", &C::playRandomMuzzle)
        .method("playMainDeathFX", &C::playMainDeathFX)
        .method("playDeatsFXs", &C::playDeatsFXs)
        .method("stopDeathFX", &C::stopDeathFX)
        .method("repairHull", &C::repairHull)
        .method("setDecal", &C::setDecal)
        .method("setHelmet", &C::setHelmet);
}

void CopterScript::start() {
    if (GameObject* base = muzzleFxBase.get()) {
        muzzleFxs.clear();
        for (size_t i = 0; i < base->transform().childCount(); ++i)
            if (ParticleSystem* ps = base->transform().getChild(i).gameObject()->getComponent<ParticleSystem>())
                muzzleFxs.emplace_back(ps);
    }
    const GameControllerScript* gc = gameController.get();
    if (const PlayerMC* record = gc ? gc->playerMC.get() : nullptr) {
        setDecal(record->currentDecalsIndex);
        setHelmet(record->currentHelmetIndex);
    }
}

void CopterScript::setDecal(int index) {
    GameObject* decals = decalsGO.get();
    Renderer* renderer = decals ? decals->getComponent<Renderer>() : nullptr;
    const GameControllerScript* gc = gameController.get();
    const PropsContainer* catalogue = gc ? gc->propsContainer.get() : nullptr;
    if (!renderer || !catalogue) return;
    // The index comes from the saved record, which may have been edited: refuse it rather than read past the end.
    if (index < 0 || index >= static_cast<int>(catalogue->decalsMaterials.size())) {
        Log::error(name() + ": CopterScript.setDecal: no decal " + std::to_string(index));
        return;
    }
    renderer->material() = catalogue->decalsMaterials[static_cast<size_t>(index)];
}

void CopterScript::setHelmet(int index) {
    for (const Ref<GameObject>& h : helmetsGO)
        if (GameObject* helmet = h.get()) helmet->setActive(false);
    if (index >= 0 && index < static_cast<int>(helmetsGO.size()))
        if (GameObject* helmet = helmetsGO[static_cast<size_t>(index)].get()) helmet->setActive(true);
}

void CopterScript::setPropellers(bool enabled, float speed) {
    auto apply = [&](GameObject* g) {
        if (Animator* a = g ? g->getComponent<Animator>() : nullptr) {
            a->setEnabled(enabled);
            if (speed >= 0) a->speed = speed;
        }
    };
    for (const Ref<GameObject>& p : mainPropellers)
        apply(p.get());
    apply(rearPropeller.get());
}

void CopterScript::activateCopter() {
    setPropellers(true, -1);
}

void CopterScript::setGunnerVisible(bool visible) {
    if (GameObject* gunner = gunnerGO.get()) gunner->setActive(visible);
}

void CopterScript::activateWeapon(int weaponIndex, int weaponLevel) {
    Log::debug("activateWeaponByIndex:" + std::to_string(weaponIndex));
    if (weaponIndex < 0 || weaponIndex >= static_cast<int>(weapons.size())) {
        Log::error(name() + ": CopterScript.activateWeapon: no weapon slot " + std::to_string(weaponIndex));
        return;
    }
    if (WeaponController* old = currentWeapon.get()) old->gameObject()->setActive(false);
    for (const Ref<WeaponController>& w : weapons)
        if (WeaponController* weapon = w.get()) weapon->gameObject()->setActive(false);
    currentWeapon = weapons[static_cast<size_t>(weaponIndex)];
    WeaponController* weapon = currentWeapon.get();
    if (!weapon) {
        Log::error(name() + ": CopterScript: no weapon in slot " + std::to_string(weaponIndex));
        return;
    }
    weapon->gameObject()->setActive(true);
    weapon->applyWeaponPowerUps(weaponIndex, gameController.get());
    weapon->activate(this, weaponLevel);
    weapon->activateWeapon();
}

void CopterScript::activateSideRocketsWeapon() {
    Log::debug("activateSideRocketsWeapon start");
    currentWeapon = sideRocketsWeapon;
    if (WeaponController* weapon = currentWeapon.get()) {
        // Arming a slot weapon hides the weapon it replaces, the pods too after a back-view level; a hidden
        // weapon never counts down its fire interval.
        weapon->gameObject()->setActive(true);
        weapon->applyWeaponPowerUps(-1, gameController.get());
        weapon->activate(this, -1);
        weapon->activateWeapon();
    } else {
        Log::error(name() + ": CopterScript: sideRocketsWeapon is not set");
    }
    Log::debug("activateSideRocketsWeapon end");
}

void CopterScript::showWeapon(int weaponIndex, int weaponLevel) {
    if (weaponIndex < 0 || weaponIndex >= static_cast<int>(weapons.size())) {
        Log::error(name() + ": CopterScript.showWeapon: no weapon slot " + std::to_string(weaponIndex));
        return;
    }
    for (const Ref<WeaponController>& w : weapons)
        if (WeaponController* weapon = w.get()) weapon->gameObject()->setActive(false);
    WeaponController* weapon = weapons[static_cast<size_t>(weaponIndex)].get();
    if (!weapon) return;
    weapon->gameObject()->setActive(true);
    weapon->showActiveWeaponBody(weaponLevel);
    weapon->applyWeaponPowerUps(weaponIndex, gameController.get());
    weapon->repositionWeaponForCopterView();
}

void CopterScript::rotateCopterToShootPoint(const Vector3& pos) {
    const float w = static_cast<float>(std::max(Screen::width(), 1));
    const float h = static_cast<float>(std::max(Screen::height(), 1));
    const float previous = targetCopterAngleY;
    targetCopterAngleY = 50 * (pos.x - w / 2) / w;
    targetCopterAngleZ = 10 - 50 * (pos.y - h / 3) / h;
    const float change = std::abs(targetCopterAngleY - previous);
    if (change < 0.5f)
        targetCopterAngleX = 0;
    else if (change > 0.5f && change < 3)
        targetCopterAngleX = targetCopterAngleY > previous ? 10.0f : -10.0f;
}

void CopterScript::playRandomMuzzle() {
    if (muzzleDelay > 0) return;
    LevelController* level = levelController.get();
    StageController* stage = level ? level->currentStageController.get() : nullptr;
    if (stage && stage->stageState == StageState::Airstrike) return;
    const int alive = stage ? stage->redMansOveral() - stage->redMansKilled() : 0;
    const float b = alive == 1 ? 4.0f : (alive <= 0 || alive == 2) ? 3.0f : alive <= 5 ? 2.5f : 2.0f;
    Random& rng = Random::global();
    muzzleDelay = rng.range(0.1f * b, 2 * b);

    const float duration = rng.range(0.06f, 0.15f);
    const float amount = rng.range(0.001f, 0.0075f);
    // Real time, and only the shaker's own motion: the camera's other tweens (the launch, the strike) go on.
    CameraShake::ShakeAndReturn(duration, amount, Vector3::zero());

    if (muzzleFxs.empty()) return;
    ParticleSystem* fx = muzzleFxs[static_cast<size_t>(rng.range(0, static_cast<int>(muzzleFxs.size())))].get();
    if (!fx) return;
    fx->transform().setLocalEulerAngles(Vector3(static_cast<float>(rng.range(70, 120)),
                                                static_cast<float>(rng.range(0, 360)),
                                                static_cast<float>(rng.range(-20, 30))));
    fx->transform().setLocalScale(Vector3(rng.range(0.075f, 0.2f), rng.range(0.075f, 0.2f), rng.range(0.05f, 0.2f)));
    fx->play();
}

void CopterScript::switchCopterSound(bool on) {
    if (AudioSource* as = copterAS.get()) as->setEnabled(on);
}

void CopterScript::playMainDeathFX() {
    if (ParticleSystem* ps = firstCopterDeathPS.get()) ps->play();
}

void CopterScript::playDeatsFXs() {
    for (const Ref<ParticleSystem>& p : copterDeathPSs)
        if (ParticleSystem* ps = p.get()) {
            ps->gameObject()->setActive(true);
            ps->play();
        }
}

void CopterScript::stopDeathFX() {
    for (const Ref<ParticleSystem>& p : copterDeathPSs)
        if (ParticleSystem* ps = p.get()) {
            ps->stop();
            ps->gameObject()->setActive(false);
        }
    if (ParticleSystem* ps = firstCopterDeathPS.get()) ps->stop();
}

void CopterScript::update() {
    LevelController* level = levelController.get();
    if (!level || level->levelState != LevelState::Active) return;
    StageController* stage = level->currentStageController.get();
    const StageState state = stage ? stage->stageState : StageState::None;
    if (state == StageState::Starting || state == StageState::Active) {
        Transform& t = transform();
        if (level->isShooting || state == StageState::Starting) {
            const Quaternion target = Quaternion::euler(targetCopterAngleX, targetCopterAngleY, targetCopterAngleZ);
            t.setLocalRotation(Quaternion::slerp(t.localRotation(), target, 0.1f));
        } else {
            t.setLocalRotation(Quaternion::slerp(t.localRotation(), Quaternion::identity(), 0.01f));
        }
    }
    if (level->levelType == LevelType::Common &&
        (state == StageState::Starting || state == StageState::Active || state == StageState::EndLoop))
        muzzleDelay -= Time::deltaTime();
}

void CopterScript::takeThrownHit(float damage) {
    LevelController* level = levelController.get();
    // Only a running level's copter is hit; a lost or won one has nothing left to lose.
    if (!level || level->levelState != LevelState::Active) return;
    currentHullPoints -= damage;
    if (currentHullPoints <= 0) level->onCopterDestroed();
}

}  // namespace rl
