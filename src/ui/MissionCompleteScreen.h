#pragma once
// The result screen of a won level: the title drop, stars, glow and the money panel with its continue and x3
// buttons. A plain part of the game controller (content still names its fields on GameControllerScript); the
// level controller opens it and plays its arrival, the game controller pays the money from it.
#include <functional>
#include <string>

#include "platform/core/Ref.h"
#include "platform/scene/GameObject.h"

namespace rl {

class Button;
class Image;
class Text;

class MissionCompleteScreen {
public:
    Ref<GameObject> missionCompleteCanvas;
    Ref<GameObject> deathIcon;
    Ref<Text> deathCounter;  // "killed/all"
    Ref<Text> moneyCounter;
    Ref<Button> continueButton;
    Ref<Button> replayButton;
    Ref<Image> clearOnImage;
    Ref<Image> clearOnImageCentral;
    Ref<Image> fadeImage;
    Ref<Text> missionCaption;
    Ref<Image> titleImage;
    Ref<Image> BGGlow;
    Ref<Image> Sparkles;
    Ref<GameObject> Shevron;
    Ref<Image> StarsBG;
    Ref<Image> star1;
    Ref<Image> star2;
    Ref<Image> star3;
    Ref<GameObject> moneyPanel;
    Ref<Text> moneyValue;
    Ref<GameObject> moneyIcon;
    Ref<Button> moneyContinueButton;
    Ref<Button> moneyX3Button;
    Ref<Text> moneyX3AdNotReadyLabel;

    // Shows the canvas with the score and caption, and puts every element in its place before the arrival:
    // hidden, transparent, the money panel one screen width to the right, the buttons reset.
    void open(const std::string& score, const std::string& caption, int levelMoney);
    // The title drops in from 1000 units above (0.1 s wait, 0.05 s fall); `arrived` runs at its end, or 0.15 s
    // from now without a title.
    void dropTitle(std::function<void()> arrived);
    // The arrival timeline: fade, chevron, two or three stars, glow, sparkles, the money panel sliding in, then
    // the money buttons (no x3 on the first level ever). Scaled seconds.
    void playArrival(int overalLevels, bool threeStars);
    // When the stars' soft haptic ticks fall in the arrival timeline.
    static float starHapticTime(int star) { return 0.17f + 0.01f * static_cast<float>(star); }
    static constexpr float clearHapticTime = 0.28f;

    // The money panel and its continue button go once the money is paid.
    void hideMoney();
    // The chevron shrinks and the "clear" banner fades so the unlock panel below has the stage.
    void makeRoomForUnlock();
    // The central "clear" banner pops from 50 times its size after 0.15 s.
    void popCentralClear();
    bool hasCentralClear() const;
    // The continue button grows in after delay seconds (InElastic).
    void showContinue(float delay);
    // What the cosmetic unlock panel fades while it fills.
    void dimForCosmetic();
};

}  // namespace rl
