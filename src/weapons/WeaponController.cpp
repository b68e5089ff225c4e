#include "weapons/WeaponController.h"

#include <algorithm>

#include "game/ActControllerScript.h"
#include "game/GameControllerScript.h"
#include "level/LevelController.h"
#include "platform/camera/Screen.h"
#include "platform/content/TemplateLoader.h"
#include "platform/core/Log.h"
#include "platform/math/Random.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"
#include "platform/services/ServiceHub.h"
#include "platform/time/Time.h"
#include "platform/tween/Tweens.h"
#include "player/Nomenklatura.h"
#include "player/PlayerMC.h"
#include "weapons/CopterScript.h"

namespace rl {

RL_REGISTER_COMPONENT(WeaponController)

void WeaponController::describe(TypeBuilder<WeaponController>& t) {
    using W = WeaponController;
    t.field("weaponType", &W::weaponType)
        .field("parentCopterScript", &W::parentCopterScript)
        .field("ingameWeaponPosition", &W::ingameWeaponPosition)
        .field("copterViewWeaponPosition", &W::copterViewWeaponPosition)
        .field("screenXBaseRatio", &W::screenXBaseRatio)
        .field("screenYBaseRatio", &W::screenYBaseRatio)
        .field("yAngleToAdd", &W::yAngleToAdd)
        .field("minYAngle", &W::minYAngle)
        .field("maxYAngle", &W::maxYAngle)
        .field("zAngleToAdd", &W::zAngleToAdd)
        .field("minZAngle", &W::minZAngle)
        .field("maxZAngle", &W::maxZAngle)
        .field("bulletSpawnPoint", &W::bulletSpawnPoint)
        .field("bulletSpawnPoints", &W::bulletSpawnPoints)
        .field("bulletSpawnPointL", &W::bulletSpawnPointL)
        .field("bulletSpawnPointR", &W::bulletSpawnPointR)
        .field("shootFX", &W::shootFX)
        .field("shootFX_L", &W::shootFX_L)
        .field("shootFX_R", &W::shootFX_R)
        .field("shootFXAudio", &W::shootFXAudio)
        .field("gunObject", &W::gunObject)
        .field("miniGunBarrel", &W::miniGunBarrel)
        .field("gunBody", &W::gunBody)
        .field("gunHolder", &W::gunHolder)
        .field("weaponLevel", &W::weaponLevel)
        .field("twinLeft", &W::twinLeft)
        .field("twinRight", &W::twinRight)
        .field("isShooting", &W::isShooting)
        .field("maxRotx", &W::maxRotx)
        .field("currRotX", &W::currRotX)
        .field("dRotX", &W::dRotX)
        .field("maxRotLx", &W::maxRotLx)
        .field("currRotLX", &W::currRotLX)
        .field("dRotLX", &W::dRotLX)
        .field("maxRotRx", &W::maxRotRx)
        .field("currRotRX", &W::currRotRX)
        .field("dRotRX", &W::dRotRX)
        .field("shootSide", &W::shootSide)
        .field("rotVec", &W::rotVec)
        .field("rotVecR", &W::rotVecR)
        .field("rotVecL", &W::rotVecL)
        .field("shootFxCounter", &W::shootFxCounter)
        .field("hapticCounter", &W::hapticCounter)
        .field("maxHapticCounter", &W::maxHapticCounter)
        .field("isWeaponActive", &W::isWeaponActive)
        .field("weaponDelay", &W::weaponDelay)
        .field("currentWeaponDelaycounter", &W::currentWeaponDelaycounter)
        .field("bulletDamage", &W::bulletDamage)
        .field("bulletsPoolSize", &W::bulletsPoolSize)
        .field("bulletsPool", &W::bulletsPool)
        .field("bulletsPoolCounter", &W::bulletsPoolCounter)
        .field("bulletPrefab", &W::bulletPrefab)
        .field("sleeveDispencers", &W::sleeveDispencers)
        .field("gunBase", &W::gunBase)
        .field("gunPole", &W::gunPole)
        .field("sleves0", &W::sleves0)
        .field("sleves1", &W::sleves1)
        .field("sleeve1", &W::sleeve1)
        .field("sleeve2", &W::sleeve2)
        .field("sleeve3", &W::sleeve3)
        .field("sleeve4", &W::sleeve4)
        .field("sleeve5", &W::sleeve5)
        .field("sleve1Pos", &W::sleve1Pos)
        .field("sleve2Pos", &W::sleve2Pos)
        .field("sleve3Pos", &W::sleve3Pos)
        .field("sleve4Pos", &W::sleve4Pos)
        .field("sleve5Pos", &W::sleve5Pos)
        .field("laserPole", &W::laserPole)
        .field("floorTrail", &W::floorTrail)
        .field("floorTrailActive", &W::floorTrailActive)
        .method("activateWeapon", &W::activateWeapon)
        .method("deactivateWeapon", &W::deactivateWeapon)
        .method("stopShooting", &W::stopShooting)
        .method("resetAllBullets", &W::resetAllBullets)
        .method("repositionWeaponForCopterView", &W::repositionWeaponForCopterView)
        .method("repositionWeaponForIngame", &W::repositionWeaponForIngame);
}

namespace {

GameObject* at(const std::vector<Ref<GameObject>>& list, int index) {
    if (index < 0 || index >= static_cast<int>(list.size())) return nullptr;
    return list[static_cast<size_t>(index)].get();
}

void showOnly(const std::vector<Ref<GameObject>>& list, int index) {
    for (const Ref<GameObject>& r : list)
        if (GameObject* g = r.get()) g->setActive(false);
    if (GameObject* g = at(list, index)) g->setActive(true);
}

void setActive(const Ref<GameObject>& r, bool value) {
    if (GameObject* g = r.get()) g->setActive(value);
}

Vector3 uniform(float s) {
    return Vector3(s, s, s);
}

}  // namespace

void WeaponController::awake() {
    init();
}

void WeaponController::init() {
    bulletsPool.clear();
    if (weaponType == WeaponType::Laser) setActive(laserPole, false);
    if (bulletPrefab.empty()) {
        Log::warning(name() + ": WeaponController: bulletPrefab is not set; the weapon cannot fire");
        return;
    }
    GameObject* holder = GameObject::find("SlevelAndBullets");
    if (!holder) Log::warning(name() + ": WeaponController: no \"SlevelAndBullets\" object; projectiles at the root");
    TemplateLoader loader;
    bulletsPool.reserve(static_cast<size_t>(std::max(bulletsPoolSize, 0)));
    for (int i = 0; i < bulletsPoolSize; ++i) {
        LoadResult r = loader.instantiate(gameObject()->scene(), bulletPrefab, holder ? &holder->transform() : nullptr);
        if (!r.ok()) break;  // the loader has reported why
        SphereBulletScript* bullet = r.root->getComponent<SphereBulletScript>();
        if (!bullet) {
            Log::error(name() + ": WeaponController: " + bulletPrefab + " has no SphereBulletScript at its root");
            gameObject()->scene().destroy(r.root);
            break;
        }
        r.root->setActive(false);
        bulletsPool.emplace_back(bullet);
    }
}

void WeaponController::activate(CopterScript* currentCopterScript, int _weaponLevel) {
    weaponLevel = _weaponLevel;
    if (ParticleSystem* fx = shootFX.get()) {
        auto attachFlash = [&](GameObject* muzzle) {
            if (GameObject* body = at(gunBody, weaponLevel); body && muzzle)
                muzzle->transform().setParent(&body->transform(), true);
            if (muzzle) fx->transform().setParent(&muzzle->transform(), true);
            fx->transform().setLocalPosition(Vector3::zero());
            fx->transform().setLocalScale(uniform(1.22f * 0.4f));
            shootFXAudio = fx->gameObject()->getComponent<AudioSource>();
        };
        switch (weaponType) {
            case WeaponType::Gatling:
            case WeaponType::Laser:
                attachFlash(bulletSpawnPoint.get());
                break;
            case WeaponType::Cannon: {
                attachFlash(bulletSpawnPoint.get());
                const std::vector<Ref<GameObject>>& feed = weaponLevel != 0 ? sleves1 : sleves0;
                Ref<GameObject>* pieces[] = {&sleeve1, &sleeve2, &sleeve3, &sleeve4, &sleeve5};
                Vector3* rests[] = {&sleve1Pos, &sleve2Pos, &sleve3Pos, &sleve4Pos, &sleve5Pos};
                for (int i = 0; i < 5; ++i) {
                    *pieces[i] = at(feed, i);
                    if (GameObject* g = pieces[i]->get()) *rests[i] = g->transform().localPosition();
                }
                break;
            }
            case WeaponType::TwinGatling: {
                auto copyUnder = [&](Ref<ParticleSystem>& slot, GameObject* muzzle) {
                    if (slot || !muzzle) return;
                    GameObject* copy = gameObject()->scene().clone(*fx->gameObject(), &muzzle->transform());
                    copy->transform().setLocalPosition(Vector3::zero());
                    copy->transform().setRotation(fx->transform().rotation());
                    copy->transform().setLocalScale(uniform(1.22f * 0.25f));
                    slot = copy->getComponent<ParticleSystem>();
                };
                copyUnder(shootFX_L, bulletSpawnPointL.get());
                if (!shootFX_R) {
                    copyUnder(shootFX_R, bulletSpawnPointR.get());
                    if (ParticleSystem* left = shootFX_L.get())
                        shootFXAudio = left->gameObject()->getComponent<AudioSource>();
                }
                break;
            }
            default:
                break;
        }
    }
    parentCopterScript = currentCopterScript;
    if (weaponType == WeaponType::Gatling || weaponType == WeaponType::TwinGatling)
        for (const Ref<SleeveDispencerScript>& d : sleeveDispencers)
            if (SleeveDispencerScript* dispenser = d.get()) dispenser->copterScript = currentCopterScript;
    if (weaponType == WeaponType::Cannon) setActive(sleeve5, false);  // the spent case shows only in play
    showActiveWeaponBody(weaponLevel);
    if (weaponType == WeaponType::Gatling) {
        showOnly(gunBody, weaponLevel);
        showOnly(miniGunBarrel, weaponLevel);
    }
    if (weaponType != WeaponType::SideRockets) repositionWeaponForCopterView();
}

void WeaponController::applyWeaponPowerUps(int weaponIdex, GameControllerScript* gameController) {
    WeaponLevels levels;
    const PlayerMC* record = gameController ? gameController->playerMC.get() : nullptr;
    if (record && weaponIdex >= 0 && weaponIdex < static_cast<int>(record->weaponLevels.size()))
        levels = record->weaponLevels[static_cast<size_t>(weaponIdex)];
    const Nomenklatura* tables = gameController ? gameController->nomenklatura.get() : nullptr;
    if (!tables) {
        Log::error(name() + ": WeaponController.applyWeaponPowerUps: no economy tables; the weapon keeps its values");
        return;
    }
    weaponDelay = tables->returnSpeedValueForWeaponLevel(weaponType, levels.speedLevel);
    Log::debug("WeaponSpeed:" + std::to_string(weaponDelay));
    bulletDamage = tables->returnDamageValueForWeaponLevel(weaponType, levels.damageLevel);
    Log::debug("WeaponDamage:" + std::to_string(bulletDamage));
}

void WeaponController::showActiveWeaponBody(int _weaponLevel) {
    weaponLevel = _weaponLevel;
    if (weaponType == WeaponType::Gatling) {
        showOnly(gunBody, weaponLevel);
        showOnly(miniGunBarrel, weaponLevel);
    } else if (weaponType == WeaponType::Cannon || weaponType == WeaponType::Laser) {
        showOnly(gunBody, weaponLevel);
    }
}

void WeaponController::animatePoweruUp() {
    GameObject* body = at(gunBody, weaponLevel);
    if (!body) return;
    Tweens::kill(TweenId(body));
    body->transform().setLocalScale(uniform(1.1f));
    Tweens::scaleTo(body->transform(), 1.0f, 0.5f);
}

void WeaponController::animateLevelUP(ParticleSystem* fx) {
    if (fx) fx->play();
    GameObject* body = at(gunBody, weaponLevel);
    if (!body) return;
    Tweens::kill(TweenId(body));
    body->transform().setLocalScale(uniform(1.1f));
    Tweens::scaleTo(body->transform(), 1.0f, 0.4f)->setEase(Ease::OutBounce);
}

void WeaponController::repositionWeaponForCopterView() {
    if (GameObject* pose = copterViewWeaponPosition.get())
        transform().setPositionAndRotation(pose->transform().position(), pose->transform().rotation());
    if (GameObject* gun = gunObject.get()) gun->transform().setLocalEulerAngles(Vector3(0, 90, 0));
}

void WeaponController::repositionWeaponForIngame() {
    if (GameObject* pose = ingameWeaponPosition.get()) transform().setPosition(pose->transform().position());
    if (weaponType == WeaponType::Cannon) setActive(sleeve5, true);
}

void WeaponController::activateWeapon() {
    isWeaponActive = true;
    Log::debug("activateWeapon:" + std::string(enumName(weaponType)));
}

void WeaponController::deactivateWeapon() {
    isWeaponActive = false;
    Log::debug("deactivateWeapon:" + std::string(enumName(weaponType)));
}

LevelController* WeaponController::copterLevel() const {
    CopterScript* copter = parentCopterScript.get();
    return copter ? copter->levelController.get() : nullptr;
}

bool WeaponController::isWeaponReady() {
    LevelController* level = copterLevel();
    if (level && level->levelState == LevelState::Active && hapticCounter <= 0) {
        if (ServiceHub* hub = ServiceHub::current()) hub->haptics().play(HapticPattern::Light);
        hapticCounter = maxHapticCounter;
    }
    if (isWeaponActive) return currentWeaponDelaycounter <= 0;
    Log::debug("!isWeaponActive" + std::string(enumName(weaponType)));
    return false;
}

void WeaponController::fixedUpdate() {
    const float step = Time::fixedDeltaTime();
    if (hapticCounter > 0) hapticCounter -= step;
    if (currentWeaponDelaycounter > 0) currentWeaponDelaycounter -= step;
}

void WeaponController::Shoot(const Vector3& pos, GameObject* hitObject) {
    currentWeaponDelaycounter = weaponDelay;
    if (weaponType == WeaponType::Laser) {
        ParticleSystem* trail = floorTrail.get();
        if (isShooting) {
            if (trail) {
                if (hitObject && hitObject->compareTag("water")) {
                    floorTrailActive = false;
                    trail->transform().setLocalScale(uniform(0.75f));
                } else if (!floorTrailActive) {
                    floorTrailActive = true;
                    trail->transform().setLocalScale(uniform(1.5f));
                }
                trail->transform().setPosition(pos);
            }
        } else {
            if (GameObject* pole = laserPole.get()) {
                pole->setActive(true);
                pole->transform().setLocalScale(Vector3(0, 500, 0));
                Tweens::scaleTo(pole->transform(), Vector3(0.7f, 500, 0.7f), 0.2f);
            }
            if (trail) trail->play();
            floorTrailActive = true;
        }
    }
    isShooting = true;
    activateBulletFromPool(pos, hitObject);
    if (weaponType == WeaponType::Gatling || weaponType == WeaponType::TwinGatling)
        for (const Ref<SleeveDispencerScript>& d : sleeveDispencers)
            if (SleeveDispencerScript* dispenser = d.get())
                dispenser->releaseSleeve(weaponType == WeaponType::TwinGatling);
    if (weaponType == WeaponType::Cannon) cannonRecoil();
    if (weaponType == WeaponType::Cannon22 || weaponType == WeaponType::SideRockets) return;
    playMuzzleFlash();
}

void WeaponController::cannonRecoil() {
    // Local axes: back is -z, left is -x, up is +y.
    if (GameObject* base = at(gunBase, weaponLevel)) {
        Transform& t = base->transform();
        const Vector3 rest = t.localPosition();
        Sequence* s = Tweens::sequence();
        s->append(Tweens::localMoveTo(t, rest + Vector3(0, 0, -0.01f), 0.07f)->setEase(Ease::InSine));
        s->append(Tweens::localMoveTo(t, rest, 0.1f)->setEase(Ease::OutSine));
    }
    if (GameObject* pole = at(gunPole, weaponLevel)) {
        Transform& t = pole->transform();
        const Vector3 rest = t.localPosition();
        Sequence* s = Tweens::sequence();
        s->append(Tweens::localMoveTo(t, rest + Vector3(-0.2f, 0, 0), 0.05f)->setEase(Ease::InSine));
        s->append(Tweens::localMoveTo(t, rest, 0.1f)->setEase(Ease::OutSine));
    }
    auto rest = [](const Ref<GameObject>& r, const Vector3& p) {
        if (GameObject* g = r.get()) g->transform().setLocalPosition(p);
    };
    rest(sleeve1, sleve1Pos);
    rest(sleeve2, sleve2Pos);
    rest(sleeve3, sleve3Pos);
    rest(sleeve5, sleve5Pos);
    auto feed = [](const Ref<GameObject>& r, const Vector3& to, float duration) {
        if (GameObject* g = r.get()) Tweens::localMoveTo(g->transform(), to, duration);
    };
    feed(sleeve1, sleve1Pos + Vector3(0, 0, -0.1f), 0.2f);
    feed(sleeve2, sleve1Pos, 0.2f);
    feed(sleeve3, sleve2Pos, 0.2f);
    feed(sleeve5, sleve5Pos + Vector3(0, 0.3f, -1.3f), 0.49f);
}

void WeaponController::playMuzzleFlash() {
    const float threshold = weaponType == WeaponType::Cannon ? -1.0f : Random::global().range(0.12f, 0.18f);
    if (!(shootFxCounter > threshold)) return;
    shootFxCounter = 0;
    ParticleSystem* fx = shootFX.get();
    if (!fx) return;
    if (weaponType == WeaponType::TwinGatling) {
        if (ParticleSystem* side = (shootSide ? shootFX_L : shootFX_R).get()) side->play();
        shootSide = !shootSide;
    } else if (weaponType == WeaponType::Cannon) {
        // One copy per shot (at most one per fire interval); it removes itself once its particles are gone.
        CopterScript* copter = parentCopterScript.get();
        GameObject* copy =
            gameObject()->scene().clone(*fx->gameObject(), fx->transform().position(), fx->transform().rotation(),
                                        copter ? &copter->transform() : nullptr);
        copy->transform().setLocalScale(fx->transform().localScale());
        if (ParticleSystem* ps = copy->getComponent<ParticleSystem>()) {
            ps->looping = false;
            ps->stopAction = ParticleStopAction::Destroy;
            ps->play();
        }
    } else {
        fx->play();
    }
    LevelController* level = copterLevel();
    GameControllerScript* gc = parentCopterScript ? parentCopterScript->gameController.get() : nullptr;
    const PlayerMC* record = gc ? gc->playerMC.get() : nullptr;
    if (level && level->levelState == LevelState::Active && record && record->isSoundEnabled == 1)
        if (AudioSource* audio = shootFXAudio.get()) audio->play();
}

void WeaponController::activateBulletFromPool(const Vector3& pos, GameObject* targetGO) {
    if (bulletsPool.empty()) return;
    if (bulletsPoolCounter < 0 || bulletsPoolCounter >= static_cast<int>(bulletsPool.size())) bulletsPoolCounter = 0;
    SphereBulletScript* bullet = bulletsPool[static_cast<size_t>(bulletsPoolCounter)].get();
    bulletsPoolCounter = (bulletsPoolCounter + 1) % static_cast<int>(bulletsPool.size());
    if (!bullet) return;
    bullet->gameObject()->setActive(true);
    if (Transform* muzzle = muzzleFor()) bullet->transform().setPosition(muzzle->position());
    bullet->_gameObject = targetGO;
    CopterScript* copter = parentCopterScript.get();
    GameControllerScript* gc = copter ? copter->gameController.get() : nullptr;
    bullet->levelController = gc ? gc->currentLevelController() : copterLevel();
    bullet->activate();
    bullet->moveTo(pos, bulletDamage);
}

Transform* WeaponController::muzzleFor() const {
    GameObject* muzzle = nullptr;
    if (weaponType == WeaponType::Laser)
        muzzle = at(bulletSpawnPoints, weaponLevel);
    else if (weaponType == WeaponType::TwinGatling)
        muzzle = (shootSide ? bulletSpawnPointL : bulletSpawnPointR).get();
    else
        muzzle = bulletSpawnPoint.get();
    return muzzle ? &muzzle->transform() : nullptr;
}

void WeaponController::stopShooting() {
    shootFxCounter = 0;
    isShooting = false;
    if (weaponType == WeaponType::Laser) {
        setActive(laserPole, false);
        if (ParticleSystem* trail = floorTrail.get()) trail->stop();
        floorTrailActive = false;
    }
    if (weaponType == WeaponType::TwinGatling) {
        if (ParticleSystem* l = shootFX_L.get()) l->stop();
        if (ParticleSystem* r = shootFX_R.get()) r->stop();
    }
}

void WeaponController::resetAllBullets() {
    for (const Ref<SphereBulletScript>& b : bulletsPool)
        if (SphereBulletScript* bullet = b.get()) bullet->resetBullet();
}

void WeaponController::rotateGunTo(const Vector3& screenPos, const Vector3& hitPos) {
    GameObject* gun = gunObject.get();
    if (weaponType == WeaponType::Laser) {
        if (gun) gun->transform().lookAt(hitPos);
        return;
    }
    const float w = static_cast<float>(std::max(Screen::width(), 1));
    const float h = static_cast<float>(std::max(Screen::height(), 1));
    const float yaw =
        std::clamp(yAngleToAdd + 90 + 40 * (screenPos.x - screenXBaseRatio * w) / w, minYAngle, maxYAngle);
    const float pitch = std::clamp(zAngleToAdd + 50 * (screenPos.y - screenYBaseRatio * h) / h, minZAngle, maxZAngle);
    if (gun) gun->transform().setLocalEulerAngles(Vector3(0, yaw, 0));
    if (GameObject* body = at(gunBody, weaponLevel)) body->transform().setLocalEulerAngles(Vector3(0, 0, pitch));
}

void WeaponController::spin(float& current, float accel, float max, float startBump, bool shooting, Vector3& angles,
                            GameObject* target, bool negate) {
    const float dt = Time::deltaTime();
    float s = current;
    if (s <= 0 && shooting) s = accel + startBump;  // spin-up starts
    if (s <= 0) return;
    s = shooting ? std::min(s + accel * dt, max) : s - 2 * accel * dt;
    current = s;
    angles.x += s;  // degrees per frame
    if (target) target->transform().setLocalEulerAngles(negate ? angles * -1.0f : angles);
}

void WeaponController::update() {
    const bool accumulates = weaponType == WeaponType::Gatling || weaponType == WeaponType::Laser ||
                             weaponType == WeaponType::TwinGatling || weaponType == WeaponType::Cannon22;
    if (accumulates && isShooting) shootFxCounter += Time::deltaTime();
    if (weaponType == WeaponType::Gatling)
        spin(currRotX, dRotX, maxRotx, 0.01f, isShooting, rotVec, at(miniGunBarrel, weaponLevel), false);
    if (weaponType == WeaponType::TwinGatling) {
        spin(currRotLX, dRotLX, maxRotLx, 0.02f, isShooting, rotVecL, twinLeft.get(), false);
        spin(currRotRX, dRotRX, maxRotRx, 0.02f, isShooting, rotVecR, twinRight.get(), true);
    }
}

}  // namespace rl
