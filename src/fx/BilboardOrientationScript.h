#pragma once
// Keeps a flat sprite (a prop's health bar, a marker) turned towards the rig the camera rides on. The rig is
// found through the prop the billboard belongs to, so a billboard whose prop or level is gone stays as it is.
#include "platform/content/TypeBuilder.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace rl {

class DestroyblePropScript;

class BilboardOrientationScript : public Component {
    RL_COMPONENT(BilboardOrientationScript, Component)
public:
    Ref<DestroyblePropScript> baseGO;  // its level controller leads to the game controller's rig

    void update() override;
};

}  // namespace rl
