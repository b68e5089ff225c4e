#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/math/Color.h"
#include "platform/render/GlProgram.h"
#include "platform/render/Mat4.h"
#include "platform/render/SceneLighting.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/render/TextLayout.h"
#include "platform/ui/Affine2.h"
#include "platform/ui/ImageFillMethod.h"
#include "platform/ui/Rect.h"

namespace rl {

// Two-dimensional drawing in logical screen pixels: sprites (plain, sliced, partly filled) and text, all from
// the one atlas texture, gathered into a single vertex stream and drawn in order with as few calls as possible.
// The same drawing also works on planes facing a 3D camera (UI placed in the world): points are then in its view
// space, on the plane at the current plane depth, depth-tested against the scene and fogged like it.
class UiBatcher {
public:
    UiBatcher() = default;
    ~UiBatcher();
    UiBatcher(const UiBatcher&) = delete;
    UiBatcher& operator=(const UiBatcher&) = delete;

    bool init(std::string& error);
    void setAtlas(unsigned int texture, const SpriteAtlas& atlas) {
        texture_ = texture;
        atlas_ = &atlas;
    }

    // Starts drawing onto a logical screen of this size (the current GL viewport shows all of it).
    void begin(float logicalWidth, float logicalHeight);
    // Starts drawing in a camera's view space (x right, y up, +z forward, in metres) with its projection; what is
    // drawn is depth-tested without writing depth, and fogged as `lighting` says.
    void beginWorld(const Mat4& projection, const SceneLighting& lighting);
    // View depth of the plane the following points lie on (world drawing only).
    void setPlaneDepth(float z) { planeDepth_ = z; }
    // The sprite over the local rectangle, mapped to the screen by toScreen.
    void sprite(const Affine2& toScreen, const Rect& local, const SpriteAtlas::Sprite& sprite, Color color);
    // Corners of the sprite's border stay unscaled; the middle stretches.
    void sliced(const Affine2& toScreen, const Rect& local, const SpriteAtlas::Sprite& sprite, Color color);
    // The part of the sprite a fill amount below 1 leaves (see ImageFillMethod for the origins).
    void filled(const Affine2& toScreen, const Rect& local, const SpriteAtlas::Sprite& sprite, Color color,
                ImageFillMethod method, int origin, bool clockwise, float amount);
    void text(const Affine2& toScreen, const std::vector<TextLayout::PlacedGlyph>& glyphs, Color color);
    // Draws what was gathered.
    void flush();

    int drawCalls() const { return drawCalls_; }
    void resetStats() { drawCalls_ = 0; }

private:
    struct Vertex {
        float x, y, z, u, v;
        uint8_t r, g, b, a;
        float mode;  // 0 sprite, 1 distance-field glyph
    };
    void vertex(const Affine2& m, float x, float y, float u, float v, const uint8_t* rgba, float mode);
    void quad(const Affine2& m, float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
              const uint8_t* rgba, float mode);
    static void toBytes(Color c, uint8_t* out);

    GlProgram program_;
    int projectionUniform_ = -1, atlasUniform_ = -1, fogUniform_ = -1, fogColorUniform_ = -1;
    unsigned int vao_ = 0, vbo_ = 0;
    size_t bufferCapacity_ = 0;
    unsigned int texture_ = 0;
    const SpriteAtlas* atlas_ = nullptr;
    float width_ = 1080, height_ = 1920;
    bool world_ = false;
    Mat4 worldProjection_;
    SceneLighting lighting_;
    float planeDepth_ = 0;
    std::vector<Vertex> vertices_;
    int drawCalls_ = 0;
};

}  // namespace rl
