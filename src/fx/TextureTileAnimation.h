#pragma once
// Scrolls the texture of its own object's mesh upwards by a fixed step every frame (water, smoke belts, treads),
// so the speed follows the frame rate.
#include "platform/content/TypeBuilder.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace rl {

class MeshRenderer;

class TextureTileAnimation : public Component {
    RL_COMPONENT(TextureTileAnimation, Component)
public:
    static constexpr float step = 0.15f;  // of the texture's height, per frame

    Ref<MeshRenderer> rend;  // the renderer of this object, taken at start

    void start() override;
    void update() override;
};

}  // namespace rl
