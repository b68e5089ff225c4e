#include "platform/graphics/ModelRenderer.h"

namespace rl {

RL_REGISTER_COMPONENT(ModelRenderer)

void ModelRenderer::describe(TypeBuilder<ModelRenderer>& t) {
    t.field("model", &ModelRenderer::model);
}

Bounds ModelRenderer::localBounds() const {
    if (!model.model) return Bounds{{}, {0, 0, 0}};
    return model.node >= 0 ? model.model->nodeBounds(model.node) : model.model->bounds();
}

}  // namespace rl
