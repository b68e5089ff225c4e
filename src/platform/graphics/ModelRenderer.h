#pragma once
#include "platform/graphics/ModelSource.h"
#include "platform/graphics/Renderer.h"

namespace rl {

// Draws a model from content/models, whole or one node's subtree. The renderer's first material, when it has
// one, tints the model's own colours (variants of one model: red and blue soldiers).
class ModelRenderer : public Renderer {
    RL_COMPONENT(ModelRenderer, Renderer)
public:
    ModelSource model;  // "models/jeep" or "models/jeep:Wheel"

    Bounds localBounds() const override;
};

}  // namespace rl
