#pragma once
#include <algorithm>

#include "platform/math/Vector2.h"
#include "platform/ui/Affine2.h"
#include "platform/ui/Rect.h"

namespace rl {

// Where a UI element lies: its rectangle in its own space (origin at its pivot) and the map from that space to
// the screen (scale and rotation of the element and of everything above it included).
struct UiFrame {
    Affine2 toScreen;
    Rect localRect;

    // The axis-aligned screen rectangle around the element.
    Rect screenBounds() const {
        Vector2 p[4] = {toScreen.apply(localRect.min()), toScreen.apply({localRect.xMax(), localRect.yMin()}),
                        toScreen.apply(localRect.max()), toScreen.apply({localRect.xMin(), localRect.yMax()})};
        Vector2 lo = p[0], hi = p[0];
        for (const Vector2& q : p) {
            lo = {std::min(lo.x, q.x), std::min(lo.y, q.y)};
            hi = {std::max(hi.x, q.x), std::max(hi.y, q.y)};
        }
        return Rect::minMax(lo, hi);
    }
    // False when the element is flattened (scaled to zero) and no screen point maps into it.
    bool toLocal(Vector2 screenPoint, Vector2& local) const {
        Affine2 inv;
        if (!toScreen.inverse(inv)) return false;
        local = inv.apply(screenPoint);
        return true;
    }
    bool contains(Vector2 screenPoint) const {
        Vector2 local;
        return toLocal(screenPoint, local) && localRect.contains(local);
    }
};

}  // namespace rl
