#pragma once
// The cosmetics shop: a decal tab and a helmet tab with a bar under the active one. It shows state and forwards
// requests; wearing an item and paying for one are the game controller's.
#include <vector>

#include "game/GameEnums.h"
#include "platform/content/TypeBuilder.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

namespace rl {

class GameControllerScript;
class ShopTabController;

class ShopCanvasController : public Component {
    RL_COMPONENT(ShopCanvasController, Component)
public:
    Ref<GameControllerScript> gameController;
    std::vector<Ref<ShopTabController>> tabs;  // the first is the decal tab
    Ref<GameObject> selectionBar;              // underlines the active tab
    UnlockType activeTabType = UnlockType::None;

    // Once at scene start: fills every tab from the catalogue and opens the decal tab.
    void assignSOAndInit();
    void updateUI();
    void onDecalTabButton();
    void onHelmetsTabButtn();
    // The tab of that type selects (and so wears) item `index`.
    void onSelect(UnlockType unlockType, int index);
    ShopTabController* returnTabForUnlockType(UnlockType type) const;
    void moveSelectionBarToIndex(int i);
    void onShopCloseButton();

private:
    void openTab(UnlockType type, int barIndex);
};

}  // namespace rl
