#pragma once
#include "platform/content/TypeBuilder.h"
#include "platform/graphics/RenderSettings.h"
#include "platform/scene/Component.h"

namespace rl {

// The scene-wide look as content authors it: placed once in a scene, it applies fog, sky and ambient light to
// RenderSettings when the scene loads. The game may change RenderSettings afterwards (levels set their fog colour).
class SceneLook : public Component {
    RL_COMPONENT(SceneLook, Component)
public:
    bool fog = true;
    FogMode fogMode = FogMode::Linear;
    Color fogColor{0.5f, 0.5f, 0.5f, 1};
    float fogStartDistance = 0;
    float fogEndDistance = 300;
    float fogDensity = 0.01f;
    Color ambientLight{0.21f, 0.23f, 0.26f, 1};
    Color skyColor{0.45f, 0.62f, 0.85f, 1};
    bool skyGradient = false;      // a gradient sky with the sun instead of a flat colour
    bool ambientGradient = false;  // ambient from ambientSky above and ambientGround below instead of ambientLight
    Color ambientSky{0.3f, 0.34f, 0.4f, 1};
    Color ambientGround{0.22f, 0.19f, 0.15f, 1};

    void awake() override { apply(); }
    void apply();
};

}  // namespace rl
