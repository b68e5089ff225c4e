// The settings screen, the web links, the rating prompt and the debug controls.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>

#include "game/ActControllerScript.h"
#include "game/GameControllerHelpers.h"
#include "game/GameControllerScript.h"
#include "level/LevelController.h"
#include "platform/core/Log.h"
#include "platform/graphics/AudioListener.h"
#include "platform/input/Input.h"
#include "platform/math/Mathf.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/Slider.h"
#include "player/PlayerMC.h"
#include "stage/SplineEditorScript.h"
#include "stage/StageController.h"
#include "ui/FingerCanvasController.h"
#include "ui/MainMenuCanvasController.h"
#include "ui/SettingsScreen.h"

namespace rl {

using namespace gamecontroller;

// --- settings, links, rating prompt ---------------------------------------------------------------------------------

void GameControllerScript::onMenu() {
    if (FingerCanvasController* finger = fingerCanvas.get()) finger->deactivateFinger(false);
    // A second tap while the screen is up must not take the paused 0 as the scale to return to.
    const bool alreadyOpen = settings->isOpen();
    // Comes after the isOpen() read above. Asked after this call, the answer would be true on the
    // first tap too, and the time scale would never be kept.
    settings->open();
    activateSoundIcons();
    activateAccessibilityLabels();
    // With the game running at 1, the first tap keeps 1 and the next line sets 0. A second tap
    // finds the screen open, leaves the 1 alone, and closing still returns to 1.
    if (!alreadyOpen) oldTimeScale = Time::timeScale();
    applyTimeScale(0);
}

// The pad's Start button goes through onMenuKey, so it shares the pause and the kept time scale
// with onMenu and onMenuClose.
void GameControllerScript::update() {
    if (Input::getPadButtonDown(PadButton::Start)) onMenuKey();
}

// Asks the settings screen itself whether it is open instead of keeping a flag here, so the toggle
// stays right when the screen was closed by another button.
void GameControllerScript::onMenuKey() {
    if (settings->isOpen())
        onMenuClose();
    else
        onMenu();
}

// Counts on onMenu having run before: oldTimeScale holds what the last opening from a closed
// screen kept there.
void GameControllerScript::onMenuClose() {
    settings->close();
    applyTimeScale(oldTimeScale);
}

// The player record holds the choice; volume, icon and stored preference are all derived from it
// after the flip. Going from 1 to 0 sets volume 0, shows icon state 0 and stores 0 under "sound".
// Without a record nothing changes.
void GameControllerScript::onSoundSwitch() {
    PlayerMC* record = playerMC.get();
    if (!record) return;
    // Anything but 0 counts as on, and the result is exactly 0 or 1. The next line relies on that,
    // as it uses the number directly as the volume.
    record->isSoundEnabled = record->isSoundEnabled != 0 ? 0 : 1;
    AudioListener::setVolume(static_cast<float>(record->isSoundEnabled));
    activateSoundIcons();
    PlayerPrefs::instance().setInt("sound", record->isSoundEnabled);
    PlayerPrefs::instance().flush();
}

// Same pattern as onSoundSwitch, but the receiver is the haptics service. With no hub running the
// choice is still recorded, shown and stored; only the live service misses it.
void GameControllerScript::onVibroSwitch() {
    PlayerMC* record = playerMC.get();
    if (!record) return;
    record->isVibroEnabled = record->isVibroEnabled != 0 ? 0 : 1;
    if (ServiceHub* hub = ServiceHub::current()) hub->haptics().setEnabled(record->isVibroEnabled != 0);
    activateVibroIcons();
    PlayerPrefs::instance().setInt("vibro", record->isVibroEnabled);
    PlayerPrefs::instance().flush();
}

// Draws from the record, so it must run after the record changes. With no record the icons show
// the sound as on.
void GameControllerScript::activateSoundIcons() {
    const int value = playerMC ? playerMC->isSoundEnabled : 1;
    settings->showSound(value);
}

void GameControllerScript::activateVibroIcons() {
    const int value = playerMC ? playerMC->isVibroEnabled : 1;
    settings->showVibro(value);
}

// The member pointer picks the field to flip and the string is its key in the preferences. This
// and the four switches below must keep each pair together: a wrong key would store the choice
// under another option's name.
void GameControllerScript::onColorBlindSwitch() {
    switchAccessibilityOption(&AccessibilityOptions::colorBlindSides, "colorBlindSides");
}

void GameControllerScript::onScreenShakeSwitch() {
    switchAccessibilityOption(&AccessibilityOptions::screenShake, "screenShake");
}

void GameControllerScript::onReducedFlashesSwitch() {
    switchAccessibilityOption(&AccessibilityOptions::reducedFlashes, "reducedFlashes");
}

void GameControllerScript::onAutoFireSwitch() {
    switchAccessibilityOption(&AccessibilityOptions::autoFire, "autoFire");
}

void GameControllerScript::onHitMarksSwitch() {
    switchAccessibilityOption(&AccessibilityOptions::hitMarks, "hitMarks");
}

// The text scale steps through values instead of flipping, so it goes straight to
// storeAccessibilityOption. Sent through switchAccessibilityOption, any nonzero scale would
// collapse to 0.
void GameControllerScript::onTextScaleSwitch() {
    PlayerMC* record = playerMC.get();
    if (!record) return;
    record->accessibility.textScale = record->accessibility.nextTextScale();
    storeAccessibilityOption("textScale", record->accessibility.textScale);
}

// One body for all on/off options. With screenShake at 1, the pointer leads to that field in the
// record, the flip makes it 0, and 0 is then applied, shown and stored under "screenShake".
void GameControllerScript::switchAccessibilityOption(int AccessibilityOptions::*option, const char* key) {
    PlayerMC* record = playerMC.get();
    if (!record) return;
    // Has to be a reference: storeAccessibilityOption reads the display settings and labels from
    // the record, so a flipped copy would leave both on the old value.
    int& value = record->accessibility.*option;
    value = value != 0 ? 0 : 1;
    storeAccessibilityOption(key, value);
}

// The caller must have written the new value into the record already. Only the preference is taken
// from the value argument; display and labels are refreshed from the record.
void GameControllerScript::storeAccessibilityOption(const char* key, int value) {
    if (PlayerMC* record = playerMC.get()) record->accessibility.applyToDisplay();
    activateAccessibilityLabels();
    PlayerPrefs::instance().setInt(key, value);
    PlayerPrefs::instance().flush();
}

void GameControllerScript::activateAccessibilityLabels() {
    // Without a record the labels show the defaults that AccessibilityOptions starts with.
    const AccessibilityOptions options = playerMC ? playerMC->accessibility : AccessibilityOptions{};
    // The list is matched by position. Five of the values are plain booleans, so two swapped
    // entries would compile and show under the wrong labels.
    settings->showAccessibility({options.colorBlindSides != 0, options.screenShake != 0, options.reducedFlashes != 0,
                                 options.autoFire != 0, options.hitMarks != 0, options.textScale});
}

namespace {

// False when the page did not open (logged).
bool openPage(const std::string& url, const char* what) {
    ServiceHub* hub = ServiceHub::current();
    // A missing hub gives the same result as a page that failed to open, so openLink handles both
    // in one way.
    if (!hub) {
        Log::warning(std::string("GameControllerScript: no services running; the ") + what + " page is not opened");
        return false;
    }
    if (hub->web().open(url)) return true;
    Log::warning(std::string("GameControllerScript: the ") + what + " page did not open");
    return false;
}

}  // namespace

// The address comes from the hub's configuration. Without a hub an empty one is passed on, and
// openPage returns before it would use it. The privacy and support links work the same way.
void GameControllerScript::onTOU() {
    ServiceHub* hub = ServiceHub::current();
    openLink(hub ? hub->config().termsUrl : std::string(), "terms of use");
}

void GameControllerScript::onPrivacy() {
    ServiceHub* hub = ServiceHub::current();
    openLink(hub ? hub->config().privacyUrl : std::string(), "privacy policy");
}

void GameControllerScript::onSupport() {
    ServiceHub* hub = ServiceHub::current();
    openLink(hub ? hub->config().supportUrl : std::string(), "support");
}

// Common end of the three link buttons. The what text only names the page in the log.
void GameControllerScript::openLink(const std::string& url, const char* what) {
    // Without a browser the player can still type the address in elsewhere.
    if (!openPage(url, what)) settings->showAddress(url);
}

void GameControllerScript::showRateUs() {
    Log::info("ShowRateUS");
    ServiceHub* hub = ServiceHub::current();
    if (!hub) {
        Log::warning("GameControllerScript: no services running; no review prompt");
        return;
    }
    // Must be set before the routine starts: rateUsWindow reads it first and ends at once when it
    // is null.
    _reviewManager = &hub->review();
    if (Scheduler* s = scheduler()) s->startCoroutine(this, rateUsWindow());
}

// Only raises the flag; unlike showRateUs it starts no routine.
void GameControllerScript::showRateUsAtMenu() {
    rateUsAtMenu = true;
}

namespace {

// What the store answered. The service may answer after the routine has gone (its owner destroyed), so the answers
// live apart from the routine; the callbacks are made outside it so they never capture its frame.
struct ReviewAnswers {
    // This flag and launched below mean that an answer has arrived, not that it was a good one.
    // Success is told by the error fields.
    bool requested = false;
    ReviewErrorCode requestError = ReviewErrorCode::NoError;
    std::optional<ReviewInfo> info;
    bool launched = false;
    ReviewErrorCode launchError = ReviewErrorCode::NoError;
};

// The lambda holds its own share of the answers, so a late call still writes to live memory after
// the routine is gone.
IReviewService::RequestCallback onRequested(std::shared_ptr<ReviewAnswers> answers) {
    return [answers](ReviewErrorCode error, std::optional<ReviewInfo> info) {
        answers->requestError = error;
        answers->info = info;
        // Raised last, because the waiting routine reads the error and the info as soon as it sees
        // this flag.
        answers->requested = true;
    };
}

IReviewService::LaunchCallback onLaunched(std::shared_ptr<ReviewAnswers> answers) {
    return [answers](ReviewErrorCode error) {
        answers->launchError = error;
        answers->launched = true;
    };
}

// The member pointer chooses which of the two flags to wait for. The condition owns a share of the
// answers too, so it stays valid for as long as it is polled.
WaitUntil until(std::shared_ptr<ReviewAnswers> answers, bool ReviewAnswers::*flag) {
    return WaitUntil{[answers, flag] { return (*answers).*flag; }};
}

}  // namespace

// Runs in two steps, request and launch, each followed by a wait for its callback. The launch
// needs the info that the request returned, so a failed request ends the routine there.
Coroutine GameControllerScript::rateUsWindow() {
    // Kept in a local so that both steps talk to the same service, even if showRateUs sets the
    // member again while the routine waits.
    IReviewService* review = _reviewManager;
    if (!review) co_return;
    std::shared_ptr<ReviewAnswers> answers = std::make_shared<ReviewAnswers>();
    review->requestReviewFlow(onRequested(answers));
    // The service may answer inside the call above. The flag is then already up and the wait is
    // skipped.
    if (!answers->requested) co_await until(answers, &ReviewAnswers::requested);
    // Both parts are checked, since an answer without an error may still carry no info, and the
    // launch below dereferences it.
    if (answers->requestError != ReviewErrorCode::NoError || !answers->info) {
        Log::info(enumName(answers->requestError));
        co_return;
    }
    _playReviewInfo = answers->info;
    review->launchReviewFlow(*_playReviewInfo, onLaunched(answers));
    if (!answers->launched) co_await until(answers, &ReviewAnswers::launched);
    _playReviewInfo.reset();
    if (answers->launchError != ReviewErrorCode::NoError) Log::info(enumName(answers->launchError));
}

// --- debug controls -----------------------------------------------------------------------------------------------

void GameControllerScript::onStageCompleteCheatButton() {
    // The button has two uses: outside a started level it gives money, inside one it ends the
    // current stage.
    if (gameState != GameState::LevelStarted) {
        PlayerMC* record = playerMC.get();
        if (!record) return;
        const int old = record->money;
        // Adds 500 but stops at the integer limit instead of wrapping to a negative sum. With 120
        // the record goes to 620, and the menu gets both numbers.
        record->money = Mathf::saturatingAdd(record->money, 500);
        if (MainMenuCanvasController* menu = mainMenuCanvas.get())
            menu->actualiseMainMoneyUI(old, record->money, true, 0);
        record->savePrefs();
        return;
    }
    LevelController* level = currentLevelController();
    StageController* stage = level ? level->currentStageController.get() : nullptr;
    // In other stage states the button does nothing.
    if (stage && (stage->stageState == StageState::Active || stage->stageState == StageState::EndLoop))
        level->stageEnded();
}

void GameControllerScript::onNextLevelCheatButton() {
    switchToNextLevel();
}

void GameControllerScript::onDSSliderChaned() {
    LevelController* level = currentLevelController();
    StageController* stage = level ? level->currentStageController.get() : nullptr;
    if (stage && dsSlider) stage->setDSValue(dsSlider->value());
}

// This and the four handlers below only pass the button on to the current level, and do nothing
// when there is none.
void GameControllerScript::onSpineEditAutoMove() {
    if (LevelController* level = currentLevelController()) level->onSpineEditAutoMove();
}

void GameControllerScript::onSpineEditToNextStage() {
    if (LevelController* level = currentLevelController()) level->onSpineEditToNextStage();
}

void GameControllerScript::onSpineEditMoveForward() {
    if (LevelController* level = currentLevelController()) level->onSpineEditMoveForward();
}

void GameControllerScript::onSpineEditMoveBackward() {
    if (LevelController* level = currentLevelController()) level->onSpineEditMoveBackward();
}

void GameControllerScript::onSpineRestartstage() {
    if (LevelController* level = currentLevelController()) level->onSpineRestartstage();
}

SplineEditorScript* GameControllerScript::splineEditor() const {
    GameObject* canvas = editorCanvas.get();
    return canvas ? canvas->getComponent<SplineEditorScript>() : nullptr;
}

void GameControllerScript::onSaveEditSplines() {
    SplineEditorScript* editor = splineEditor();
    ActControllerScript* act = currentActController.get();
    if (!editor || !act) {
        Log::warning("GameControllerScript: onSaveEditSplines: no spline editor or act; nothing saved");
        return;
    }
    // A copy, taken before the replay: replayLevel can leave the act on another path, and the
    // comparison below needs the one that was edited.
    const std::string path = act->currentLevelPath;
    // On a failed save the level is not replayed, so the edits on screen are not replaced by the
    // older file.
    if (!editor->save(path).saved) return;
    // The level comes back from the saved file, paused for editing again.
    replayLevel();
    if (act->currentLevelPath != path) {
        // A bonus level: the act brought back its own level instead.
        act->deactivateCurrentLevel();
        // The act's own level is taken down before the edited one comes up. The progress display
        // is set up last, for the level that now stands.
        act->activateLevelWithPath(path);
        act->setupLevelProgresUI();
    }
}

void GameControllerScript::onUndoEditSplines() {
    if (SplineEditorScript* editor = splineEditor()) editor->undoLastMove();
}

}  // namespace rl
