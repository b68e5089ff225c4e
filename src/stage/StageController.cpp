#include "stage/StageController.h"

#include <algorithm>
#include <cassert>
#include <limits>
#include <string>

#include "actors/CoastGuardShipController.h"
#include "actors/ConvoyObjectController.h"
#include "game/GameControllerScript.h"
#include "level/LevelController.h"
#include "platform/camera/Screen.h"
#include "platform/content/TemplateLoader.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/graphics/Renderer.h"
#include "platform/math/Random.h"
#include "platform/scene/Scene.h"
#include "platform/spline/Spline.h"
#include "platform/time/Scheduler.h"
#include "platform/time/Time.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiTweens.h"
#include "stage/StageActor.h"
#include "ui/AirstrikePanel.h"
#include "weapons/CopterScript.h"

namespace rl {

RL_REGISTER_COMPONENT(StageController)

void StageController::describe(TypeBuilder<StageController>& t) {
    t.field("stageType", &StageController::stageType)
        .field("levelController", &StageController::levelController)
        .field("stageState", &StageController::stageState)
        .field("flowSpline", &StageController::flowSpline)
        .field("lookAtSpline", &StageController::lookAtSpline)
        .field("currentDS", &StageController::currentDS)
        .field("interpoltionByDistance", &StageController::interpoltionByDistance)
        .field("dS", &StageController::dS)
        .field("maxDS", &StageController::maxDS)
        .field("timeToCheck", &StageController::timeToCheck)
        .field("helperCanvas", &StageController::helperCanvas)
        .field("showHelperOnStart", &StageController::showHelperOnStart)
        .field("hideHelperOnEnd", &StageController::hideHelperOnEnd)
        .field("showHelperDelay", &StageController::showHelperDelay)
        .field("showHelperDuration", &StageController::showHelperDuration)
        .field("convoyObjects", &StageController::convoyObjects)
        .field("firstBlueManKillTimer", &StageController::firstBlueManKillTimer)
        .field("lastRedManKilledRatio", &StageController::lastRedManKilledRatio)
        .method("enableStage", &StageController::enableStage)
        .method("disableStage", &StageController::disableStage)
        .method("onStartCamEndMove", &StageController::onStartCamEndMove)
        .method("switchEditStage", &StageController::switchEditStage)
        .method("restartStage", &StageController::restartStage)
        .method("onSplinePlus", &StageController::onSplinePlus)
        .method("onSplineMinus", &StageController::onSplineMinus)
        .method("onCopterDestroyed", &StageController::onCopterDestroyed)
        .method("onConvoyObjectFail", &StageController::onConvoyObjectFail)
        .method("onStageShouldEnd", &StageController::onStageShouldEnd)
        .method("EndStageAfterTime", &StageController::EndStageAfterTime)
        .method("startAirStrike", &StageController::startAirStrike)
        .method("endAirstrike", &StageController::endAirstrike)
        .method("activateEndStageAllyAction", &StageController::activateEndStageAllyAction)
        .method("killBlueMan", &StageController::killBlueMan)
        .method("showHelperCanvas", &StageController::showHelperCanvas)
        .method("hideHelperCanvas", &StageController::hideHelperCanvas);
}

namespace {

Vector3 panelPosition(GameObject& panel) {
    if (auto* rect = panel.getComponent<RectTransform>()) return {rect->position().x, rect->position().y, 0};
    return panel.transform().position();
}

void placePanel(GameObject& panel, const Vector3& p) {
    if (auto* rect = panel.getComponent<RectTransform>())
        rect->setPosition({p.x, p.y});
    else
        panel.transform().setPosition(p);
}

// The travel position the end loop falls back to: the start of the flow spline's second-to-last segment.
const SplineControlPoint* loopPoint(const Spline& flow) {
    if (flow.controlPoints().empty()) return nullptr;
    const int index = std::clamp(flow.segmentCount() - 2, 0, flow.controlPointCount() - 1);
    return &flow.controlPoints()[static_cast<size_t>(index)];
}

}  // namespace

// --- lifecycle --------------------------------------------------------------------------------------------------

void StageController::awake() {
    stageState = StageState::Idle;
    if (GameObject* panel = helperCanvas.get()) {
        panel->setActive(false);
        baseHelperCanvasPosition = panelPosition(*panel);
    }
}

void StageController::update() {
    if (stageState == StageState::CopterDestroyed || stageState == StageState::ConvoyFail) return;
    LevelController* level = levelController.get();
    if (!level) return;

    if (waitForSplineInitialisation) {
        Log::debug("waitForSplineInitialisation");
        if (!splinesReady()) return;
        Log::debug("SplineInitialised");
        waitForSplineInitialisation = false;
        if (stageState == StageState::Idle) startStage();
        stageState = StageState::Starting;
        return;
    }

    // A stage missing a spline never started; nothing below has a path to follow.
    if (!flowSpline || !lookAtSpline) return;

    const float dt = Time::deltaTime();
    if (stageState == StageState::Active) travelActive(dt);
    if (stageState == StageState::Starting) raiseFov(dt);
    if (stageState == StageState::WaitingToComplete && levelType() == LevelType::Common) travelWaitingToComplete(dt);
    if (stageState == StageState::EndLoop) travelEndLoop(dt);
    if (level->levelState == LevelState::EndLevel && stageType == StageType::FlyOver) glideFlyOver(dt);
    updateObjectives();
    if (stageState == StageState::Edit) showEdit();
}

// --- travel -------------------------------------------------------------------------------------------------------

Vector3 StageController::flowAt(float ds) const {
    const Spline& flow = *flowSpline;
    return interpoltionByDistance ? flow.interpolateByDistance(ds, Space::World)
                                  : flow.interpolateFast(ds, Space::World);
}

void StageController::travelActive(float dt) {
    LevelController& level = *levelController;
    switch (levelType()) {
        case LevelType::Common: {
            if (level.currentMainCmaeraFOV > level.minMainCameraFOV) {
                level.currentMainCmaeraFOV -= fovFallDegreesPerSecond * dt;
                level.setCameraFOV();
            }
            currentDS += dS * dt;
            if (currentDS >= maxDS) {
                // The end loop step of this same tick moves the rig.
                stageState = StageState::EndLoop;
                wasSplineComplet = true;
                return;
            }
            const Spline& look = *lookAtSpline;
            const Vector3 lookAt = interpoltionByDistance ? look.interpolateByDistance(currentDS, Space::World)
                                                          : look.interpolateFast(currentDS, Space::World);
            level.updateCameraPositions(flowAt(currentDS), lookAt);
            return;
        }
        case LevelType::BackView: {
            currentDS += dS * dt;
            if (currentDS >= maxDS) {
                if (stageType == StageType::FlyOver)
                    level.stageEnded();
                else if (stageType == StageType::StaticShoot)
                    currentDS -= maxDS;
                return;
            }
            const Spline& flow = *flowSpline;
            Vector3 ahead;
            if (interpoltionByDistance)
                ahead = flow.interpolateByDistance(currentDS + 1, Space::World);
            else
                ahead = flow.interpolateFast(currentDS < 0.99f ? currentDS + 0.01f : 0.0f, Space::World);
            level.updateMainGOPosition(flowAt(currentDS), ahead, stageType == StageType::StaticShoot);
            return;
        }
        case LevelType::Boat:
            shipUpdateCamPosition();
            return;
    }
}

void StageController::raiseFov(float dt) {
    LevelController& level = *levelController;
    if (level.currentMainCmaeraFOV < level.maxMainCameraFOV) {
        level.currentMainCmaeraFOV += fovRiseDegreesPerSecond * dt;
        level.setCameraFOV();
    }
}

void StageController::travelWaitingToComplete(float dt) {
    const Spline& flow = *flowSpline;
    currentDS += dS * dt;
    if (currentDS >= maxDS) {
        if (const SplineControlPoint* p = loopPoint(flow)) currentDS = p->tf;
        wasSplineComplet = true;
    }
    const Vector3 c = flow.interpolateFast(currentDS, Space::World);
    const Vector3 l = lookAtSpline->interpolateFast(wasSplineComplet ? 1.0f : currentDS, Space::World);
    levelController->updateCameraPositions(c, l);
}

void StageController::travelEndLoop(float dt) {
    const Spline& flow = *flowSpline;
    currentDS += dS * dt;
    if (currentDS >= maxDS) {
        if (const SplineControlPoint* p = loopPoint(flow)) currentDS = interpoltionByDistance ? p->distance : p->tf;
    }
    const Vector3 c = flow.interpolateFast(currentDS, Space::World);
    const Vector3 l = lookAtSpline->interpolateFast(1, Space::World);
    levelController->updateCameraPositions(c, l);
}

void StageController::glideFlyOver(float dt) {
    GameControllerScript* gc = gameController();
    GameObject* rig = gc ? gc->mainGO.get() : nullptr;
    if (!rig) return;
    const Spline& flow = *flowSpline;
    const Vector3 d = flow.interpolateByDistance(currentDS - 1) - flow.interpolateByDistance(currentDS - 5);
    const Vector3 at = rig->transform().position();
    levelController->updateMainGOPosition(at + d * (dS * dt), at + d, false);
}

void StageController::showEdit() {
    const Vector3 c = flowSpline->interpolateFast(currentDS, Space::World);
    const Vector3 l = lookAtSpline->interpolateFast(currentDS, Space::World);
    // Without notifying: the slider's handler would feed a clamped value back into currentDS.
    if (GameControllerScript* gc = gameController(); gc && gc->dsSlider) gc->dsSlider->setValueWithoutNotify(currentDS);
    levelController->updateCameraPositions(c, l);
}

// --- start --------------------------------------------------------------------------------------------------------

void StageController::enableStage() {
    waitForSplineInitialisation = true;
    if (!flowSpline || !lookAtSpline)
        Log::error(gameObject()->name() +
                   ": StageController: flowSpline and lookAtSpline must both be set; the stage " + "waits for them");
}

void StageController::disableStage() {
    stageState = StageState::Finished;
    // A start move still running would otherwise make this stage Active again when it ends.
    moveTween_.kill();
    turnTween_.kill();
    startDelay_.kill();
    if (GameObject* panel = helperCanvas.get(); panel && hideHelperOnEnd) {
        Tweens::kill(TweenId(panel));
        if (auto* rect = panel->getComponent<RectTransform>()) Tweens::kill(TweenId(rect));
        hideHelperCanvas();
    }
}

void StageController::startStage() {
    if (!levelController || !flowSpline || !lookAtSpline) {
        Log::error(gameObject()->name() + ": StageController.startStage: needs its level and both splines");
        return;
    }
    GameControllerScript* gc = gameController();
    GameObject* rig = gc ? gc->mainGO.get() : nullptr;
    switch (levelType()) {
        case LevelType::Boat: {
            Ref<StageController> self(this);
            startDelay_ = Tweens::sequence()->appendInterval(boatStartSeconds)->setTarget(this)->onComplete([self] {
                if (self) self->onStartCamEndMove();
            });
            shipShowHandsHideBlueMan();
            break;
        }
        case LevelType::Common:
            if (rig) startCommonMove(*rig);
            levelController->activateAirstrikeUI(true, 4);
            break;
        case LevelType::BackView:
            if (rig) startBackViewMove(*rig);
            rotateCopterToShootPoint(
                {0.5f * static_cast<float>(Screen::width()), static_cast<float>(Screen::height()) / 20.0f, 0});
            maxDS = flowSpline->length();
            break;
    }

    gatherActors();

    if (stageType == StageType::Convoy)
        for (auto& vehicle : convoyObjects)
            if (GameObject* v = vehicle.get()) activateConvoyObject(*v);

    if (GameObject* panel = helperCanvas.get(); panel && showHelperOnStart) {
        panel->setActive(true);
        placePanel(*panel, baseHelperCanvasPosition + Vector3{1, 0, 0} * static_cast<float>(Screen::width()));
        Ref<StageController> self(this);
        helperSequence_ = Tweens::sequence()
                              ->appendInterval(showHelperDelay)
                              ->appendCallback([self] {
                                  if (self) self->showHelperCanvas();
                              })
                              ->appendInterval(showHelperDuration)
                              ->appendCallback([self] {
                                  if (self) self->hideHelperCanvas();
                              })
                              ->setTarget(panel);
    }

    currentBlueManKillTimer = firstBlueManKillTimer;
}

void StageController::startCommonMove(GameObject& rig) {
    Transform& t = rig.transform();
    const Vector3 p = flowSpline->interpolate(0, Space::World);
    const Vector3 l = lookAtSpline->interpolate(0, Space::World);

    const Vector3 keptPosition = t.position();
    const Quaternion keptRotation = t.rotation();
    t.setPosition(p);
    t.lookAt(l);
    const Quaternion r = t.rotation();
    t.setPositionAndRotation(keptPosition, keptRotation);

    Ref<StageController> self(this);
    moveTween_ = Tweens::moveTo(t, p, commonStartMoveSeconds)->setEase(Ease::InOutSine)->onComplete([self] {
        if (self) self->onStartCamEndMove();
    });
    turnTween_ = Tweens::rotateToQuaternion(t, r, commonStartMoveSeconds)
                     ->setEase(stageNumber == 1 ? Ease::OutSine : Ease::InOutSine);
}

void StageController::startBackViewMove(GameObject& rig) {
    Transform& t = rig.transform();
    const Vector3 p = flowSpline->interpolate(0, Space::World);
    const Vector3 a = flowSpline->interpolateByDistance(5, Space::World);

    const Quaternion keptRotation = t.rotation();
    const Vector3 keptPosition = t.position();
    t.setPosition(p);
    t.lookAt(a);
    const float yaw = t.eulerAngles().y;
    Quaternion target = Quaternion::identity();
    if (stageType == StageType::FlyOver)
        target = Quaternion::euler(0, yaw + 90, 0);
    else if (stageType == StageType::StaticShoot)
        target = Quaternion::euler(0, yaw, 0);
    t.setPositionAndRotation(keptPosition, keptRotation);

    turnTween_ = Tweens::rotateToQuaternion(t, target, backViewTurnSeconds);
    Ref<StageController> self(this);
    moveTween_ = Tweens::moveTo(t, p, backViewStartMoveSeconds)
                     ->setEase(stageType == StageType::StaticShoot ? Ease::InOutQuad : Ease::InSine)
                     ->onComplete([self] {
                         if (self) self->onStartCamEndMove();
                     });
}

void StageController::gatherActors() {
    LevelController& level = *levelController;
    Transform& levelTransform = level.transform();
    redManEnemies.clear();
    blueManAllies.clear();
    destroyableProps.clear();
    for (auto& enemy : level.enemiesArray)
        if (StageActor* a = enemy.get(); a && a->stageAsset == stageNumber) redManEnemies.emplace_back(a);
    for (auto& ally : level.alliesArray) {
        GameObject* o = ally.get();
        StageActor* a = o ? o->getComponent<StageActor>() : nullptr;
        if (a && a->stageAsset == stageNumber) blueManAllies.emplace_back(a);
    }
    for (auto& soldier : redManEnemies)
        if (StageActor* a = soldier.get()) a->activateIfNeeded(levelTransform);
    for (auto& soldier : blueManAllies)
        if (StageActor* a = soldier.get()) a->activateIfNeeded(levelTransform);
    for (auto& prop : level.destroyableBuildingsObjects) {
        GameObject* o = prop.get();
        StageActor* a = o ? o->getComponent<StageActor>() : nullptr;
        if (!a || a->stageAsset != stageNumber) continue;
        destroyableProps.emplace_back(a);
        a->activateIfNeeded(levelTransform);
    }
}

void StageController::onStartCamEndMove() {
    GameControllerScript* gc = gameController();
    if (gc && levelType() == LevelType::Common && gc->airstrikesAvailable > 0) {
        gc->airstrikePanel->showGreyedStrike(false);
    }
    setStagestate(StageState::Active);
    if (gc && gc->showEditorCanvas) stageState = StageState::Edit;
}

void StageController::setStagestate(StageState _newState) {
    if (_newState == StageState::ConvoyFail) {
        if (LevelController* level = levelController.get()) level->onConvoyFail();
    } else if (_newState == StageState::Active && levelType() == LevelType::Boat) {
        shipStartMovingIfMoving();
    } else if (_newState == StageState::Starting && stageState == StageState::Idle) {
        startStage();
    }
    stageState = _newState;
}

// --- spline edit mode -----------------------------------------------------------------------------------------------

void StageController::switchEditStage() {
    if (stageState == StageState::Edit)
        setStagestate(StageState::Active);
    else
        stageState = StageState::Edit;
}

void StageController::restartStage() {
    currentDS = 0;
    placeRigExact();
}

void StageController::onSplinePlus() {
    currentDS = std::min(currentDS + 0.1f * dS, 1.0f);
    placeRigExact();
}

void StageController::onSplineMinus() {
    const float v = currentDS - 0.1f * dS;
    currentDS = v <= 0 ? 0 : v;
    placeRigExact();
}

void StageController::setDSValue(float _value) {
    currentDS = _value <= 0 ? 0 : _value;
    placeRigExact();
}

void StageController::placeRigExact() {
    LevelController* level = levelController.get();
    if (!level || !flowSpline || !lookAtSpline) return;
    level->updateCameraPositions(flowSpline->interpolate(currentDS, Space::World),
                                 lookAtSpline->interpolate(currentDS, Space::World));
}

// --- helpers ------------------------------------------------------------------------------------------------------

GameControllerScript* StageController::gameController() const {
    LevelController* level = levelController.get();
    return level ? level->gameController.get() : nullptr;
}

LevelType StageController::levelType() const {
    LevelController* level = levelController.get();
    return level ? level->levelType : LevelType::Common;
}

bool StageController::splinesReady() const {
    return flowSpline && lookAtSpline && flowSpline->isInitialized() && lookAtSpline->isInitialized();
}

// --- later features -------------------------------------------------------------------------------------------------

void StageController::onCopterDestroyed() {
    stageState = StageState::CopterDestroyed;
}

void StageController::onConvoyObjectFail() {
    if (LevelController* level = levelController.get()) level->onConvoyFail();
    stageState = StageState::ConvoyFail;
}

void StageController::startAirStrike() {
    stageState = StageState::Airstrike;
}

void StageController::endAirstrike() {
    setStagestate(StageState::Active);
}

// --- objectives -------------------------------------------------------------------------------------------------

int StageController::redMansKilled() const {
    int killed = 0;
    for (const auto& r : redManEnemies)
        if (const StageActor* a = r.get(); a && !a->objectiveAlive()) ++killed;
    return killed;
}

int StageController::buildingsKilled() const {
    int killed = 0;
    for (const auto& p : destroyableProps)
        if (const StageActor* a = p.get(); a && !a->objectiveAlive()) ++killed;
    return killed;
}

float StageController::redManKilledRatio() const {
    const float ratio = static_cast<float>(redMansKilled()) / static_cast<float>(redMansOveral());
    // NaN for a stage without soldiers fails the comparison and stays NaN, as the ratio rule expects.
    return ratio < 0.001f ? 0.001f : ratio;
}

bool StageController::isStageCompleted() {
    if (stageType == StageType::FlyOver) return false;
    if (stageType == StageType::Convoy) {
        for (const auto& vehicle : convoyObjects) {
            const GameObject* o = vehicle.get();
            const ConvoyObjectController* c = o ? o->getComponent<ConvoyObjectController>() : nullptr;
            if (c && !c->isObjectSafe()) return false;
        }
        return true;
    }
    if (shipIsMoving()) return false;
    if (stageState != StageState::Active && stageState != StageState::EndLoop) return false;

    int killedRed = 0;
    for (const auto& r : redManEnemies) {
        const StageActor* a = r.get();
        if (!a) continue;
        if (!a->objectiveAlive())
            ++killedRed;
        else if (a->objectiveMustBeDestroyed())
            return false;
    }
    int counted = 0;
    for (const auto& p : destroyableProps) {
        const StageActor* a = p.get();
        if (!a) continue;
        if (a->objectiveCounted()) ++counted;
        if (a->objectiveAlive() && a->objectiveMustBeDestroyed()) return false;
    }
    int killedProps = 0;
    bool endsByProp = false;
    for (const auto& p : destroyableProps) {
        const StageActor* a = p.get();
        if (!a || a->objectiveAlive()) continue;
        if (a->objectiveCounted()) ++killedProps;
        if (a->objectiveEndsStageWhenDestroyed()) endsByProp = true;
    }
    if (endsByProp) return true;

    // Float divisions on purpose: 0/0 is NaN and fails every rule below.
    const float progress = static_cast<float>(killedRed + killedProps) /
                           static_cast<float>(static_cast<int>(redManEnemies.size()) + counted);
    const float redRatio = static_cast<float>(killedRed) / static_cast<float>(redManEnemies.size());
    const float propRatio = static_cast<float>(killedProps) / static_cast<float>(counted);
    if (LevelController* level = levelController.get()) level->updateStageProgressUI(progress);
    if (progress > 0.99f && stageEndByFullDestroyCount == 0) stageEndByFullDestroyCount = 3;
    if (redRatio > 0.8f && propRatio > 0.7f && stageState == StageState::EndLoop) return true;
    if (progress > stageClearedProgress && stageState == StageState::Active) return true;
    return false;
}

int StageController::targetsLeft() const {
    if (stageType == StageType::FlyOver || stageType == StageType::Convoy) return -1;
    int killed = 0, total = 0, alive = 0, mustAlive = 0;
    bool endingDown = false, endingStands = false, endingOnlyAmongMust = true;
    auto count = [&](const StageActor* a, bool counted) {
        if (!a) return;
        const bool isAlive = a->objectiveAlive();
        const bool must = a->objectiveMustBeDestroyed();
        if (isAlive && must) ++mustAlive;
        if (a->objectiveEndsStageWhenDestroyed()) {
            if (!isAlive) endingDown = true;
            if (isAlive) endingStands = true;
            if (isAlive && !must) endingOnlyAmongMust = false;
        }
        if (!counted) return;
        ++total;
        (isAlive ? alive : killed) += 1;
    };
    for (const auto& r : redManEnemies)
        count(r.get(), true);
    for (const auto& p : destroyableProps)
        count(p.get(), p && p->objectiveCounted());
    // Must-destroy targets first; then a fallen ending prop ends the stage at once...
    if (endingDown) return mustAlive;
    // ...or enough of all targets fall (the check's own float comparison, so both agree exactly)...
    int needed = 0;
    while (needed < alive && !(static_cast<float>(killed + needed) / static_cast<float>(total) > stageClearedProgress))
        ++needed;
    const int byShare = std::max(needed, mustAlive);
    // ...or one standing ending prop falls.
    if (!endingStands) return byShare;
    return std::min(byShare, mustAlive + (endingOnlyAmongMust ? 0 : 1));
}

void StageController::updateObjectives() {
    const float dt = Time::deltaTime();
    timeToCheck -= dt;
    if (timeToCheck <= 0 && stageState != StageState::WaitingToComplete) {
        timeToCheck = 1;
        if (isStageCompleted()) {
            if (!stageShouldEnd) activateEndStageAllyAction();
            stageShouldEnd = true;
        }
    }

    if (stageEndByFullDestroyCount > 0 && stageState != StageState::Finished) {
        stageEndByFullDestroyCount -= dt;
        if (stageEndByFullDestroyCount < 0) onStageShouldEnd();
    }

    if (stageType == StageType::AllySupport) {
        if (stageState == StageState::Finished) return;
        if (currentBlueManKillTimer > 0) {
            currentBlueManKillTimer -= dt;
            if (currentBlueManKillTimer <= 0) {
                const float r = redManKilledRatio();
                const float l = lastRedManKilledRatio;
                if ((r - l) / (1 - l) < 0.5f) killBlueMan();
                lastRedManKilledRatio = redManKilledRatio();
                currentBlueManKillTimer = Random::global().range(1.0f, 3.0f);
            }
        }
    }

    if (stageType == StageType::Convoy) {
        if (stageState == StageState::Finished || stageState == StageState::Airstrike) return;
        // The wear is the enemies' fire: a road cleared of the stage's enemies wears nobody down.
        if (!stageEnemiesFighting()) return;
        for (auto& vehicle : convoyObjects) {
            GameObject* o = vehicle.get();
            ConvoyObjectController* c = o ? o->getComponent<ConvoyObjectController>() : nullptr;
            if (c && c->isDestroyable) c->applyDamage(convoyWearPerFrame);
        }
    }
}

bool StageController::stageEnemiesFighting() const {
    // A plain StageActor only marks a place; it never fights and never dies.
    auto fighting = [](const StageActor* a) {
        return a && &a->typeInfo() != &StageActor::staticType() && a->objectiveAlive();
    };
    for (const auto& r : redManEnemies)
        if (fighting(r.get())) return true;
    for (const auto& p : destroyableProps)
        if (fighting(p.get()) && p->objectiveCounted()) return true;
    return false;
}

void StageController::onStageShouldEnd() {
    LevelController* level = levelController.get();
    if (level && level->levelState == LevelState::EndLevel) return;
    if (stageState == StageState::WaitingToComplete) return;
    stageEndByFullDestroyCount = std::numeric_limits<float>::max();
    stageState = StageState::WaitingToComplete;
    if (Engine* engine = Engine::current())
        engine->scheduler().invoke(this, "EndStageAfterTime", levelType() == LevelType::Boat ? 0.1f : 1.0f);
}

void StageController::EndStageAfterTime() {
    if (stageState == StageState::Airstrike) {
        if (Engine* engine = Engine::current()) engine->scheduler().invoke(this, "EndStageAfterTime", 3);
        return;
    }
    if (LevelController* level = levelController.get()) level->stageEnded();
}

void StageController::activateEndStageAllyAction() {
    Log::debug("activateEndStageAllyAction");
    for (auto& ally : blueManAllies)
        if (StageActor* a = ally.get()) a->activateEndStageRun();
}

// --- targets ----------------------------------------------------------------------------------------------------

namespace {

GameObject* pick(std::vector<Ref<StageActor>>& list) {
    assert(!list.empty());
    StageActor* a = list[static_cast<size_t>(Random::global().range(0, static_cast<int>(list.size())))].get();
    return a ? a->gameObject() : nullptr;
}

bool bodyVisible(GameObject* body) {
    if (!body) return false;
    const Renderer* renderer = body->getComponent<Renderer>();
    return renderer && renderer->isVisible();
}

}  // namespace

GameObject* StageController::getRandomEnemy() {
    return pick(redManEnemies);
}

GameObject* StageController::getRandomVisibleEnemy() {
    if (redManEnemies.empty()) return nullptr;
    GameObject* body = nullptr;
    for (int draw = 0; draw < 5; ++draw) {
        StageActor* a =
            redManEnemies[static_cast<size_t>(Random::global().range(0, static_cast<int>(redManEnemies.size())))].get();
        body = a ? a->objectiveBody() : nullptr;
        if (bodyVisible(body)) return body;
    }
    return pick(redManEnemies);
}

GameObject* StageController::returnRandomDestructableBuilding() {
    Log::debug("returnRandomDestructableBuilding");
    return pick(destroyableProps);
}

GameObject* StageController::getRandomBlueMan() {
    if (blueManAllies.empty()) return nullptr;
    return pick(blueManAllies);
}

void StageController::killBlueMan() {
    GameObject* allyObject = getRandomBlueMan();
    StageActor* ally = allyObject ? allyObject->getComponent<StageActor>() : nullptr;
    if (!ally || !ally->objectiveAlive()) return;
    const Vector3 position = allyObject->transform().position();
    ally->killBlueMan(position);

    LevelController* level = levelController.get();
    if (!level || level->blueManKillLabel.empty()) return;
    LoadResult result = TemplateLoader::shared().instantiate(gameObject()->scene(), level->blueManKillLabel);
    if (!result.ok() || !result.root) {
        Log::warning(name() + ": StageController: blueManKillLabel \"" + level->blueManKillLabel + "\" did not load");
        return;
    }
    Transform& label = result.root->transform();
    label.setPosition(position + Vector3{0, 2, 0});
    if (GameObject* copter = level->copterObject.get()) label.setForward(-copter->transform().position());
}

// --- hint panel ---------------------------------------------------------------------------------------------------

namespace {

Tween* movePanel(GameObject& panel, const Vector3& to, float duration) {
    if (auto* rect = panel.getComponent<RectTransform>()) return UiTweens::positionTo(rect, {to.x, to.y}, duration);
    return Tweens::moveTo(panel.transform(), to, duration);
}

}  // namespace

void StageController::showHelperCanvas() {
    if (GameObject* panel = helperCanvas.get())
        movePanel(*panel, baseHelperCanvasPosition, 0.75f)->setEase(Ease::OutBack);
}

void StageController::hideHelperCanvas() {
    GameObject* panel = helperCanvas.get();
    if (!panel) return;
    // Unscaled: the hint leaves at normal speed during slow motion.
    const Vector3 off = baseHelperCanvasPosition + Vector3{static_cast<float>(Screen::width()), 0, 0};
    movePanel(*panel, off, 1)->setEase(Ease::Linear)->setUpdateUnscaled(true);
}

CoastGuardShipController* StageController::levelShip() const {
    LevelController* level = levelController.get();
    return level && level->levelType == LevelType::Boat ? level->ship() : nullptr;
}

void StageController::shipShowHandsHideBlueMan() {
    if (CoastGuardShipController* ship = levelShip()) ship->showHandsHideBlueMan();
}

void StageController::shipUpdateCamPosition() {
    if (CoastGuardShipController* ship = levelShip()) ship->updateCamPosition();
}

void StageController::shipStartMovingIfMoving() {
    if (CoastGuardShipController* ship = levelShip(); ship && ship->isMovingShip()) ship->startMoving();
}

bool StageController::shipIsMoving() const {
    const CoastGuardShipController* ship = levelShip();
    return ship && ship->isMovingShip();
}

void StageController::rotateCopterToShootPoint(const Vector3& screenPoint) {
    LevelController* level = levelController.get();
    GameObject* copterGO = level ? level->copterObject.get() : nullptr;
    if (CopterScript* copter = copterGO ? copterGO->getComponent<CopterScript>() : nullptr)
        copter->rotateCopterToShootPoint(screenPoint);
}

void StageController::activateConvoyObject(GameObject& vehicle) {
    auto* convoy = vehicle.getComponent<ConvoyObjectController>();
    if (!convoy) {
        Log::error(name() + ": StageController.convoyObjects: " + vehicle.name() + " has no ConvoyObjectController");
        return;
    }
    if (!convoy->levelController) convoy->levelController = levelController;
    convoy->activate();
}

}  // namespace rl
