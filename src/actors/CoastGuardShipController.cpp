#include "actors/CoastGuardShipController.h"

#include <algorithm>

#include "game/GameControllerScript.h"
#include "level/LevelController.h"
#include "platform/camera/Camera.h"
#include "platform/content/TemplateLoader.h"
#include "platform/core/Log.h"
#include "platform/scene/Scene.h"
#include "platform/services/ServiceHub.h"
#include "platform/time/Time.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/Tweens.h"
#include "player/Nomenklatura.h"
#include "player/PlayerMC.h"

namespace rl {

RL_REGISTER_COMPONENT(CoastGuardShipController)

void CoastGuardShipController::describe(TypeBuilder<CoastGuardShipController>& t) {
    using S = CoastGuardShipController;
    t.field("boatType", &S::boatType)
        .field("gameController", &S::gameController)
        .field("sleeveDispencer", &S::sleeveDispencer)
        .field("levelController", &S::levelController)
        .field("bulletSpawnPoint", &S::bulletSpawnPoint)
        .field("bulletsPoolSize", &S::bulletsPoolSize)
        .field("bulletsPoolCounter", &S::bulletsPoolCounter)
        .field("sphereBulletPrefab", &S::sphereBulletPrefab)
        .field("blueManGO", &S::blueManGO)
        .field("gunnerHandsGO", &S::gunnerHandsGO)
        .field("gunObject", &S::gunObject)
        .field("sleeveDispencers", &S::sleeveDispencers)
        .field("gunBase", &S::gunBase)
        .field("gunPole", &S::gunPole)
        .field("sleves0", &S::sleves0)
        .field("sleves1", &S::sleves1)
        .field("sleeve1", &S::sleeve1)
        .field("sleeve2", &S::sleeve2)
        .field("sleeve3", &S::sleeve3)
        .field("sleeve4", &S::sleeve4)
        .field("sleeve5", &S::sleeve5)
        .field("shootFX", &S::shootFX)
        .field("copterAS", &S::copterAS)
        .field("isShooting", &S::isShooting)
        .field("shootFxCounter", &S::shootFxCounter)
        .field("isWeaponActive", &S::isWeaponActive)
        .field("weaponDelay", &S::weaponDelay)
        .field("currentWeaponDelaycounter", &S::currentWeaponDelaycounter)
        .field("startCamPosition", &S::startCamPosition)
        .field("shootCamPosition", &S::shootCamPosition)
        .field("splineController", &S::splineController)
        .field("cannonLevel", &S::cannonLevel)
        .field("idleRollDegrees", &S::idleRollDegrees)
        .field("idleRollSeconds", &S::idleRollSeconds)
        .method("showHandsHideBlueMan", &S::showHandsHideBlueMan)
        .method("startMoving", &S::startMoving)
        .method("onEndSplineReached", &S::onEndSplineReached)
        .method("deactivateWeapon", &S::deactivateWeapon)
        .method("stopShooting", &S::stopShooting);
}

namespace {

GameObject* at(const std::vector<Ref<GameObject>>& list, int index) {
    if (index < 0 || index >= static_cast<int>(list.size())) return nullptr;
    return list[static_cast<size_t>(index)].get();
}

Vector3 localOf(const Ref<GameObject>& r) {
    const GameObject* g = r.get();
    return g ? g->transform().localPosition() : Vector3::zero();
}

}  // namespace

// --- lifecycle --------------------------------------------------------------------------------------------------

void CoastGuardShipController::awake() {
    init();
}

void CoastGuardShipController::start() {
    sleve1Pos = localOf(sleeve1);
    sleve2Pos = localOf(sleeve2);
    sleve3Pos = localOf(sleeve3);
    sleve4Pos = localOf(sleeve4);
    sleve5Pos = localOf(sleeve5);
    if (idleRollSeconds > 0 && idleRollDegrees != 0) {
        Transform& t = transform();
        const Vector3 e = t.localEulerAngles();
        t.setLocalEulerAngles({e.x, e.y, e.z - idleRollDegrees});
        idleSway_ = Tweens::localRotateTo(t, {0, 0, 2 * idleRollDegrees}, idleRollSeconds, RotateMode::LocalAxisAdd)
                        ->setEase(Ease::InOutSine)
                        ->setLoops(-1, LoopType::Yoyo);
    }
}

void CoastGuardShipController::update() {
    const float dt = Time::deltaTime();
    if (isShooting) shootFxCounter += dt;
    if (currentWeaponDelaycounter > 0) currentWeaponDelaycounter -= dt;
}

// --- operations -------------------------------------------------------------------------------------------------

void CoastGuardShipController::init() {
    bulletsPool.clear();
    if (sphereBulletPrefab.empty()) {
        Log::warning(name() + ": CoastGuardShipController.sphereBulletPrefab: not set; the cannon cannot fire");
        return;
    }
    GameObject* holder = GameObject::find("SlevelAndBullets");
    TemplateLoader loader;
    bulletsPool.reserve(static_cast<size_t>(std::max(bulletsPoolSize, 0)));
    for (int i = 0; i < bulletsPoolSize; ++i) {
        LoadResult r =
            loader.instantiate(gameObject()->scene(), sphereBulletPrefab, holder ? &holder->transform() : nullptr);
        if (!r.ok()) break;
        SphereBulletScript* bullet = r.root->getComponent<SphereBulletScript>();
        if (!bullet) {
            Log::error(name() + ": CoastGuardShipController: " + sphereBulletPrefab + " has no SphereBulletScript");
            gameObject()->scene().destroy(r.root);
            break;
        }
        r.root->setActive(false);
        bulletsPool.emplace_back(bullet);
    }
}

void CoastGuardShipController::activateWeapon(int _cannonLevel) {
    cannonLevel = std::clamp(_cannonLevel, 0, 1);
    isWeaponActive = true;
    for (const Ref<GameObject>& r : gunBase)
        if (GameObject* g = r.get()) g->setActive(false);
    if (GameObject* base = at(gunBase, cannonLevel)) base->setActive(true);
    GameObject* pole = at(gunPole, cannonLevel);
    if (GameObject* spawn = bulletSpawnPoint.get(); spawn && pole)
        spawn->transform().setParent(&pole->transform(), true);
    if (ParticleSystem* fx = shootFX.get(); fx && bulletSpawnPoint) {
        fx->transform().setParent(&bulletSpawnPoint->transform(), false);
        fx->transform().setLocalPosition(Vector3::zero());
        fx->transform().setLocalScale({50, 50, 50});
        shootFXAudio = fx->gameObject()->getComponent<AudioSource>();
    }
    const std::vector<Ref<GameObject>>& feed = cannonLevel != 0 ? sleves1 : sleves0;
    Ref<GameObject>* slots[] = {&sleeve1, &sleeve2, &sleeve3, &sleeve4, &sleeve5};
    Vector3* rests[] = {&sleve1Pos, &sleve2Pos, &sleve3Pos, &sleve4Pos, &sleve5Pos};
    for (int i = 0; i < 5; ++i) {
        *slots[i] = at(feed, i);
        *rests[i] = localOf(*slots[i]);
    }
}

void CoastGuardShipController::Shoot(const Vector3& pos, GameObject* _gameObject) {
    isShooting = true;
    if (!isWeaponReady()) return;
    currentWeaponDelaycounter = weaponDelay;
    launchBullet(pos, _gameObject);
    recoilAndFeed();
    if (ServiceHub* hub = ServiceHub::current()) hub->haptics().play(HapticPattern::Soft);
    if (ParticleSystem* fx = shootFX.get()) fx->play();
}

void CoastGuardShipController::launchBullet(const Vector3& pos, GameObject* target) {
    if (bulletsPool.empty()) return;
    if (bulletsPoolCounter < 0 || bulletsPoolCounter >= static_cast<int>(bulletsPool.size())) bulletsPoolCounter = 0;
    SphereBulletScript* bullet = bulletsPool[static_cast<size_t>(bulletsPoolCounter)].get();
    bulletsPoolCounter = (bulletsPoolCounter + 1) % static_cast<int>(bulletsPool.size());
    if (!bullet) return;
    bullet->gameObject()->setActive(true);
    if (GameObject* spawn = bulletSpawnPoint.get()) bullet->transform().setPosition(spawn->transform().position());
    bullet->_gameObject = target;
    bullet->levelController = levelController;
    bullet->activate();
    bullet->moveTo(pos, shotDamage());
}

float CoastGuardShipController::shotDamage() const {
    // The model follows weapon slot 2's level, the damage slot 1's upgrades.
    const GameControllerScript* gc = gameController.get();
    const Nomenklatura* tables = gc ? gc->nomenklatura.get() : nullptr;
    const PlayerMC* record = gc ? gc->playerMC.get() : nullptr;
    if (!tables) return 0;
    const int level = record && record->weaponLevels.size() > 1 ? record->weaponLevels[1].damageLevel : 0;
    return tables->returnDamageValueForWeaponLevel(WeaponType::Cannon, level);
}

void CoastGuardShipController::recoilAndFeed() {
    auto kick = [](GameObject* part, const Vector3& by, float out, float back) {
        if (!part) return;
        Transform& t = part->transform();
        const Vector3 rest = t.localPosition();
        Sequence* s = Tweens::sequence();
        s->append(Tweens::localMoveTo(t, rest + by, out)->setEase(Ease::InSine));
        s->append(Tweens::localMoveTo(t, rest, back)->setEase(Ease::OutSine));
    };
    kick(at(gunBase, cannonLevel), {0, 0, -0.01f}, 0.07f, 0.1f);
    kick(at(gunPole, cannonLevel), {-0.2f, 0, 0}, 0.05f, 0.1f);
    auto rest = [](const Ref<GameObject>& r, const Vector3& p) {
        if (GameObject* g = r.get()) g->transform().setLocalPosition(p);
    };
    rest(sleeve1, sleve1Pos);
    rest(sleeve2, sleve2Pos);
    rest(sleeve3, sleve3Pos);
    rest(sleeve5, sleve5Pos);
    auto feed = [](const Ref<GameObject>& r, const Vector3& to, float seconds) {
        if (GameObject* g = r.get()) Tweens::localMoveTo(g->transform(), to, seconds);
    };
    feed(sleeve1, sleve1Pos + Vector3(0, 0, -0.1f), 0.2f);
    feed(sleeve2, sleve1Pos, 0.2f);
    feed(sleeve3, sleve2Pos, 0.2f);
    feed(sleeve5, sleve5Pos + Vector3(0, 0.2f, -0.7f), 0.4f);
}

void CoastGuardShipController::rotateGunTo(const Vector3& _pos) {
    if (GameObject* gun = gunObject.get()) gun->transform().lookAt(_pos);
}

void CoastGuardShipController::showHandsHideBlueMan() {
    if (GameObject* crew = blueManGO.get()) crew->setActive(false);
    if (GameObject* hands = gunnerHandsGO.get()) hands->setActive(true);
}

void CoastGuardShipController::showBlueManHideHands() {
    if (GameObject* crew = blueManGO.get()) crew->setActive(true);
    if (GameObject* hands = gunnerHandsGO.get()) hands->setActive(false);
    if (GameObject* spent = sleeve5.get()) spent->setActive(false);
}

void CoastGuardShipController::startMoving() {
    idleSway_.kill();
    if (SplineFollower* follower = splineController.get()) follower->play();
}

void CoastGuardShipController::updateCamPosition() {
    const GameControllerScript* gc = gameController.get();
    Camera* cam = gc ? gc->mainCamera.get() : nullptr;
    GameObject* mark = shootCamPosition.get();
    if (!cam || !mark) return;
    cam->transform().setPositionAndRotation(mark->transform().position(), mark->transform().rotation());
}

void CoastGuardShipController::onEndSplineReached() {
    Log::debug("EndSpline");
    if (LevelController* level = levelController.get()) level->setStageShouldEnd();
}

void CoastGuardShipController::stopShooting() {
    isShooting = false;
    shootFxCounter = 0;
}

}  // namespace rl
