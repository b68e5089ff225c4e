#include "platform/graphics/Light.h"

#include "platform/graphics/RenderModel.h"

namespace rl {

RL_REGISTER_COMPONENT(Light)

void Light::describe(TypeBuilder<Light>& t) {
    t.field("type", &Light::type)
        .field("color", &Light::color)
        .field("intensity", &Light::intensity)
        .field("range", &Light::range)
        .field("spotAngle", &Light::spotAngle);
}

void Light::onEnable() {
    RenderModel::add(*this);
}
void Light::onDisable() {
    RenderModel::remove(*this);
}

}  // namespace rl
