#pragma once
#include "platform/content/TypeBuilder.h"
#include "platform/math/Color.h"
#include "platform/scene/Component.h"

namespace rl {

// Something drawn in a UI element's rectangle. Drawn graphics are also what pointers hit: a pointer over a
// raycast target goes to the first pointer handler on its object or above it.
class Graphic : public Component {
    RL_COMPONENT(Graphic, Component)
public:
    Color color = Color::white();
    bool raycastTarget = true;  // false: pointers pass through this graphic

    ~Graphic() override = 0;
};

}  // namespace rl
