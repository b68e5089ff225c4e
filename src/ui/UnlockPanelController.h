#pragma once
// The cosmetic unlock panel of a won level: the item's picture fills from its old to its new progress with a
// percentage, and a full meter shows the item's name with a button that takes it at once for a rewarded video.
// The game controller picks the item, raises its progress and opens the panel; the video's reward is paid there.
#include "platform/content/TypeBuilder.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/Ease.h"
#include "player/UnlockSO.h"

namespace rl {

class GameControllerScript;
class Image;
class Text;

class UnlockPanelController : public Component {
    RL_COMPONENT(UnlockPanelController, Component)
public:
    static constexpr float continueDelayWon = 0.55f;  // seconds before the continue button pops in
    static constexpr float continueDelayPlain = 0.3f;

    Ref<GameControllerScript> gameController;
    Ref<GameObject> EquipUnlockButton;  // kept hidden
    Ref<GameObject> EquipUnlockRewardButton;
    Ref<Image> UnlockImageBG;
    Ref<Image> UnlockImage;
    Ref<Image> weaponUnlockBGGlowImage;
    Ref<Text> unlockPercentsLabel;
    Ref<GameObject> newItemLabel;  // not driven by the panel
    Ref<GameObject> unlockNameLabel;
    Ref<GameObject> glowAnim1;
    Ref<GameObject> glowAnim2;
    Ref<Text> notReadyAdLabel;
    UnlockSO unlockSO;
    int order = -1;  // the item's catalogue position

    // Shows the advance of the item at catalogue position index; values are fractions of a full meter.
    // A null item (an empty catalogue slot) is drawn without sprites and name.
    void Init(int index, const UnlockSO* item, float startValue, float endValue);
    // Draws a value: capped at 1, the picture's fill and a whole percentage.
    void updateUnlockCounterUI(float value);
    void showGlowRings();
    void onEquipButton() {}
    void onRWEquipButton();

    // The continue delay the last Init chose (seconds).
    float continueDelay() const { return continueDelay_; }

private:
    void popIn(GameObject* object, float wait, Ease ease);
    float continueDelay_ = continueDelayPlain;
};

}  // namespace rl
