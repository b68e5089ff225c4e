#pragma once
// The main menu between levels: the money counter and the side buttons (weapon change, copter switch, shop) plus
// the bonus-level button. The game controller decides when each is shown; this class only animates them.
#include <vector>

#include "platform/content/TypeBuilder.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector2.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/TweenHandle.h"

namespace rl {

class GameControllerScript;
class Sequence;
class Text;
class Tween;

class MainMenuCanvasController : public Component {
    RL_COMPONENT(MainMenuCanvasController, Component)
public:
    // Slides and counter timings.
    static constexpr float sideSlideWidths = 0.4f;  // side buttons come from this fraction of the screen width away
    static constexpr float sideSlideSeconds = 0.4f;
    static constexpr float bonusDelaySeconds = 1;
    static constexpr float bonusSlideWidths = 0.5f;  // from the right
    static constexpr float bonusSlideSeconds = 1;

    Ref<GameControllerScript> gameController;
    Ref<GameObject> changeWeaponMainButton;  // slides in from the left
    Ref<GameObject> changeCopterMainButton;  // slides in from the right
    Ref<GameObject> shopMainButton;          // slides in from the left
    Ref<GameObject> mainMenuMoneyBG;         // shaken when a purchase is refused
    Ref<Text> mainMenuMoneyLabel;
    std::vector<Ref<GameObject>> bonusLevelButtons;  // in the order of the game controller's bonusLevelPaths

    void awake() override;

    // Shown and slid into the authored place after `delay` seconds when `state` and `animated`; otherwise shown or
    // hidden at once. Every call replaces a slide still pending on that button.
    void changeWeaponButtonVisible(bool state, bool animated, float delay);
    void changeCopterButtonVisible(bool state, bool animated, float delay);
    void changeShopButtonVisible(bool state, bool animated, float delay);

    // Hides every bonus button, then, when a bonus level is due, slides in the one of the next bonus level.
    void actualiseBonusLevelButtons();
    void hideBonusLevelsButtons();

    // Writes newValue at once, or counts from oldValue to newValue (whole numbers) after startDelay seconds.
    void actualiseMainMoneyUI(int oldValue, int newValue, bool isAnimated, float startDelay);
    // Seconds the counter takes from oldValue to newValue.
    static float moneyCountSeconds(int oldValue, int newValue);

    // The refused-purchase shake of the money background (the game controller's shakeMainMoney).
    void shakeMainMoney();

    // Which bonus button a bonus index names (non-negative modulo the number of bonus levels); -1 when there are
    // no bonus levels.
    static int bonusButtonIndex(int nextBonusLevelIndex, int bonusLevelCount);

private:
    struct Place {
        ObjectId object;
        Vector2 anchored;
        TweenHandle<Sequence> slide;  // pending or running slide of that object
    };
    // The authored anchored position of a UI object, learnt the first time it is asked for.
    Vector2 authoredPlace(GameObject& object);
    void setButtonVisible(const Ref<GameObject>& button, bool state, bool animated, float delay, float fromWidths);
    // Shows the object after delay seconds, put `fromWidths` screen widths to the side of its place and tweened back.
    void slideIn(GameObject& object, float delay, float fromWidths, float seconds, bool outBack);

    std::vector<Place> places_;
    TweenHandle<Tween> moneyTween_;
    TweenHandle<Tween> shakeTween_;
};

}  // namespace rl
