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
    skyPalette = false;
    skyZenith = {0.38f, 0.55f, 0.81f, 1};
    skyHorizon = {0.78f, 0.84f, 0.9f, 1};
    skySun = {1, 0.96f, 0.88f, 1};
    fogDistanceScale = 1;
}

}  // namespace rl
