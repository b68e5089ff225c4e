#include "fx/TextureTileAnimation.h"

#include <cmath>

#include "platform/core/Log.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/scene/GameObject.h"

namespace rl {

RL_REGISTER_COMPONENT(TextureTileAnimation)

void TextureTileAnimation::describe(TypeBuilder<TextureTileAnimation>& t) {
    t.field("rend", &TextureTileAnimation::rend);
}

void TextureTileAnimation::start() {
    rend = gameObject()->getComponent<MeshRenderer>();
    if (!rend) Log::warning("TextureTileAnimation: " + gameObject()->name() + " has no MeshRenderer to scroll");
}

void TextureTileAnimation::update() {
    MeshRenderer* r = rend.get();
    if (!r) return;
    Vector2& offset = r->material().mainTextureOffset;
    // Textures repeat, so dropping whole turns draws the same picture and keeps the value precise on a level
    // left running for hours.
    float y = offset.y + step;
    y -= std::floor(y);
    if (y >= 1) y = 0;  // a tiny negative value rounds up to a whole turn
    offset = Vector2{1, y};
}

}  // namespace rl
