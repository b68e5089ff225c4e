#pragma once
#include <vector>

#include "platform/content/TypeBuilder.h"
#include "platform/graphics/Bounds.h"
#include "platform/graphics/Material.h"
#include "platform/scene/Component.h"

namespace rl {

// Base of everything drawn in the world. Visible means its bounds were inside the view of a camera enabled at the
// last visibility pass (the Render phase of the previous frame); a disabled renderer is never visible. The frustum
// test runs when the answer is first asked for after a pass and is kept until the next pass, so renderers nobody
// asks about cost nothing.
class Renderer : public Component {
    RL_COMPONENT(Renderer, Component)
public:
    std::vector<Material> materials;

    void onEnable() override;
    void onDisable() override;

    // The first material (one is added when there is none).
    Material& material();
    void setMaterial(const Material& m) { material() = m; }

    bool isVisible() const;
    // World-space box around the drawn shape.
    Bounds bounds() const;
    // The box in the object's local space.
    virtual Bounds localBounds() const = 0;

private:
    friend class RenderModel;
    // Reset on copy: a clone is not visible until a visibility pass has seen it.
    struct State {
        mutable bool visible = false;
        mutable unsigned long pass = 0;  // the visibility pass the answer belongs to
        size_t index = 0;                // in the render model's list
        State() = default;
        State(const State&) {}
        State& operator=(const State&) { return *this; }
    } state_;
};

}  // namespace rl
