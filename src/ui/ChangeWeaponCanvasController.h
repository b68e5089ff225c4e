#pragma once
// The weapon-change screen: one card per weapon slot, slid left and right through tabs, with page pins, arrows, a
// close button and the free-money video. Money, unlock and upgrade operations are the game controller's and the
// player record's; they ask this screen to redraw afterwards.
#include <vector>

#include "platform/content/TypeBuilder.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

namespace rl {

class Button;
class GameControllerScript;
class WeaponCardController;

class ChangeWeaponCanvasController : public Component {
    RL_COMPONENT(ChangeWeaponCanvasController, Component)
public:
    static constexpr float slideSeconds = 0.2f;
    static constexpr float pinSeconds = 0.3f;

    Ref<GameControllerScript> gameController;
    Ref<Button> leftButton;
    Ref<Button> rightButton;
    Ref<Button> closeButton;
    std::vector<Ref<WeaponCardController>> weaponCards;  // index = weapon slot
    std::vector<Ref<GameObject>> activePins;             // page indicator per slot
    Ref<GameObject> lockedGO;                            // shown while the centred weapon is not opened
    int currentTabIndex = 0;
    int maxTabIndex = 3;  // weaponsCount - 1 of the balance tables, set when created

    void awake() override;

    // Redraws every card and centres `index` (-1: the player's current weapon).
    void updateAllTabsUI(int index);
    void onSwitchLeftButton();
    void onSwitchRightButton();
    void onCloseButton();
    void onFreeMoneyButton();
    void onWeaponLevelUp(int index);
    void onAdUnlockWeapon1Button();
    void onAdUnlockWeapon2Button();
    void onAdUnlockWeapon3Button();
    void onMoneyUnlockWeapon1Button();
    void onMoneyUnlockWeapon2Button();
    void onMoneyUnlockWeapon3Button();
    void placeTabs(bool isAnimated);
    void onPlaceTabsComplete();

    // The card of a slot, or null.
    WeaponCardController* card(int slot) const;

private:
    void switchTab(int step);
    void setArrowsInteractable(bool left, bool right);
};

}  // namespace rl
