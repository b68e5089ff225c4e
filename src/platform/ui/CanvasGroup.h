#pragma once
#include "platform/content/TypeBuilder.h"
#include "platform/scene/Component.h"

namespace rl {

class GameObject;

// Fades and gates a whole UI subtree. Groups multiply down the tree; a disabled group has no effect.
class CanvasGroup : public Component {
    RL_COMPONENT(CanvasGroup, Component)
public:
    float alpha = 1;
    bool interactable = true;    // false: buttons and sliders below do not react (they still take the pointer)
    bool blocksRaycasts = true;  // false: pointers pass through everything below to what lies behind

    // Whether the enabled groups on the object and above it let its controls react.
    static bool allowsInteraction(const GameObject& object);
    // The product of the enabled groups' alphas on the object and above it.
    static float effectiveAlpha(const GameObject& object);
};

}  // namespace rl
