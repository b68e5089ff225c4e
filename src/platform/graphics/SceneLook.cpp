#include "platform/graphics/SceneLook.h"

namespace rl {

RL_REGISTER_COMPONENT(SceneLook)
void SceneLook::describe(TypeBuilder<SceneLook>& t) {
    t.field("fog", &SceneLook::fog)
        .field("fogMode", &SceneLook::fogMode)
        .field("fogColor", &SceneLook::fogColor)
        .field("fogStartDistance", &SceneLook::fogStartDistance)
        .field("fogEndDistance", &SceneLook::fogEndDistance)
        .field("fogDensity", &SceneLook::fogDensity)
        .field("ambientLight", &SceneLook::ambientLight)
        .field("skyColor", &SceneLook::skyColor)
        .field("skyGradient", &SceneLook::skyGradient)
        .field("ambientGradient", &SceneLook::ambientGradient)
        .field("ambientSky", &SceneLook::ambientSky)
        .field("ambientGround", &SceneLook::ambientGround)
        .method("apply", &SceneLook::apply);
}

void SceneLook::apply() {
    RenderSettings::fog = fog;
    RenderSettings::fogMode = fogMode;
    RenderSettings::fogColor = fogColor;
    RenderSettings::fogStartDistance = fogStartDistance;
    RenderSettings::fogEndDistance = fogEndDistance;
    RenderSettings::fogDensity = fogDensity;
    RenderSettings::ambientLight = ambientLight;
    RenderSettings::skyColor = skyColor;
    RenderSettings::skyGradient = skyGradient;
    RenderSettings::ambientGradient = ambientGradient;
    RenderSettings::ambientSky = ambientSky;
    RenderSettings::ambientGround = ambientGround;
}

}  // namespace rl
