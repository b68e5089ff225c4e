#include "level/CarrierScript.h"

namespace rl {

RL_REGISTER_COMPONENT(CarrierScript)

void CarrierScript::describe(TypeBuilder<CarrierScript>& t) {
    t.field("copterPosition", &CarrierScript::copterPosition)
        .field("CameraPosition", &CarrierScript::CameraPosition)
        .field("CameraWeaponChangePosition", &CarrierScript::CameraWeaponChangePosition)
        .field("CameraShopPosition", &CarrierScript::CameraShopPosition)
        .field("camMoveDelay", &CarrierScript::camMoveDelay);
}

}  // namespace rl
