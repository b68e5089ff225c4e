#pragma once
// One floating damage number: coloured and sized by the damage, it rises along a direction and fades, then
// destroys its object.
#include "platform/content/TypeBuilder.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"

namespace rl {

class Text;

class DamageValueAnimationController : public Component {
    RL_COMPONENT(DamageValueAnimationController, Component)
public:
    Ref<Text> label;

    struct Style {
        Color color;
        float scale;
    };
    // Colour and scale of a number by its damage.
    static Style styleFor(int value, float size);

    // direction is a world offset covered in `lifetime` seconds; the label faces orientationTarget.
    void activate(int value, float size, const Vector3& direction, float lifetime, const Vector3& orientationTarget);
};

}  // namespace rl
