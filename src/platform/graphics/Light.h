#pragma once
#include "platform/content/TypeBuilder.h"
#include "platform/math/Color.h"
#include "platform/scene/Component.h"

namespace rl {

RL_ENUM(LightType, Directional, Point, Spot)

// A light of the scene. Directional lights shine along their object's forward axis.
class Light : public Component {
    RL_COMPONENT(Light, Component)
public:
    LightType type = LightType::Directional;
    Color color = Color::white();
    float intensity = 1;
    float range = 10;      // point and spot
    float spotAngle = 30;  // degrees, full cone

    void onEnable() override;
    void onDisable() override;
};

}  // namespace rl
