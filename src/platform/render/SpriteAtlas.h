#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace rl {

// One RGBA texture holding every sprite and the font's glyphs, so that a whole canvas draws with one texture.
// Pixels are stored bottom row first (as GL reads them); regions are in texels with y up.
class SpriteAtlas {
public:
    struct Region {
        int x = 0, y = 0, width = 0, height = 0;
    };
    struct Sprite {
        Region region;
        int border = 0;  // texels kept unscaled at each edge when drawn sliced (rounded corners)
        // Texture coordinates of the region, inset by half a texel against bleeding.
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    };

    explicit SpriteAtlas(int size = 2048);

    int size() const { return size_; }
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    uint8_t* pixel(int x, int y) { return &pixels_[(static_cast<size_t>(y) * size_ + x) * 4]; }
    const uint8_t* pixel(int x, int y) const { return &pixels_[(static_cast<size_t>(y) * size_ + x) * 4]; }

    // A free region of this size (shelf packing with a gap against filtering bleed); width 0 when full.
    Region allocate(int width, int height);
    // Names the region as a sprite.
    const Sprite& addSprite(std::string name, Region region, int border = 0);
    // Nullptr for an unknown name.
    const Sprite* find(std::string_view name) const;
    // A texel that is opaque white, for untextured quads drawn in the same batch.
    const Sprite& white() const { return *find("rect"); }
    std::vector<std::string> spriteNames() const;

    // Everything but the pixels, for the start-up cache.
    struct Layout {
        int shelfX = 0, shelfY = 0, shelfHeight = 0;
        std::vector<std::pair<std::string, Sprite>> sprites;
    };
    Layout layout() const;
    // Takes saved pixels and layout; false (the atlas unchanged) when the pixels are not of this atlas's size.
    bool restore(Layout layout, std::vector<uint8_t> pixels);

    static constexpr int gap = 6;

private:
    int size_;
    std::vector<uint8_t> pixels_;
    int shelfX_ = gap, shelfY_ = gap, shelfHeight_ = 0;
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, Sprite, NameHash, std::equal_to<>> sprites_;
};

}  // namespace rl
