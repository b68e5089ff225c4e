#pragma once
#include <vector>

#include "platform/content/TypeBuilder.h"
#include "platform/math/Vector2.h"
#include "platform/scene/Component.h"

namespace rl {

// The root of a UI tree. A canvas with no canvas above it covers the whole logical screen (its own local scale
// and Z rotation apply about the screen centre); one nested inside another is laid out like any element and
// draws in its parent's order. A disabled canvas hides its whole tree and takes no pointer.
class Canvas : public Component {
    RL_COMPONENT(Canvas, Component)
public:
    int sortingOrder = 0;  // higher draws on top and takes pointers first

    Canvas() = default;
    Canvas(const Canvas& other) : Component(other), sortingOrder(other.sortingOrder) {}
    ~Canvas() override;

    void onEnable() override;
    void onDisable() override;

    // No canvas on any object above this one.
    bool isRootCanvas() const;

    // Active and enabled canvases of every scene, in the order they were enabled.
    static const std::vector<Canvas*>& enabledCanvases();
    // The logical screen the root canvases cover, in pixels (1080 x 1920 unless the runner says otherwise).
    static Vector2 screenSize();
    static void setScreenSize(Vector2 size);
};

}  // namespace rl
