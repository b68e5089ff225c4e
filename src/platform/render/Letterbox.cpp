#include "platform/render/Letterbox.h"

#include <algorithm>
#include <cmath>

namespace rl {

Letterbox::Letterbox(int logicalWidth, int logicalHeight, int windowWidth, int windowHeight)
    : logicalWidth_(std::max(1, logicalWidth)),
      logicalHeight_(std::max(1, logicalHeight)),
      windowWidth_(std::max(1, windowWidth)),
      windowHeight_(std::max(1, windowHeight)) {
    scale_ = std::min(static_cast<float>(windowWidth_) / static_cast<float>(logicalWidth_),
                      static_cast<float>(windowHeight_) / static_cast<float>(logicalHeight_));
    viewport_.width = std::clamp(static_cast<int>(std::lround(logicalWidth_ * scale_)), 1, windowWidth_);
    viewport_.height = std::clamp(static_cast<int>(std::lround(logicalHeight_ * scale_)), 1, windowHeight_);
    viewport_.x = (windowWidth_ - viewport_.width) / 2;
    viewport_.y = (windowHeight_ - viewport_.height) / 2;
}

Vector2 Letterbox::windowToLogical(float windowX, float windowY) const {
    // Window y grows downwards from the top; the viewport's top edge in window coordinates:
    const float top = static_cast<float>(windowHeight_ - viewport_.y - viewport_.height);
    const float sx = static_cast<float>(logicalWidth_) / static_cast<float>(viewport_.width);
    const float sy = static_cast<float>(logicalHeight_) / static_cast<float>(viewport_.height);
    float lx = (windowX - static_cast<float>(viewport_.x)) * sx;
    float ly = static_cast<float>(logicalHeight_) - (windowY - top) * sy;
    return {lx, ly};
}

Vector2 Letterbox::logicalToWindow(Vector2 logical) const {
    const float top = static_cast<float>(windowHeight_ - viewport_.y - viewport_.height);
    const float sx = static_cast<float>(viewport_.width) / static_cast<float>(logicalWidth_);
    const float sy = static_cast<float>(viewport_.height) / static_cast<float>(logicalHeight_);
    return {static_cast<float>(viewport_.x) + logical.x * sx,
            top + (static_cast<float>(logicalHeight_) - logical.y) * sy};
}

bool Letterbox::containsLogical(Vector2 logical) const {
    return logical.x >= 0 && logical.y >= 0 && logical.x < static_cast<float>(logicalWidth_) &&
           logical.y < static_cast<float>(logicalHeight_);
}

}  // namespace rl
