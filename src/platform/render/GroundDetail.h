#pragma once
#include <string_view>

namespace rl {

// Generated detail for the ground: tileable grey patterns for sand (ripples), grass (blades and patches), rock
// (cracks), asphalt (grain) and water (ripples), kept as one texture array. A ground plane multiplies its colour
// by one lookup (twice the texel, so the mean keeps the authored colour), tiled by metres.
class GroundDetail {
public:
    enum Layer { None = 0, Sand, Grass, Rock, Asphalt, Water };
    static constexpr int kSize = 128;
    static constexpr float tileMetres = 6;  // one repeat of the finer lookup

    GroundDetail() = default;
    ~GroundDetail();
    GroundDetail(const GroundDetail&) = delete;
    GroundDetail& operator=(const GroundDetail&) = delete;

    void init();
    unsigned int texture() const { return texture_; }

    // The detail a ground plane gets from its tag (sand, grass, rock, road, water) or, untagged, its name.
    static Layer layerFor(std::string_view tag, std::string_view name);
    // One texel of a layer, 0..1 around 0.5 (the layer's pattern; tileable over kSize).
    static float sample(Layer layer, int x, int y);

private:
    unsigned int texture_ = 0;
};

}  // namespace rl
