#pragma once
// One tab of the shop (decals or helmets): its tiles in catalogue order, the item in use, and for the decal tab a
// button that grants a random decal not yet owned for a video.
#include <vector>

#include "game/GameEnums.h"
#include "platform/content/TypeBuilder.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

namespace rl {

class Button;
class ShopCanvasController;
class ShopPanelController;
class Text;
struct UnlockSO;

class ShopTabController : public Component {
    RL_COMPONENT(ShopTabController, Component)
public:
    Ref<ShopCanvasController> shopCanvasController;
    std::vector<Ref<ShopPanelController>> decalPanels;  // the tiles, in display order
    UnlockType tabUnlockType = UnlockType::None;        // Decal or Helmet
    Ref<Text> tabLabel;                                 // white while active, grey while not
    bool showRWUnlockButton = false;
    Ref<Button> UnlockRanodmButton;  // random-unlock button; may be absent
    Ref<Text> adNotReadyLabel;       // may be absent
    int selectedIndex = -1;          // tile position of the item in use

    void assignSOAndInit(const std::vector<const UnlockSO*>& items, int selected, bool showRandomButton);
    void updateUI();
    void onActivate();
    void onDeactivate();
    void onSelect(int index);
    void onUnlockFromPanelButton(int index);
    void onRWButton();

private:
    int progressOf(const ShopPanelController& panel) const;
};

}  // namespace rl
