#include "app/AutoPlayer.h"

#include <algorithm>
#include <cassert>
#include <cstdio>
#include <iterator>
#include <limits>
#include <string>
#include <string_view>

#include "actors/ThrownObjectBase.h"
#include "game/ActControllerScript.h"
#include "game/GameControllerScript.h"
#include "level/LevelController.h"
#include "platform/camera/Camera.h"
#include "platform/camera/Screen.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/graphics/Renderer.h"
#include "platform/input/Input.h"
#include "platform/scene/Scene.h"
#include "platform/services/AdOverlay.h"
#include "platform/services/ServiceHub.h"
#include "platform/time/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiEventSystem.h"
#include "player/PlayerMC.h"
#include "services/AdvManager.h"
#include "stage/StageActor.h"
#include "stage/StageController.h"
#include "ui/AirstrikePanel.h"
#include "ui/TransitionScreen.h"

namespace rl {

namespace {
constexpr int kRefreshFrames = 120;
// While nothing is tappable the screen is looked at again after 6 frames (panels slide in and fade up without a
// flag changing), then less often the longer it stays so, up to every 30 frames: a tap's own cooldown.
constexpr int kRelookFrames = 6;
constexpr int kMaxRelookFrames = 30;

bool calls(const Button& button, const char* method) {
    for (const auto& call : button.onClick.persistentCalls)
        if (call.method == method) return true;
    return false;
}

// The template's name: an instanced level reads "<name>(Clone)".
std::string levelNameOf(LevelController& level) {
    std::string name = level.gameObject()->name();
    constexpr std::string_view clone = "(Clone)";
    if (name.size() > clone.size() && name.compare(name.size() - clone.size(), clone.size(), clone) == 0)
        name.resize(name.size() - clone.size());
    return name;
}

bool isPlacement(StageActor& actor) {
    // A plain StageActor only marks where an actor will stand: it never dies, so shooting it is pointless.
    return &actor.typeInfo() == &StageActor::staticType();
}
}  // namespace

AutoPlayer::AutoPlayer(Engine& engine, LineSink sink) : engine_(engine), sink_(std::move(sink)) {
    for (GameObject* o : engine_.scene().allObjects())
        if (auto* c = o->getComponent<GameControllerScript>()) controller_ = c;
    // Without a game controller (content without a main scene) there is nothing to play: every frame is idle.
    if (!controller_) Log::error("autoplay: no GameControllerScript in the scene; the built-in player stays idle");
    if (controller_) {
        spender_.emplace(*controller_);
        if (controller_->playerMC) lastMoney_ = controller_->playerMC->money;
    }
    refreshButtons();
}

void AutoPlayer::refreshButtons() {
    framesSinceRefresh_ = 0;
    looked_ = false;
    buttons_.clear();
    for (GameObject* o : engine_.scene().allObjects()) {
        auto* b = o->getComponent<Button>();
        if (!b) continue;
        int rank = std::numeric_limits<int>::max();
        for (const auto& call : b->onClick.persistentCalls) {
            if (call.method == airstrikeMethod || call.method == bonusMethod) rank = -1;
            for (int i = 0; i < static_cast<int>(std::size(continueMethods)); ++i)
                if (call.method == continueMethods[i] && i < rank) rank = i;
        }
        if (rank != std::numeric_limits<int>::max()) buttons_.push_back({b, rank});
    }
}

bool AutoPlayer::screenChanged() {
    bool changed = !looked_ || controller_->gameState != lookedState_;
    for (ButtonEntry& e : buttons_) {
        Button* b = e.button.get();
        const bool shown = b && b->interactable && b->gameObject()->activeInHierarchy();
        changed = changed || shown != e.shown;
        e.shown = shown;
    }
    lookedState_ = controller_->gameState;
    return changed;
}

Button* AutoPlayer::continueButton() {
    ++framesSinceLook_;
    const bool changed = screenChanged();
    Button* chosen = chosen_.get();
    if (changed) relookFrames_ = kRelookFrames;
    if (changed || (!chosen && (choseOne_ || framesSinceLook_ >= relookFrames_))) {
        if (!changed && !choseOne_) relookFrames_ = std::min(relookFrames_ * 2, kMaxRelookFrames);
        chosen = findContinueButton();
        chosen_ = chosen;
        choseOne_ = chosen != nullptr;
        looked_ = true;
        framesSinceLook_ = 0;
    }
    return chosen;
}

Button* AutoPlayer::findContinueButton() const {
    Button* best = nullptr;
    int bestRank = std::numeric_limits<int>::max();
    Vector2 p;
    for (const ButtonEntry& e : buttons_) {
        Button* b = e.button.get();
        if (!b || e.rank < 0 || e.rank >= bestRank) continue;
        if (!b->gameObject()->activeInHierarchy() || !b->interactable) continue;
        if (!UiEventSystem::current() || !UiEventSystem::current()->clickPointOf(*b->gameObject(), p)) continue;
        best = b;
        bestRank = e.rank;
    }
    return best;
}

Button* AutoPlayer::activeButtonCalling(const char* method) const {
    for (const ButtonEntry& e : buttons_) {
        Button* b = e.button.get();
        if (!b || !b->gameObject()->activeInHierarchy() || !b->interactable) continue;
        for (const auto& call : b->onClick.persistentCalls)
            if (call.method == method) return b;
    }
    return nullptr;
}

bool AutoPlayer::tap(Button& button) {
    Vector2 p;
    if (!UiEventSystem::current() || !UiEventSystem::current()->clickPointOf(*button.gameObject(), p)) return false;
    // Down and up queued together still show as two frames: began in this one, ended in the next.
    Input::state().touchDown(tapFinger, p);
    Input::state().touchUp(tapFinger, p);
    tapCooldown_ = tapCooldownFrames;
    for (const auto& call : button.onClick.persistentCalls) {
        lastTapped_ = call.method;
        break;
    }
    situation_ = Situation::Tapping;
    return true;
}

void AutoPlayer::liftAim() {
    if (!aimDown_) return;
    Input::state().touchUp(aimFinger, aimPosition_);
    aimDown_ = false;
    framesWithoutTarget_ = 0;
}

void AutoPlayer::beforeFrame() {
    situation_ = Situation::Idle;
    if (!controller_) return;
    if (tapCooldown_ > 0) --tapCooldown_;
    ++framesSinceRefresh_;

    // A video plays by itself to its end; hands off the screen meanwhile.
    if (ServiceHub* hub = ServiceHub::current(); hub && hub->adOverlay().visible()) {
        liftAim();
        situation_ = Situation::WatchingAd;
        return;
    }
    if (ServiceHub* hub = ServiceHub::current(); hub && review_.step(hub->reviewDialog())) {
        liftAim();
        situation_ = Situation::Rating;
        return;
    }

    // The iris of a level switch is closing or opening: a person waits for the next screen.
    if (Canvas* transition = controller_->transition->TransitionCanvas.get();
        transition && transition->gameObject()->activeInHierarchy()) {
        liftAim();
        return;
    }

    LevelController* level = controller_->currentLevelController();
    const bool inLevel = level && level->isLevelInteractable() && controller_->gameState == GameState::LevelStarted;
    if (inLevel) {
        if (idle_)
            liftAim();
        else
            playLevel(*level);
        return;
    }
    liftAim();
    if (tapCooldown_ > 0) return;
    // Between levels the money is spent before the next start.
    bool hold = false;
    if (Button* spend = idle_ ? nullptr : spender_->nextTap(hold)) {
        tap(*spend);
        return;
    }
    if (hold) return;
    Button* b = continueButton();
    // On the main menu a person looks around before starting: a bonus mission on offer is taken when a video
    // can pay for it.
    if (b && calls(*b, "onStartButton")) {
        if (Button* bonus = idle_ ? nullptr : bonusOffer()) {
            menuFrames_ = 0;
            tap(*bonus);
            return;
        }
        if (++menuFrames_ < menuLookFrames) return;
    }
    menuFrames_ = 0;
    if (!b) {
        // Panels appear and disappear (the unlock panels are made when shown), so look again now and then.
        if (framesSinceRefresh_ >= kRefreshFrames) refreshButtons();
        return;
    }
    // Leaving the result screen pays the money shown on it: that is the level's amount.
    if (calls(*b, "onMoneyContinueButton")) reportPendingWin();
    // Covered or moved since the last look: look again on the next frame.
    if (!tap(*b)) looked_ = false;
}

void AutoPlayer::playLevel(LevelController& level) {
    if (tapCooldown_ == 0 && airstrikeCharged()) {
        if (Button* b = activeButtonCalling(airstrikeMethod)) {
            // The gun does not fire while the button is held, so the aiming finger comes off first.
            liftAim();
            tap(*b);
            return;
        }
    }
    Vector2 target;
    StageActor* actor = nullptr;
    const bool found = findTarget(level, target, &actor);
    stallWatch_.aimingAt(actor, Time::timeAsDouble());
    if (!found) {
        if (aimDown_ && ++framesWithoutTarget_ >= liftAfterFrames) {
            liftAim();
            situation_ = Situation::Lifting;
        } else if (aimDown_) {
            situation_ = Situation::Aiming;
        }
        return;
    }
    framesWithoutTarget_ = 0;
    situation_ = Situation::Aiming;
    // The crosshair moves by relative drag: put the finger down where the crosshair is, then move it by what
    // still separates the crosshair from the target.
    const Vector2 cross = crosshairPoint(level);
    if (!aimDown_) {
        aimPosition_ = cross;
        Input::state().touchDown(aimFinger, aimPosition_);
        aimDown_ = true;
        return;
    }
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    aimPosition_.x = std::clamp(aimPosition_.x + (target.x - cross.x), 0.0f, w - 1);
    aimPosition_.y = std::clamp(aimPosition_.y + (target.y - cross.y), 0.0f, h - 1);
    Input::state().touchMove(aimFinger, aimPosition_);
}

Button* AutoPlayer::bonusOffer() const {
    const AdvManager* ads = controller_->advManager.get();
    if (!ads || !ads->isRewardedVideoAvailable()) return nullptr;
    Button* b = activeButtonCalling(bonusMethod);
    Vector2 p;
    if (!b || !UiEventSystem::current() || !UiEventSystem::current()->clickPointOf(*b->gameObject(), p)) return nullptr;
    return b;
}

bool AutoPlayer::airstrikeCharged() const {
    // What the panel shows: the strike icon lights up once an airstrike is ready.
    GameObject* canvas = controller_->airstrikePanel->AirstrikeCanvas.get();
    GameObject* icon = controller_->airstrikePanel->AirstrikeStrikeIcon.get();
    return canvas && icon && canvas->activeInHierarchy() && icon->activeInHierarchy();
}

Camera* AutoPlayer::aimCamera(LevelController& level) const {
    if (Camera* c = level.mainCamera.get()) return c;
    if (Camera* c = controller_->mainCamera.get()) return c;
    return Camera::main();
}

Vector2 AutoPlayer::crosshairPoint(LevelController& level) const {
    if (level.onScreenFocalPoint) {
        // Where the crosshair is drawn, as the level places it.
        const Vector3 p = level.focalPosition();
        return {p.x, p.y};
    }
    return {Screen::width() * 0.5f, Screen::height() * 0.5f};
}

int AutoPlayer::threatRank(StageActor& actor, bool soldier) {
    if (isPlacement(actor) || !actor.objectiveAlive()) return -1;
    GameObject* body = actor.objectiveBody();
    if (!body || !body->activeInHierarchy()) return -1;
    if (soldier) return 1;
    // Launchers are the props a stage cannot end without destroying (or that end it): they shoot back.
    return actor.objectiveMustBeDestroyed() || actor.objectiveEndsStageWhenDestroyed() ? 0 : 2;
}

bool AutoPlayer::aimPoint(Vector2& out) const {
    LevelController* level = controller_->currentLevelController();
    return level && level->isLevelInteractable() && findTarget(*level, out);
}

bool AutoPlayer::findTarget(LevelController& level, Vector2& screenPoint, StageActor** chosen) const {
    StageController* stage = level.currentStageController.get();
    Camera* camera = aimCamera(level);
    if (!stage || !camera) return false;
    const bool travelling = stage->stageState == StageState::Active || stage->stageState == StageState::EndLoop ||
                            stage->stageState == StageState::WaitingToComplete;
    if (!travelling) return false;

    // A rocket on its way hurts the copter: the nearest one on screen comes before anything on the ground.
    if (findIncomingRocket(level, *camera, screenPoint)) return true;

    int bestRank = std::numeric_limits<int>::max();
    float bestDepth = std::numeric_limits<float>::max();
    const double now = Time::timeAsDouble();
    auto consider = [&](StageActor* actor, bool soldier) {
        if (!actor || stallWatch_.passedOver(*actor, now)) return;
        const int rank = threatRank(*actor, soldier);
        if (rank < 0 || rank > bestRank) return;
        GameObject* body = actor->objectiveBody();
        Vector3 world = body->transform().position();
        if (auto* r = body->getComponentInChildren<Renderer>()) world = r->bounds().center;
        const Vector3 s = camera->worldToScreenPoint(world);
        // Only what the crosshair can reach on screen counts as seen.
        if (s.z <= 0 || s.x < level.minFPX || s.x > level.maxFPX || s.y < level.minFPY || s.y > level.maxFPY) return;
        if (rank == bestRank && s.z >= bestDepth) return;
        bestRank = rank;
        bestDepth = s.z;
        screenPoint = {s.x, s.y};
        if (chosen) *chosen = actor;
    };
    for (const Ref<StageActor>& a : stage->destroyableProps)
        consider(a.get(), false);
    for (const Ref<StageActor>& a : stage->redManEnemies)
        consider(a.get(), true);
    return bestRank != std::numeric_limits<int>::max();
}

bool AutoPlayer::findIncomingRocket(LevelController& level, Camera& camera, Vector2& screenPoint) const {
    float bestDepth = std::numeric_limits<float>::max();
    for (GameObject* o : GameObject::findGameObjectsWithTag("thrownObject")) {
        const ThrownObjectBase* rocket = o->getComponent<ThrownObjectBase>();
        if (!rocket || rocket->hasExploded()) continue;
        const Vector3 s = camera.worldToScreenPoint(o->transform().position());
        if (s.z <= 0 || s.x < level.minFPX || s.x > level.maxFPX || s.y < level.minFPY || s.y > level.maxFPY) continue;
        if (s.z >= bestDepth) continue;
        bestDepth = s.z;
        screenPoint = {s.x, s.y};
    }
    return bestDepth != std::numeric_limits<float>::max();
}

void AutoPlayer::afterFrame() {
    if (!controller_) return;
    trackLevel();
    if (const PlayerMC* record = controller_->playerMC.get()) {
        if (record->money < lastMoney_) moneySpent_ += lastMoney_ - record->money;
        lastMoney_ = record->money;
    }
}

void AutoPlayer::trackLevel() {
    LevelController* level = controller_->currentLevelController();
    const GameState state = controller_->gameState;

    if (playing_ && running_.get() != level) {
        // The level was left (its object may be gone already): a win still on its result screen is reported with
        // what it showed.
        reportPendingWin();
        running_ = nullptr;
        playing_ = false;
        stallWatch_.clear();
        outcomeKnown_ = false;
    }
    if (!level) return;

    if (!running_ && state == GameState::LevelStarted && level->levelState == LevelState::Active) {
        running_ = level;
        playing_ = true;
        outcomeKnown_ = false;
        winPending_ = false;
        current_ = LevelResult{};
        // The start already counted this level; the menu showed the count from before it.
        current_.levelNumber = controller_->playerMC ? controller_->playerMC->overalLevelsCount - 1 : 0;
        current_.levelName = levelNameOf(*level);
        current_.actIndex = controller_->currentActIndex;
        current_.levelIndex = controller_->currentLevelIndex;
        ActControllerScript* act = controller_->currentActController.get();
        current_.tutorial = act && act->isTutorialAct;
        current_.levelType = level->levelType;
        startedAt_ = Time::timeAsDouble();
        return;
    }
    if (!running_ || outcomeKnown_) return;

    const bool lost = level->levelState == LevelState::CopterDestroyed || level->levelState == LevelState::Fail ||
                      state == GameState::CopterDestroyed || state == GameState::LevelFail;
    const bool won = !lost && level->levelState == LevelState::EndLevel;
    if (!won && !lost) return;
    outcomeKnown_ = true;
    current_.won = won;
    current_.seconds = Time::timeAsDouble() - startedAt_;
    scoreInto(*level, current_);
    // The money of a win is known once the result screen is left; a loss pays nothing.
    if (lost) {
        report(current_);
    } else {
        winPending_ = true;
    }
}

void AutoPlayer::scoreInto(LevelController& level, LevelResult& result) const {
    // Counted as the result screen counts them: every soldier and every prop of every stage.
    result.kills = result.targets = 0;
    for (int i = 0; i < level.stageCount(); ++i)
        if (const StageController* stage = level.stageAt(i)) {
            result.targets += stage->redMansOveral() + stage->buildingsOveral();
            result.kills += stage->redMansKilled() + stage->buildingsKilled();
        }
    result.stars = !result.won ? 0 : result.kills == result.targets ? 3 : 2;
}

void AutoPlayer::reportPendingWin() {
    if (!winPending_) return;
    winPending_ = false;
    current_.money = controller_->levelMoney;
    report(current_);
}

void AutoPlayer::report(const LevelResult& result) {
    results_.push_back(result);
    const std::string line = lineFor(result);
    if (sink_) {
        sink_(line);
    } else {
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    }
}

void AutoPlayer::finish() {
    if (controller_) reportPendingWin();
    char buf[160];
    std::snprintf(buf, sizeof buf, "autoplay: %d levels won, %d lost, money %d, spent %d, %.1f s", levelsWon(),
                  levelsLost(), moneyEarned(), moneySpent(), Time::unscaledTimeAsDouble());
    if (sink_) {
        sink_(buf);
    } else {
        std::printf("%s\n", buf);
        std::fflush(stdout);
    }
}

int AutoPlayer::levelsWon() const {
    int n = 0;
    for (const LevelResult& r : results_)
        n += r.won ? 1 : 0;
    return n;
}

int AutoPlayer::levelsLost() const {
    return static_cast<int>(results_.size()) - levelsWon();
}

int AutoPlayer::moneyEarned() const {
    int n = 0;
    for (const LevelResult& r : results_)
        n += r.money;
    return n;
}

std::string AutoPlayer::lineFor(const LevelResult& r) {
    char place[32];
    if (r.tutorial)
        std::snprintf(place, sizeof place, "tutorial");
    else
        std::snprintf(place, sizeof place, "act %d/%d", r.actIndex, r.levelIndex);
    char buf[224];
    std::snprintf(buf, sizeof buf, "level %d %s %.64s %s %s money %d time %.1f", r.levelNumber, place,
                  r.levelName.empty() ? "?" : r.levelName.c_str(), enumName(r.levelType).c_str(),
                  r.won ? "won" : "lost", r.money, r.seconds);
    return buf;
}

}  // namespace rl
