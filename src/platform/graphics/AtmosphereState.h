#pragma once
#include "platform/core/Ref.h"
#include "platform/graphics/Light.h"
#include "platform/math/Color.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace rl {

// What makes a place look like itself: the sun (the scene's first active directional light), the ambient light
// from sky and ground, the sky's gradient, the fog's colour and how hazy the air is. Captured from the scene as it
// stands and put back on it, so a level can bring its own and leave the scene's as it found them.
class AtmosphereState {
public:
    Quaternion sunRotation;  // the light shines along its forward axis
    Color sunColor = Color::white();
    float sunIntensity = 1;
    bool ambientGradient = false;
    Color ambientSky, ambientGround;
    Color skyColor;  // what Skybox cameras clear to
    bool skyPalette = false;
    Color skyZenith, skyHorizon, skySun;
    Color fogColor;
    float fogDistanceScale = 1;
    Ref<Light> sun;  // the light the sun values belong to; none: the scene has no sun to change

    // The scene's look now; the sun is the first active, enabled directional light.
    static AtmosphereState capture();
    static Light* findSun();
    // Puts these values on RenderSettings and on `sun` (when it still exists).
    void apply() const;
};

}  // namespace rl
