#pragma once
// One spent shell casing: a hand-made fall in the copter's frame, an optional cooling tint, hidden after 3 s.
#include "platform/content/TypeBuilder.h"
#include "platform/core/Ref.h"
#include "platform/graphics/Renderer.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

namespace rl {

class SleeveScript : public Component {
    RL_COMPONENT(SleeveScript, Component)
public:
    bool isActive = false;
    float dx = 0;     // units per second along the parent's x axis
    float dy = 0;     // units per second along the parent's y axis; falls by 0.02 every frame
    float maxDy = 0;  // kept for the content; nothing reads it
    float maxDx = 5;  // kept for the content; nothing reads it
    float deactTimer = 0;
    float maxDeactTimer = 3;
    bool needToDeact = false;
    Ref<GameObject> sleeveMesh;
    std::string fadeMaterial;  // kept for the content; nothing reads it
    Ref<Renderer> sleeveRenderer;
    bool isFadeMaterial = false;
    int id = 0;  // tween id of the cooling tint: pool slot + 1000

    void update() override;

    // Starts the casing: forward is the world Euler angles of its mesh, rx a spin in whole degrees (0 = none).
    void activate(int id, const Vector3& forward, float dx, float dy, int rx);
    void hide();
};

}  // namespace rl
