#pragma once
// The description of one weapon slot shown by the weapon change screen; one per slot, listed in slot order in the
// game controller's weaponDescriptions.
#include "game/GameEnums.h"
#include "platform/content/TypeBuilder.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

namespace rl {

class WeaponController;

class WeaponDescriptionModel : public Component {
    RL_COMPONENT(WeaponDescriptionModel, Component)
public:
    WeaponType weaponType = WeaponType::None;
    Ref<WeaponController> weaponController;  // the weapon on the copter
    Ref<GameObject> posInCopter;             // where the weapon sits on the copter
    int levelToUnlockValue = 0;
    bool isRWUnlock = false;
    int unlockPrice = 888;  // shown on the card of an opened weapon; the price charged comes from the balance tables
};

}  // namespace rl
