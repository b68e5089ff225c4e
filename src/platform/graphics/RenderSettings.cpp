#include "platform/graphics/RenderSettings.h"

namespace rl {

void RenderSettings::reset() {
    fog = false;
    fogMode = FogMode::Linear;
    fogColor = {0.5f, 0.5f, 0.5f, 1};
    fogStartDistance = 0;
    fogEndDistance = 300;
    fogDensity = 0.01f;
    ambientLight = {0.21f, 0.23f, 0.26f, 1};
    skyColor = {0.45f, 0.62f, 0.85f, 1};
    skyGradient = false;
    ambientGradient = false;
    ambientSky = {0.3f, 0.34f, 0.4f, 1};
    ambientGround = {0.22f, 0.19f, 0.15f, 1};
}

}  // namespace rl
