#include "platform/render/GroundDetail.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace rl {

namespace {

constexpr float kTwoPi = 6.2831853f;

float hash(int x, int y, int seed) {
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
                 static_cast<uint32_t>(seed) * 2147483647u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xffffff) / 16777215.0f;
}

// Value noise on a lattice of `period` cells across the tile, wrapping so the tile repeats without a seam.
float noise(float u, float v, int period, int seed) {
    const float x = u * static_cast<float>(period), y = v * static_cast<float>(period);
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    const float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
    auto at = [&](int i, int j) {
        return hash(((i % period) + period) % period, ((j % period) + period) % period, seed);
    };
    const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const float a = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * sx;
    const float b = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * sx;
    return a + (b - a) * sy;
}

float fbm(float u, float v, int period, int seed) {
    float sum = 0, amp = 0.5f, norm = 0;
    for (int o = 0; o < 4; ++o) {
        sum += noise(u, v, period << o, seed + o) * amp;
        norm += amp;
        amp *= 0.5f;
    }
    return sum / norm;
}

}  // namespace

GroundDetail::~GroundDetail() {
    if (texture_) glDeleteTextures(1, &texture_);
}

float GroundDetail::sample(Layer layer, int x, int y) {
    const float u = (static_cast<float>(x) + 0.5f) / kSize, v = (static_cast<float>(y) + 0.5f) / kSize;
    const float f = fbm(u, v, 4, static_cast<int>(layer) * 17);
    float g = 0.5f;
    switch (layer) {
        case None:
            break;
        case Sand:
            // Wind ripples bent by the noise, and a fine grain.
            g = 0.5f + 0.16f * (f - 0.5f) + 0.035f * std::sin(kTwoPi * (u * 6 + v * 2 + f * 1.5f)) +
                0.05f * (hash(x, y, 3) - 0.5f);
            break;
        case Grass: {
            const float blades = hash(x, y, 5);
            g = 0.5f + 0.3f * (f - 0.5f) + (blades > 0.86f ? 0.08f : blades < 0.12f ? -0.08f : 0.0f);
            break;
        }
        case Rock: {
            const float crack = std::fabs(noise(u, v, 8, 41) - 0.5f);
            g = 0.5f + 0.32f * (f - 0.5f) - (crack < 0.025f ? 0.12f : 0.0f) + 0.04f * (hash(x, y, 7) - 0.5f);
            break;
        }
        case Asphalt:
            g = 0.5f + 0.06f * (f - 0.5f) + 0.08f * (hash(x, y, 9) - 0.5f);
            break;
        case Water:
            g = 0.5f + 0.06f * std::sin(kTwoPi * (u * 3 + f * 2)) + 0.05f * std::sin(kTwoPi * (v * 5 - f * 1.7f)) +
                0.08f * (f - 0.5f);
            break;
        case Lanes: {
            // Dark asphalt; lines worn a little by the grain. Edge lines inset from the sides, the centre dashed
            // over 4 m of the strip's 10.
            const bool edge = (u > 0.06f && u < 0.1f) || (u > 0.9f && u < 0.94f);
            const bool dash = u > 0.482f && u < 0.518f && v < 0.4f;
            const float grain = 0.05f * (f - 0.5f) + 0.06f * (hash(x, y, 11) - 0.5f);
            g = (edge || dash ? 0.92f : 0.3f) + grain;
            break;
        }
        case Track: {
            // Two ruts a wheel base apart, a lighter crown between them with tufts, loose edges.
            const float rut = std::min(std::fabs(u - 0.3f), std::fabs(u - 0.7f));
            const float crown = std::fabs(u - 0.5f) < 0.1f ? 0.06f + 0.14f * noise(u, v, 16, 13) : 0;
            g = 0.55f - (rut < 0.07f ? 0.16f * (1 - rut / 0.07f) : 0) + crown + 0.22f * (f - 0.5f) +
                0.05f * (hash(x, y, 15) - 0.5f);
            break;
        }
        case Foam:
            // Bright where foam is; alpha (below) says where.
            g = 0.5f + 0.08f * (f - 0.5f);
            break;
    }
    return std::clamp(g, 0.0f, 1.0f);
}

float GroundDetail::alpha(Layer layer, int x, int y) {
    if (layer != Foam) return 1;
    const float u = (static_cast<float>(x) + 0.5f) / kSize, v = (static_cast<float>(y) + 0.5f) / kSize;
    // Across the strip: nothing at the sand's side, a broken surf line, a second fainter one, clearing seawards.
    // The lines wander along the strip with the noise.
    const float wander = 0.12f * (fbm(0.5f, v, 4, 71) - 0.5f);
    auto band = [&](float centre, float width) {
        const float d = std::fabs(u - centre - wander) / width;
        return d < 1 ? 1 - d * d : 0.0f;
    };
    const float streaks = fbm(u * 0.25f, v, 8, 73);
    const float a = 0.9f * band(0.3f, 0.14f) * (0.55f + 0.9f * (streaks - 0.5f)) +
                    0.55f * band(0.62f, 0.1f) * std::clamp(1.6f * (streaks - 0.35f), 0.0f, 1.0f);
    // The sides fade out so the strip leaves no edge on the sand or the sea.
    const float edge = std::clamp(std::min(u, 1 - u) * 10, 0.0f, 1.0f);
    return std::clamp(a * edge, 0.0f, 1.0f);
}

void GroundDetail::init() {
    constexpr int layers = kLayers;
    std::vector<uint8_t> pixels(static_cast<size_t>(kSize) * kSize * 4 * layers);
    for (int l = 0; l < layers; ++l)
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                const auto layer = static_cast<Layer>(l + 1);
                const auto g = static_cast<uint8_t>(std::lround(sample(layer, x, y) * 255));
                uint8_t* p = &pixels[((static_cast<size_t>(l) * kSize + y) * kSize + x) * 4];
                p[0] = p[1] = p[2] = g;
                p[3] = static_cast<uint8_t>(std::lround(alpha(layer, x, y) * 255));
            }
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D_ARRAY, texture_);
    glTexImage3D(GL_TEXTURE_2D_ARRAY, 0, GL_RGBA8, kSize, kSize, layers, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glGenerateMipmap(GL_TEXTURE_2D_ARRAY);
    // Nearest mip level: one level's four texels per lookup, which software GL draws at half the cost of blending two.
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glBindTexture(GL_TEXTURE_2D_ARRAY, 0);
}

GroundDetail::Layer GroundDetail::layerFor(std::string_view tag, std::string_view name) {
    if (tag == "sand") return Sand;
    if (tag == "grass") return Grass;
    if (tag == "rock") return Rock;
    if (tag == "road") return Asphalt;
    if (tag == "water") return Water;
    if (tag == "Untagged" || tag.empty()) {
        if (name.starts_with("ShoreFoam")) return Foam;
        if (name.starts_with("RoadMarked")) return Lanes;
        if (name.starts_with("RoadDirt")) return Track;
        if (name.starts_with("Shore") || name.starts_with("Beach")) return Sand;
        if (name.starts_with("Road")) return Asphalt;
    }
    return None;
}

}  // namespace rl
