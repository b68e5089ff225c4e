// The airstrike: the panel in the level, the strike's camera, rockets and slow motion.
#include <algorithm>
#include <cmath>
#include <string>

#include "game/GameControllerScript.h"
#include "level/AirstrikeRocketScript.h"
#include "level/LevelController.h"
#include "platform/camera/Camera.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/time/Scheduler.h"
#include "platform/tween/Tweens.h"
#include "services/StatisticManager.h"
#include "stage/StageController.h"
#include "ui/AirstrikePanel.h"
#include "weapons/CopterScript.h"

namespace rl {

// --- airstrike ------------------------------------------------------------------------------------------------------

void LevelController::activateAirstrikeUI(bool animated, float delay) {
    GameControllerScript* gc = gameController.get();
    if (!isAirstrikeUnlocked || !gc) return;
    // The slide is asked for at most once while the flag stays set: a call that cannot slide,
    // being unanimated or without a canvas, leaves the flag alone so that a later call still can.
    const bool slideIn = animated && !airstrikeUIWasActivated && gc->airstrikePanel->AirstrikeCanvas;
    gc->airstrikePanel->show(gc->airstrikesAvailable, slideIn, delay);
    if (slideIn) airstrikeUIWasActivated = true;
    gc->updateAirstrikeUI();
}

void LevelController::hideAirstrikeUI() {
    if (const GameControllerScript* gc = gameController.get()) gc->airstrikePanel->hide();
}

// The level's own camera comes first and the game controller's is the fallback. The result is null
// when neither is set, so callers test it before moving anything.
Camera* LevelController::strikeCamera() const {
    if (Camera* cam = mainCamera.get()) return cam;
    const GameControllerScript* gc = gameController.get();
    return gc ? gc->mainCamera.get() : nullptr;
}

// Starts the strike and queues the rest of it: the copter's turn ends in launchAirstrikeRockets,
// and the scheduler later calls the two slow-motion steps and then endAirStrike.
void LevelController::applyAirStrike() {
    StageController* stage = currentStageController.get();
    if (!stage || (stage->stageState != StageState::Active && stage->stageState != StageState::EndLoop)) return;
    // A stage that ended during a strike may hand the button to the next one before the strike is over.
    if (airstrikeRunning_) return;
    // Stays set through the copter's turn back, until onEndAirStrikeComplete clears it, so a
    // second press during the return is refused as well.
    airstrikeRunning_ = true;

    GameControllerScript* gc = gameController.get();
    if (StatisticManager* stats = gc ? gc->statisticManager.get() : nullptr) stats->sendEvent("applyAirStrike");
    hideAirstrikeUI();
    hideFocal();
    Log::debug("Airstrike!!");
    stage->startAirStrike();

    // The handle is kept because this move lasts 3.45 while endAirStrike is queued at 3.2; the end
    // has to cut the move short before sending the camera back.
    if (Camera* cam = strikeCamera())
        strikeCameraMove_ =
            Tweens::localMoveTo(cam->transform(), Vector3{1.25f, 3, -8.7f}, 3.45f)->setEase(Ease::OutCubic);
    if (CopterScript* copter = currentCopterScript.get()) {
        // The turn sits in an untargeted sequence, so killing the copter's own tweens cannot lose the salvo.
        Ref<LevelController> self(this);
        Sequence* turn = Tweens::sequence();
        turn->appendInterval(0.1f);
        turn->append(Tweens::localRotateTo(copter->transform(), Vector3{0, 90, 0}, 0.4f));
        // Runs after the 0.1 wait and the 0.4 turn, so the salvo leaves 0.5 into the sequence,
        // once the copter is side-on. The level is looked up again because it may be gone by then.
        turn->onComplete([self] {
            if (LevelController* level = self.get()) level->launchAirstrikeRockets();
        });
        copter->setPropellers(true, -1);
    }
    if (Engine* engine = Engine::current()) {
        Scheduler& s = engine->scheduler();
        // The scheduler gets method names as text, so renaming one of these methods means changing
        // its string here too.
        s.invoke(this, "startSlowmo", 2);
        s.invoke(this, "startMidMo", 2.9f);
        s.invoke(this, "endAirStrike", 3.2f);
    }
}

void LevelController::launchAirstrikeRockets() {
    CopterScript* copter = currentCopterScript.get();
    StageController* stage = currentStageController.get();
    if (!copter || !stage) return;
    const int mounted = static_cast<int>(copter->airstrikeRockets.size());
    if (copter->airstrikeRocketsCount > mounted)
        Log::error(objectPath(*copter->gameObject()) +
                   ": CopterScript.airstrikeRocketsCount: " + std::to_string(copter->airstrikeRocketsCount) +
                   " but only " + std::to_string(mounted) + " airstrikeRockets; firing those");
    // The smaller number wins. A count of 6 with 4 mounted logs the error and fires 4, while a
    // count of 4 with 6 mounted fires the first 4.
    const int count = std::min(copter->airstrikeRocketsCount, mounted);
    Random& rng = Random::global();
    for (int i = 0; i < count; ++i) {
        AirstrikeRocketScript* rocket = copter->airstrikeRockets[static_cast<size_t>(i)].get();
        if (!rocket) {
            Log::error(objectPath(*copter->gameObject()) + ": CopterScript.airstrikeRockets[" + std::to_string(i) +
                       "]: not set");
            continue;
        }
        rocket->reinit();
        rocket->levelController = this;

        // Each rocket draws its own target, so two may share one. Buildings are considered when no
        // enemy is returned.
        GameObject* target = stage->getRandomVisibleEnemy();
        if (!target && stage->buildingsOveral() > 0) target = stage->returnRandomDestructableBuilding();
        if (!target) {
            Log::error(objectPath(*stage->gameObject()) +
                       ": StageController: no soldier or prop to aim the airstrike at; the rockets stay mounted");
            // Ends the whole salvo instead of skipping one rocket; those launched earlier in the
            // loop carry on.
            return;
        }

        const Vector3 from = rocket->transform().position();
        const Vector3 to = target->transform().position();
        const Vector3 d = to - from;
        const float len = d.magnitude();
        // The two middle points lie at 20 to 40% and 60 to 80% of the way, ranges that cannot
        // overlap, so the path keeps its order.
        const float a = rng.range(0.2f, 0.4f);
        const float b = rng.range(0.6f, 0.8f);
        // The scatter grows with distance: over 50 units the first bend moves up to 3 on each axis
        // and the second up to 1.5. The 10% point has none, so the rocket leaves in a straight
        // line.
        const Vector3 j1{rng.range(-0.06f * len, 0.06f * len), rng.range(-0.06f * len, 0.06f * len),
                         rng.range(-0.06f * len, 0.06f * len)};
        const Vector3 j2{rng.range(-0.03f * len, 0.03f * len), rng.range(-0.03f * len, 0.03f * len),
                         rng.range(-0.03f * len, 0.03f * len)};
        const std::vector<Vector3> path{from, from + d * 0.1f, from + d * a + j1, from + d * b + j2, to};
        // The first rocket gets the shortest flight and, through the multiplication by i, no
        // delay. Rocket 3 waits up to 0.75.
        const float flight = i == 0 ? 1.5f : rng.range(1.5f, 2.0f);
        const float delay = rng.range(0.0f, 0.25f) * static_cast<float>(i);
        rocket->launchRocket(path, delay, flight, target);
    }
}

void LevelController::setStrikeTimeScale(float scale) {
    // The completion sequence sets its own time scale, and strike steps still queued at that
    // moment must not overwrite it.
    if (levelState == LevelState::EndLevel) return;
    GameControllerScript::applyTimeScale(scale);
}

void LevelController::startSlowmo() {
    setStrikeTimeScale(0.25f);
}

void LevelController::startMidMo() {
    setStrikeTimeScale(0.5f);
}

void LevelController::endAirStrike() {
    if (Camera* cam = strikeCamera()) {
        // Without this, the approach and the return would both be writing the camera's position.
        strikeCameraMove_.kill(false);
        Tweens::localMoveTo(cam->transform(), Vector3::zero(), 0.7f)->setEase(Ease::OutSine);
    }
    Ref<LevelController> self(this);
    Sequence* turn = Tweens::sequence();
    turn->appendInterval(0.1f);
    // With or without a copter the sequence lasts 0.5, so the completion step comes at the same
    // moment.
    if (CopterScript* copter = currentCopterScript.get())
        turn->append(Tweens::localRotateTo(copter->transform(), Vector3::zero(), 0.4f));
    else
        turn->appendInterval(0.4f);
    turn->onComplete([self] {
        if (LevelController* level = self.get()) level->onEndAirStrikeComplete();
    });
    setStrikeTimeScale(1);
}

void LevelController::onEndAirStrikeComplete() {
    airstrikeRunning_ = false;
    if (GameControllerScript* gc = gameController.get()) {
        // The strike is paid for here, at its end, and even when the level ended meanwhile, since
        // the state check comes later. A count of 3 becomes 2, and 0 stays 0.
        gc->airstrikesAvailable = std::max(gc->airstrikesAvailable - 1, 0);
        gc->airstrikeFillCounter = 0;
    }
    // Won or lost during the strike: the stage, crosshair, panel and rotors now belong to that ending.
    if (levelState != LevelState::Active) return;
    if (CopterScript* copter = currentCopterScript.get()) copter->setPropellers(false, -1);
    if (StageController* stage = currentStageController.get()) stage->endAirstrike();
    // Comes after the count has dropped, so the panel shows what is left.
    activateAirstrikeUI(false, 0);
    showFocal();
}

}  // namespace rl
