#pragma once
// One tile of a shop tab: an item of the catalogue shown locked (meter filling), ready to take for a video, or owned
// (a tap wears it), with the selection highlight on the item in use.
#include <optional>

#include "platform/content/TypeBuilder.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "player/UnlockSO.h"

namespace rl {

class Button;
class Image;
class ShopTabController;

class ShopPanelController : public Component {
    RL_COMPONENT(ShopPanelController, Component)
public:
    Ref<ShopTabController> shopTabController;
    Ref<GameObject> emptyImage;    // the empty frame
    Ref<GameObject> selectImage;   // the selection highlight
    Ref<GameObject> unlockButton;  // takes a ready item for a video
    Ref<Button> tapButton;         // wears an owned item
    Ref<Image> lockedImage;
    Ref<Image> unlockedImage;
    int index = -1;                     // position in the tab, which is the item's own number
    std::optional<UnlockSO> currentSO;  // none: an empty tile
    bool isOpen = false;                // owned
    bool isReadyToUnlock = false;       // meter full

    void awake() override;

    void assignSO(int position, const UnlockSO* unlockSO);
    // Locked below 100, ready at 100, owned at 200, the empty frame for anything else.
    void reInitState(int progress, bool isSelected);
    void onTapButton();
    void onUnlockButton();
};

}  // namespace rl
