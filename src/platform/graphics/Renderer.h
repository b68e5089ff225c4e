#pragma once
#include <vector>

#include "platform/content/TypeBuilder.h"
#include "platform/graphics/Bounds.h"
#include "platform/graphics/Material.h"
#include "platform/scene/Component.h"

namespace rl {

// Base of everything drawn in the world. Visible means its bounds were inside an enabled camera's view at the
// last visibility pass (the Render phase of the previous frame); a disabled renderer is never visible.
class Renderer : public Component {
    RL_COMPONENT(Renderer, Component)
public:
    std::vector<Material> materials;

    void onEnable() override;
    void onDisable() override;

    // The first material (one is added when there is none).
    Material& material();
    void setMaterial(const Material& m) { material() = m; }

    bool isVisible() const { return state_.visible; }
    // World-space box around the drawn shape.
    Bounds bounds() const;
    // The box in the object's local space.
    virtual Bounds localBounds() const = 0;

private:
    friend class RenderModel;
    // Reset on copy: a clone is not visible until a visibility pass has seen it.
    struct State {
        bool visible = false;
        size_t index = 0;  // in the render model's list
        State() = default;
        State(const State&) {}
        State& operator=(const State&) { return *this; }
    } state_;
};

}  // namespace rl
