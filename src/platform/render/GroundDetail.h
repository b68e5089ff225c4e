#pragma once
#include <string_view>

namespace rl {

// Generated detail for the ground: tileable grey patterns for sand (ripples), grass (blades and patches), rock
// (cracks), asphalt (grain) and water (ripples), kept as one texture array. A ground plane multiplies its colour
// by one lookup (twice the texel, so the mean keeps the authored colour), tiled by metres.
//
// Strips run along the plane's length and span its width once: a marked road (asphalt with edge lines and a
// dashed centre line), a dirt track (two ruts and a grassy crown) and shore foam (white streaks whose alpha lets
// sand and sea show through, on see-through planes). Their lookup is taken at full strength, so the lines come
// out near white on a dark road of a mid-grey colour.
class GroundDetail {
public:
    enum Layer { None = 0, Sand, Grass, Rock, Asphalt, Water, Lanes, Track, Foam };
    static constexpr int kLayers = 8;
    static constexpr int kSize = 128;
    static constexpr float tileMetres = 6;    // one repeat of the finer lookup
    static constexpr float stripMetres = 10;  // one repeat of a strip along its length (a dash and its gap)

    static bool isStrip(Layer layer) { return layer >= Lanes; }

    GroundDetail() = default;
    ~GroundDetail();
    GroundDetail(const GroundDetail&) = delete;
    GroundDetail& operator=(const GroundDetail&) = delete;

    void init();
    unsigned int texture() const { return texture_; }

    // The detail a ground plane gets from its tag (sand, grass, rock, road, water) or, untagged, its name
    // (RoadMarked..., RoadDirt..., ShoreFoam... for the strips).
    static Layer layerFor(std::string_view tag, std::string_view name);
    // One texel of a layer, 0..1 around 0.5 (the layer's pattern; tileable over kSize). A strip's x runs across it.
    static float sample(Layer layer, int x, int y);
    // Its alpha, 0..1: 1 but for foam.
    static float alpha(Layer layer, int x, int y);

private:
    unsigned int texture_ = 0;
};

}  // namespace rl
