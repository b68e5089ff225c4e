#pragma once
// The built-in player of --autoplay. It plays the way a person does: it looks at what is on screen (the game
// controller's screens and buttons, the ad overlay, the level's crosshair and what the main camera shows) and
// answers only with touches fed into Input::state() and taps where buttons are drawn. It is no component: the
// runner ticks it once per frame, beforeFrame() before engine.frame() so its touches reach that frame.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/AutoSpender.h"
#include "app/ReviewPromptAnswerer.h"
#include "app/TargetStallWatch.h"
#include "game/GameEnums.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector2.h"

namespace rl {

class Button;
class Camera;
class Engine;
class GameControllerScript;
class GameObject;
class LevelController;
class StageActor;

class AutoPlayer {
public:
    // One finished level, as the line printed for it shows it.
    struct LevelResult {
        int levelNumber = 0;  // the number the menu showed for it ("LEVEL 3"); the tutorial, shown before any, is 0
        int actIndex = 0;
        int levelIndex = 0;
        bool tutorial = false;
        LevelType levelType = LevelType::Common;
        bool won = false;
        int money = 0;          // what the result screen paid (0 for a lost level)
        double seconds = 0;     // game time from the level's start to its outcome
        std::string levelName;  // the level template's name, e.g. "JungleRiver"
        int kills = 0;          // soldiers and props of the whole level destroyed when it ended
        int targets = 0;        // all its soldiers and props
        int stars = 0;          // what the result screen showed: 3 when everything was destroyed, else 2; 0 lost
    };
    // What the player answered in the last beforeFrame.
    enum class Situation { Idle, WatchingAd, Rating, Tapping, Aiming, Lifting };
    using LineSink = std::function<void(const std::string&)>;

    // Methods of the buttons it taps, most urgent first: leaving a result screen before starting anew.
    static constexpr const char* continueMethods[] = {"onMoneyContinueButton", "onMissionCompleteButton",
                                                      "onFailedReplayButton", "onTransitionOnReplayLevel",
                                                      "onStartButton"};
    static constexpr const char* airstrikeMethod = "onAirStrike";
    static constexpr const char* bonusMethod = "onBonusMissionButton";
    static constexpr int menuLookFrames = 120;    // the main menu is looked at this long before start is tapped
    static constexpr int tapCooldownFrames = 30;  // a screen needs a moment to react before the next tap
    static constexpr int liftAfterFrames = 20;    // frames with nothing to shoot at before the finger lifts
    static constexpr int aimFinger = 1;
    static constexpr int tapFinger = 2;

    // The engine must hold the started main scene. Lines go to the sink; without one, to standard output.
    explicit AutoPlayer(Engine& engine, LineSink sink = {});

    // Before engine.frame(): reads the screen and queues this frame's touches.
    void beforeFrame();
    // After engine.frame(): notes how the level the player is in has ended.
    void afterFrame();
    // Reports a won level still waiting on its result screen and prints the summary line.
    void finish();
    // The idle player: it taps start and continue (menus and result screens advance, a lost level is replayed)
    // but never aims, fires, calls an airstrike, spends or takes a bonus mission. A level it wins or loses shows
    // what the level does to a player who does nothing.
    void setIdle(bool idle) { idle_ = idle; }
    bool idle() const { return idle_; }

    const std::vector<LevelResult>& results() const { return results_; }
    int levelsWon() const;
    // True once the last won level's result screens were all confirmed and the game has moved on from it (so the
    // saved record holds what it paid and where the campaign stands).
    bool lastWinConfirmed() const { return !winPending_ && !playing_; }
    int ratingsAnswered() const { return review_.answered(); }
    int levelsLost() const;
    int moneyEarned() const;
    // Money the player has spent in the menus, as its money counter went down.
    int moneySpent() const { return moneySpent_; }
    Situation situation() const { return situation_; }
    // The screen point the player would aim at now: the most urgent threat it sees in the running stage.
    bool aimPoint(Vector2& out) const;
    // The method of the last button tapped, empty before the first tap.
    const std::string& lastTapped() const { return lastTapped_; }
    // The line printed for a result, e.g. "level 3 act 0/2 JungleRiver Common won money 88 time 61.2".
    static std::string lineFor(const LevelResult& r);

private:
    void refreshButtons();
    // The button to tap on the screen shown now; the UI is ray-cast only when the screen changed (or, while
    // nothing is tappable, every few frames, since panels slide in without changing any flag).
    Button* continueButton();
    bool screenChanged();
    Button* findContinueButton() const;
    Button* activeButtonCalling(const char* method) const;
    bool tap(Button& button);
    void liftAim();
    void playLevel(LevelController& level);
    bool airstrikeCharged() const;
    // The bonus-mission button when it is shown and a video is ready to pay for it, else null.
    Button* bonusOffer() const;
    // The screen point of the most urgent visible threat of the running stage; false when there is none.
    // `chosen` gets the soldier or prop aimed at (null for a rocket in flight).
    bool findTarget(LevelController& level, Vector2& screenPoint, StageActor** chosen = nullptr) const;
    // The nearest thrown rocket in flight that the crosshair can reach; false when none.
    bool findIncomingRocket(LevelController& level, Camera& camera, Vector2& screenPoint) const;
    // 0 for props that end or block the stage (launchers), 1 for soldiers, 2 for other props; -1: not a target.
    static int threatRank(StageActor& actor, bool soldier);
    Camera* aimCamera(LevelController& level) const;
    Vector2 crosshairPoint(LevelController& level) const;
    void trackLevel();
    // The kills, targets and stars of the level as it stands now.
    void scoreInto(LevelController& level, LevelResult& result) const;
    void report(const LevelResult& result);
    // A won level is reported when its result screen is left, with the money the screen paid.
    void reportPendingWin();

    Engine& engine_;
    LineSink sink_;
    GameControllerScript* controller_ = nullptr;
    struct ButtonEntry {
        Ref<Button> button;
        int rank;            // index into continueMethods, or -1 for the airstrike button
        bool shown = false;  // alive, active and interactable when the screen was last looked at
    };
    std::vector<ButtonEntry> buttons_;  // the scene's buttons the player knows, gathered at start and on demand
    int framesSinceRefresh_ = 0;
    Ref<Button> chosen_;     // the answer of the last look at the screen
    bool looked_ = false;    // chosen_ holds a look at the current buttons
    bool choseOne_ = false;  // that look found a button (chosen_ reads null once it is destroyed)
    int framesSinceLook_ = 0;
    int relookFrames_ = 6;  // grows while looks find nothing, back to 6 when the screen changes
    GameState lookedState_ = GameState::Loading;
    int tapCooldown_ = 0;
    bool aimDown_ = false;
    Vector2 aimPosition_;
    int framesWithoutTarget_ = 0;
    TargetStallWatch stallWatch_;
    int menuFrames_ = 0;  // frames the main menu's start button has been waiting
    Situation situation_ = Situation::Idle;
    std::string lastTapped_;

    // The level being played and its pending result.
    Ref<LevelController> running_;
    bool playing_ = false;  // running_ was set; it reads null once the level's object is destroyed
    LevelResult current_;
    double startedAt_ = 0;
    bool outcomeKnown_ = false;
    bool winPending_ = false;
    std::vector<LevelResult> results_;

    // Spending between levels.
    std::optional<AutoSpender> spender_;
    int lastMoney_ = 0;
    int moneySpent_ = 0;
    ReviewPromptAnswerer review_;
    bool idle_ = false;
};

}  // namespace rl
