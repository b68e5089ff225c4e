#pragma once
// A carrier deck a level starts on: where the copter stands and where the cameras go. Data only; the level
// controller places the start camera and the rig from it, the weapon-change and shop screens move the camera to
// their markers.
#include "platform/content/TypeBuilder.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

namespace rl {

class CarrierScript : public Component {
    RL_COMPONENT(CarrierScript, Component)
public:
    Ref<GameObject> copterPosition;
    Ref<GameObject> CameraPosition;
    Ref<GameObject> CameraWeaponChangePosition;
    Ref<GameObject> CameraShopPosition;
    float camMoveDelay = 0;  // kept for the content; nothing reads it
};

}  // namespace rl
