#include "player/WeaponDescriptionModel.h"

namespace rl {

RL_REGISTER_COMPONENT(WeaponDescriptionModel)

// weaponController joins the registered fields once the weapon classes exist.
void WeaponDescriptionModel::describe(TypeBuilder<WeaponDescriptionModel>& t) {
    t.field("weaponType", &WeaponDescriptionModel::weaponType)
        .field("posInCopter", &WeaponDescriptionModel::posInCopter)
        .field("levelToUnlockValue", &WeaponDescriptionModel::levelToUnlockValue)
        .field("isRWUnlock", &WeaponDescriptionModel::isRWUnlock)
        .field("unlockPrice", &WeaponDescriptionModel::unlockPrice);
}

}  // namespace rl
