#include "platform/render/SpriteAtlas.h"

#include <algorithm>
#include <cassert>

namespace rl {

SpriteAtlas::SpriteAtlas(int size) : size_(size), pixels_(static_cast<size_t>(size) * size * 4, 0) {
    // Transparent white, so filtered edges of white sprites never darken.
    for (size_t i = 0; i < pixels_.size(); i += 4)
        pixels_[i] = pixels_[i + 1] = pixels_[i + 2] = 255;
}

SpriteAtlas::Region SpriteAtlas::allocate(int width, int height) {
    if (width <= 0 || height <= 0 || width + 2 * gap > size_) return {};
    if (shelfX_ + width + gap > size_) {
        shelfX_ = gap;
        shelfY_ += shelfHeight_ + gap;
        shelfHeight_ = 0;
    }
    if (shelfY_ + height + gap > size_) return {};
    Region r{shelfX_, shelfY_, width, height};
    shelfX_ += width + gap;
    shelfHeight_ = std::max(shelfHeight_, height);
    return r;
}

SpriteAtlas::Layout SpriteAtlas::layout() const {
    Layout l{shelfX_, shelfY_, shelfHeight_, {}};
    l.sprites.assign(sprites_.begin(), sprites_.end());
    return l;
}

bool SpriteAtlas::restore(Layout layout, std::vector<uint8_t> pixels) {
    if (pixels.size() != pixels_.size()) return false;
    pixels_ = std::move(pixels);
    shelfX_ = layout.shelfX;
    shelfY_ = layout.shelfY;
    shelfHeight_ = layout.shelfHeight;
    sprites_.clear();
    for (auto& [name, sprite] : layout.sprites)
        sprites_[std::move(name)] = sprite;
    return true;
}

const SpriteAtlas::Sprite& SpriteAtlas::addSprite(std::string name, Region region, int border) {
    assert(region.width > 0 && region.height > 0);
    Sprite s;
    s.region = region;
    s.border = border;
    const float inv = 1.0f / static_cast<float>(size_);
    s.u0 = (static_cast<float>(region.x) + 0.5f) * inv;
    s.v0 = (static_cast<float>(region.y) + 0.5f) * inv;
    s.u1 = (static_cast<float>(region.x + region.width) - 0.5f) * inv;
    s.v1 = (static_cast<float>(region.y + region.height) - 0.5f) * inv;
    return sprites_[std::move(name)] = s;
}

const SpriteAtlas::Sprite* SpriteAtlas::find(std::string_view name) const {
    auto it = sprites_.find(name);
    return it == sprites_.end() ? nullptr : &it->second;
}

std::vector<std::string> SpriteAtlas::spriteNames() const {
    std::vector<std::string> names;
    for (const auto& [name, sprite] : sprites_)
        names.push_back(name);
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace rl
