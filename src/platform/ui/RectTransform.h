#pragma once
#include "platform/content/TypeBuilder.h"
#include "platform/math/Vector2.h"
#include "platform/scene/Component.h"
#include "platform/ui/Rect.h"
#include "platform/ui/UiFrame.h"

namespace rl {

// Places a UI element inside its parent's rectangle, in pixels of the logical screen. The anchors are
// fractions of the parent's rectangle; the element's size is the anchors' span plus sizeDelta; its pivot sits
// at anchoredPosition from the point of the anchors the pivot picks. The object's local scale (x, y) and Z
// rotation turn the element about its pivot; the transform's local position is not used by the UI.
class RectTransform : public Component {
    RL_COMPONENT(RectTransform, Component)
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};  // fraction of the element's own size
    Vector2 anchoredPosition;
    Vector2 sizeDelta{100, 100};

    // The element's rectangle in its own space (origin at the pivot).
    Rect rect() const { return frame().localRect; }
    UiFrame frame() const;
    // The axis-aligned screen rectangle around the element.
    Rect screenRect() const { return frame().screenBounds(); }
    // The pivot in screen pixels; setting it moves anchoredPosition so the pivot lands there.
    Vector2 position() const;
    void setPosition(Vector2 screenPoint);
    bool containsScreenPoint(Vector2 screenPoint) const { return frame().contains(screenPoint); }
};

}  // namespace rl
