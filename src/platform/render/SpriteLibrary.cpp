/*
 * Draws the game's sprites from formulas and stores them in a SpriteAtlas, without reading image
 * files. Small distance functions, negative inside a shape and positive outside, are combined into
 * larger ones such as skull or lock, and a shape plus a colour makes a Layer.
 * SpriteLibrary::paintAll hands a name, a size and a list of layers to Painter::paint, which
 * reserves a region, evaluates the layers at each texel, blends them from back to front and
 * registers the name last. Decals and helmets come from functions that return such lists by index.
 * A distance has to stay roughly true to scale near the outline, because paint turns it straight
 * into edge coverage.
 */
#include "platform/render/SpriteLibrary.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"

namespace rl {

namespace {

using V = Vector2;
using Sdf = std::function<float(V)>;
constexpr float kPi = 3.14159265358979f;

// Signed distances in sprite units: the sprite spans y in [−1, 1] and x in [−aspect, aspect], y up.
float circle(V p, V c, float r) {
    return (p - c).magnitude() - r;
}
// h holds half sizes, not full ones. Outside, the distance comes from the positive parts of d;
// inside, both are negative and the larger one is the distance to the nearest side. With h {1,
// 0.5}, the point {1.3, 0.9} gives d {0.3, 0.4} and so 0.5, while {0.9, 0} gives d {-0.1, -0.5}
// and so -0.1.
float box(V p, V c, V h) {
    V d{std::fabs(p.x - c.x) - h.x, std::fabs(p.y - c.y) - h.y};
    V outside{std::max(d.x, 0.0f), std::max(d.y, 0.0f)};
    return outside.magnitude() + std::min(std::max(d.x, d.y), 0.0f);
}
// Shrinks the box by r and then grows the result by r, so the outer size stays h and just the
// corners change. r should not exceed either half size, or the inner box gets a negative extent. A
// radius of 0.75 in a sprite 64 texels high is 0.75 * 32 = 24 texels.
float roundBox(V p, V c, V h, float r) {
    return box(p, c, {h.x - r, h.y - r}) - r;
}
// A thick line with round ends: r is half its width, and the ends reach r beyond a and b. The two
// points must differ, because the projection divides by the squared length between them.
float segment(V p, V a, V b, float r) {
    V pa = p - a, ba = b - a;
    // The position of the nearest point along the line, 0 at a and 1 at b. Clamping makes points
    // past an end measure to that end, which gives the round caps.
    float h = std::clamp(V::dot(pa, ba) / V::dot(ba, ba), 0.0f, 1.0f);
    return (pa - ba * h).magnitude() - r;
}
float ellipse(V p, V c, V radii) {
    V q{(p.x - c.x) / radii.x, (p.y - c.y) / radii.y};
    return (q.magnitude() - 1) * std::min(radii.x, radii.y);
}
// Works for concave outlines and for either winding direction. It needs at least one vertex, and
// neighbouring vertices, including the last and the first, must differ because each edge divides
// by its squared length.
float polygon(V p, const std::vector<V>& v) {
    // d stays a squared distance throughout the loop, so a single square root at the end is
    // enough.
    float d = V::dot(p - v[0], p - v[0]);
    float s = 1;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        V e = v[j] - v[i], w = p - v[i];
        V b = w - e * std::clamp(V::dot(w, e) / V::dot(e, e), 0.0f, 1.0f);
        d = std::min(d, V::dot(b, b));
        // Tests whether a horizontal ray from p crosses this edge. One end is compared with >= and
        // the other with <, so a vertex shared by two edges is not counted twice.
        bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
        // All three true is a crossing of an edge running one way, all three false one running the
        // other way. Each crossing flips the sign, so an odd number leaves s at -1, which means
        // inside.
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}
// Five-pointed star, a point up; r outer radius, rf inner radius as a fraction.
float star(V p, float r, float rf) {
    // k1 and k2 are unit normals of the star's mirror lines. Folding p across them, and across the
    // y axis, reduces the five points to half of one, so a single edge has to be measured.
    const V k1{0.809016994f, -0.587785252f};
    const V k2{-k1.x, k1.y};
    p.x = std::fabs(p.x);
    p = p - k1 * (2 * std::max(V::dot(k1, p), 0.0f));
    p = p - k2 * (2 * std::max(V::dot(k2, p), 0.0f));
    p.x = std::fabs(p.x);
    // Moves the origin to the tip, so that ba runs from there towards the inner corner. At h equal
    // to r the edge ends at distance r * rf from the star's centre, which is why h is clamped to r
    // and not to 1.
    p.y -= r;
    V ba = V{-k1.y, k1.x} * rf - V{0, 1};
    float h = std::clamp(V::dot(p, ba) / V::dot(ba, ba), 0.0f, r);
    float side = p.y * ba.x - p.x * ba.y;
    return (p - ba * h).magnitude() * (side > 0 ? 1.0f : -1.0f);
}
// Turns the sample point clockwise, which makes the shape evaluated at the result appear turned
// counter-clockwise by the same angle.
V rotate(V p, float radians) {
    float c = std::cos(radians), s = std::sin(radians);
    return {c * p.x + s * p.y, -s * p.x + c * p.y};
}
// The union keeps the nearer shape. Outside both shapes the result is still a true distance if the
// inputs are, so subtracting a constant from it grows an even outline, as the hand's dark border
// does.
float unite(float a, float b) {
    return std::min(a, b);
}
// Removes b from a by intersecting a with the outside of b. The order of calls matters: a hole cut
// before a later unite is filled again wherever the added part covers it, so cuts come after the
// parts they pass through.
float subtract(float a, float b) {
    return std::max(a, -b);
}
float intersect(float a, float b) {
    return std::max(a, b);
}

// One coloured shape of a picture. Layers are listed from back to front, and the alpha of the
// colour scales the coverage, which is how translucent highlights are made. Either sdf or coverage
// must be set; calling an empty std::function throws.
struct Layer {
    Sdf sdf;
    Color color = Color::white();
    std::function<float(V)> coverage;  // replaces the sdf edge when set (soft shapes)
};

// Keeps a reference to the atlas, so the atlas must outlive the painter.
class Painter {
public:
    explicit Painter(SpriteAtlas& atlas) : atlas_(atlas) {}

    // Turns a list of layers into one named sprite. layers must not be empty, since the first one
    // supplies the starting colour, and the dimensions must be above zero because they are
    // divisors.
    void paint(const std::string& name, int width, int height, const std::vector<Layer>& layers, int border = 0) {
        SpriteAtlas::Region r = atlas_.allocate(width, height);
        // When no room is left, the sprite is logged and skipped without registering its name, and
        // painting goes on with the next one. A later find for that name then returns nullptr.
        if (r.width == 0) {
            Log::error("sprites: the atlas is full, \"" + name + "\" is missing");
            return;
        }
        const float aspect = static_cast<float>(width) / static_cast<float>(height);
        // The sprite spans two units vertically, so this is the height of one texel in those
        // units: 2 / 128 = 0.015625 for a sprite 128 high.
        const float texel = 2.0f / static_cast<float>(height);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                // Samples at the texel's centre, hence the 0.5. Row 0 maps to the bottom, in line
                // with the atlas's row order. Multiplying x by the aspect keeps units square: at
                // 256 by 128, x runs from about -1.984 to 1.984 in steps of 0.015625, the same
                // step as in y.
                V p{((static_cast<float>(x) + 0.5f) / static_cast<float>(width) * 2 - 1) * aspect,
                    (static_cast<float>(y) + 0.5f) / static_cast<float>(height) * 2 - 1};
                // Starts with the first layer's colour at zero alpha. Texels that no layer covers
                // keep that colour, so filtering across the edge of the sprite does not mix in
                // black.
                float cr = layers[0].color.r, cg = layers[0].color.g, cb = layers[0].color.b, ca = 0;
                for (const Layer& l : layers) {
                    // Spreads the edge over one texel: half covered on the outline, full from half
                    // a texel inside, empty from half a texel outside. This holds only if the
                    // distance grows by about 1 per unit, so a function with a steeper slope gives
                    // jagged edges and a flatter one gives blurred edges.
                    float cov = l.coverage ? l.coverage(p) : std::clamp(0.5f - l.sdf(p) / texel, 0.0f, 1.0f);
                    float a = std::clamp(cov * l.color.a, 0.0f, 1.0f);
                    // Also keeps the divisions below valid, as outA is above zero once a is.
                    if (a <= 0) continue;
                    // The usual "over" blend with colours not multiplied by alpha, hence the
                    // division by outA. White at alpha 0.5 over an opaque texel gives outA 1 and a
                    // colour halfway between the old one and white.
                    float outA = a + ca * (1 - a);
                    cr = (l.color.r * a + cr * ca * (1 - a)) / outA;
                    cg = (l.color.g * a + cg * ca * (1 - a)) / outA;
                    cb = (l.color.b * a + cb * ca * (1 - a)) / outA;
                    ca = outA;
                }
                uint8_t* px = atlas_.pixel(r.x + x, r.y + y);
                px[0] = toByte(cr);
                px[1] = toByte(cg);
                px[2] = toByte(cb);
                px[3] = toByte(ca);
            }
        }
        // Registered after the pixels are written, with the border passed on for sliced drawing.
        atlas_.addSprite(name, r, border);
    }

private:
    // Clamps before the cast so that a value slightly out of range cannot wrap around. Rounding
    // instead of truncating brings a colour made by rgb back to the byte it came from.
    static uint8_t toByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }
    SpriteAtlas& atlas_;
};

// Takes 0xRRGGBB and gives an opaque colour: 0xff6a00 becomes red 1, green 106 / 255 or about
// 0.416, and blue 0.
Color rgb(int hex) {
    return {static_cast<float>((hex >> 16) & 255) / 255.0f, static_cast<float>((hex >> 8) & 255) / 255.0f,
            static_cast<float>(hex & 255) / 255.0f, 1};
}

// A deterministic stream for the patterned pictures.
struct Lcg {
    // The whole state of the stream, so the same seed repeats the same values on each run.
    // Changing the seed or the constants below moves the blobs in the decals that use it.
    uint32_t state;
    float next() {
        state = state * 1664525u + 1013904223u;
        // Keeps the upper 24 bits and divides by 2 to the 24th. A float holds 24 bits exactly, so
        // the result is at least 0 and stays below 1 without rounding up.
        return static_cast<float>(state >> 8) / 16777216.0f;
    }
};

// --- shapes ---------------------------------------------------------------------------------------------------

float skull(V p) {
    // The cranium and jaw are joined first, then the eyes, nose and tooth gaps are cut out. These
    // become transparent holes, so whatever lies behind the skull shows through.
    float d = unite(circle(p, {0, 0.15f}, 0.68f), roundBox(p, {0, -0.5f}, {0.4f, 0.32f}, 0.1f));
    d = subtract(d, circle(p, {-0.28f, 0.08f}, 0.19f));
    d = subtract(d, circle(p, {0.28f, 0.08f}, 0.19f));
    d = subtract(d, polygon(p, {{0, -0.08f}, {-0.1f, -0.3f}, {0.1f, -0.3f}}));
    // The gaps reach down to y = -0.86, past the jaw's lower edge at -0.82, so they open at the
    // bottom instead of forming closed slots.
    for (float x : {-0.15f, 0.0f, 0.15f})
        d = subtract(d, box(p, {x, -0.72f}, {0.025f, 0.14f}));
    return d;
}

// A palm, one long finger pointing up, three short folded ones and a thumb. Their round ends
// overlap the palm, so no seam shows. With its round end, the long finger reaches 0.82 + 0.14 =
// 0.96.
float hand(V p) {
    float d = roundBox(p, {0.05f, -0.45f}, {0.45f, 0.42f}, 0.2f);
    d = unite(d, segment(p, {-0.24f, -0.1f}, {-0.24f, 0.82f}, 0.14f));
    d = unite(d, segment(p, {0.03f, -0.15f}, {0.03f, 0.12f}, 0.13f));
    d = unite(d, segment(p, {0.26f, -0.17f}, {0.26f, 0.06f}, 0.12f));
    d = unite(d, segment(p, {0.45f, -0.2f}, {0.45f, -0.02f}, 0.1f));
    d = unite(d, segment(p, {-0.38f, -0.45f}, {-0.7f, -0.08f}, 0.13f));
    return d;
}

float lock(V p) {
    float body = roundBox(p, {0, -0.38f}, {0.62f, 0.5f}, 0.12f);
    // Taking the absolute value of a circle's distance and subtracting a half width makes a ring,
    // here from radius 0.27 to 0.49. The second term keeps the part above y = 0.3, where the two
    // straight legs take over and run down into the body, whose top is at 0.12.
    float shackle = intersect(std::fabs(circle(p, {0, 0.3f}, 0.38f)) - 0.11f, 0.3f - p.y);
    shackle = unite(shackle, segment(p, {-0.38f, 0.3f}, {-0.38f, 0.0f}, 0.11f));
    shackle = unite(shackle, segment(p, {0.38f, 0.3f}, {0.38f, 0.0f}, 0.11f));
    float d = unite(body, shackle);
    float keyhole = unite(circle(p, {0, -0.28f}, 0.13f), box(p, {0, -0.5f}, {0.05f, 0.17f}));
    return subtract(d, keyhole);
}

float gear(V p) {
    float d = circle(p, {0, 0}, 0.62f);
    // Eight teeth, 45 degrees apart, made by turning the sample point and testing the same upright
    // tooth. Each starts at radius 0.5, inside the disc of 0.62, so it joins without a gap.
    for (int i = 0; i < 8; ++i)
        d = unite(d, roundBox(rotate(p, static_cast<float>(i) * kPi / 4), {0, 0.72f}, {0.15f, 0.22f}, 0.04f));
    return subtract(d, circle(p, {0, 0}, 0.26f));
}

float speakerBody(V p) {
    float d = box(p, {-0.55f, 0}, {0.17f, 0.24f});
    return unite(d, polygon(p, {{-0.42f, 0.24f}, {-0.05f, 0.6f}, {-0.05f, -0.6f}, {-0.42f, -0.24f}}));
}

float speaker(V p) {
    float d = speakerBody(p);
    // Two sound waves: rings around the origin, cut to the part right of x = 0.12 so that they
    // clear the cone.
    for (float r : {0.3f, 0.58f})
        d = unite(d, intersect(std::fabs(circle(p, {0.0f, 0}, r)) - 0.06f, 0.12f - p.x));
    return d;
}

float speakerOff(V p) {
    float d = speakerBody(p);
    d = unite(d, segment(p, {0.15f, -0.3f}, {0.7f, 0.3f}, 0.08f));
    return unite(d, segment(p, {0.15f, 0.3f}, {0.7f, -0.3f}, 0.08f));
}

float vibration(V p) {
    float phone = subtract(roundBox(p, {0, 0}, {0.32f, 0.6f}, 0.1f), box(p, {0, 0.02f}, {0.22f, 0.45f}));
    float d = phone;
    // s mirrors the zigzag to the left and right of the phone. The strokes share end points, and
    // their round caps close the corners.
    for (float s : {-1.0f, 1.0f}) {
        d = unite(d, segment(p, {s * 0.5f, 0.3f}, {s * 0.62f, 0.1f}, 0.045f));
        d = unite(d, segment(p, {s * 0.62f, 0.1f}, {s * 0.5f, -0.1f}, 0.045f));
        d = unite(d, segment(p, {s * 0.5f, -0.1f}, {s * 0.62f, -0.3f}, 0.045f));
    }
    return d;
}

// Weapons are drawn side on, muzzle to the right, in a 2:1 sprite (x in [−2, 2]).
float gatlingBarrels(V p, float y, float length) {
    // The box runs from x = -0.45 to 0.55 + length, so its rear end is hidden inside the gun body.
    // For a length of 1.25 the muzzle is at 1.8.
    float d = box(p, {0.55f + length * 0.5f - 0.5f, y}, {length * 0.5f + 0.5f, 0.2f});
    // Two thin grooves make one block read as several barrels. The collars are added after them so
    // that they stay solid across the grooves.
    for (float g : {-0.07f, 0.07f})
        d = subtract(d, box(p, {0.9f, y + g}, {length * 0.5f, 0.012f}));
    d = unite(d, box(p, {0.35f, y}, {0.08f, 0.27f}));
    return unite(d, box(p, {0.5f + length - 0.15f, y}, {0.07f, 0.25f}));
}

float weaponGatling(V p) {
    float d = roundBox(p, {-0.85f, 0}, {0.7f, 0.38f}, 0.12f);
    d = unite(d, gatlingBarrels(p, 0, 1.25f));
    d = unite(d, segment(p, {-1.45f, 0.05f}, {-1.8f, -0.55f}, 0.1f));
    return unite(d, box(p, {-0.85f, -0.55f}, {0.4f, 0.2f}));
}

float weaponTwinGatling(V p) {
    float d = roundBox(p, {-0.85f, 0}, {0.7f, 0.55f}, 0.12f);
    d = unite(d, gatlingBarrels(p, 0.3f, 1.2f));
    d = unite(d, gatlingBarrels(p, -0.3f, 1.2f));
    return unite(d, segment(p, {-1.45f, 0.05f}, {-1.8f, -0.6f}, 0.1f));
}

float weaponCannon(V p, int barrels, float thickness) {
    float d = roundBox(p, {-0.8f, 0}, {0.8f, 0.45f}, 0.15f);
    // Spreads the barrels evenly between y = 0.3 and -0.3. Four barrels give a spacing of 0.2 and
    // heights 0.3, 0.1, -0.1 and -0.3; a single barrel avoids the division by zero and sits at
    // 0.05. thickness is a half height.
    const float spacing = barrels > 1 ? 0.6f / static_cast<float>(barrels - 1) : 0;
    for (int i = 0; i < barrels; ++i) {
        float y = barrels > 1 ? 0.3f - spacing * static_cast<float>(i) : 0.05f;
        d = unite(d, box(p, {0.8f, y}, {1.0f, thickness}));
        d = unite(d, box(p, {1.72f, y}, {0.14f, thickness + 0.07f}));
    }
    return unite(d, box(p, {-0.8f, -0.6f}, {0.3f, 0.2f}));
}

float weaponLaser(V p) {
    float d = polygon(p, {{-1.7f, -0.35f},
                          {-1.7f, 0.2f},
                          {-1.2f, 0.42f},
                          {0.2f, 0.42f},
                          {0.5f, 0.2f},
                          {0.5f, -0.2f},
                          {0.2f, -0.42f},
                          {-1.2f, -0.42f}});
    d = unite(d, box(p, {1.0f, 0}, {0.6f, 0.1f}));
    for (float x : {0.65f, 0.9f, 1.15f})
        d = unite(d, box(p, {x, 0}, {0.05f, 0.2f}));
    // A ring around the end of the barrel, whose outer edge reaches x = 1.6 + 0.22 + 0.07 = 1.89,
    // still within the 2:1 sprite.
    d = unite(d, std::fabs(circle(p, {1.6f, 0}, 0.22f)) - 0.07f);
    return subtract(d, box(p, {-0.55f, 0.1f}, {0.45f, 0.05f}));
}

float weaponSideRockets(V p) {
    float d = roundBox(p, {-0.5f, 0}, {1.1f, 0.5f}, 0.15f);
    // One rocket per side of the centre line. The tube starts at x = 0.4, inside the body, which
    // ends at 0.6, and the nose cone begins exactly where the tube stops, at 1.2.
    for (float y : {0.25f, -0.25f}) {
        d = unite(d, box(p, {0.8f, y}, {0.4f, 0.16f}));
        d = unite(d, polygon(p, {{1.2f, y - 0.16f}, {1.7f, y}, {1.2f, y + 0.16f}}));
    }
    return unite(d, box(p, {-0.5f, 0.6f}, {0.3f, 0.12f}));
}

// Copters side on, nose to the right.
float copterGunship(V p) {
    float d = ellipse(p, {0.25f, -0.05f}, {0.9f, 0.42f});
    d = unite(d, polygon(p, {{-0.45f, 0.15f}, {-1.75f, 0.2f}, {-1.75f, 0.06f}, {-0.45f, -0.2f}}));
    d = unite(d, polygon(p, {{-1.55f, 0.15f}, {-1.82f, 0.62f}, {-1.68f, 0.64f}, {-1.4f, 0.15f}}));
    d = unite(d, std::fabs(circle(p, {-1.72f, 0.18f}, 0.2f)) - 0.03f);
    d = unite(d, box(p, {0.1f, 0.45f}, {0.07f, 0.12f}));
    d = unite(d, box(p, {0.1f, 0.58f}, {1.75f, 0.035f}));
    d = unite(d, segment(p, {-0.55f, -0.72f}, {0.95f, -0.72f}, 0.045f));
    d = unite(d, segment(p, {-0.2f, -0.72f}, {-0.1f, -0.4f}, 0.04f));
    d = unite(d, segment(p, {0.6f, -0.72f}, {0.5f, -0.4f}, 0.04f));
    // The cockpit window is cut last, after the fuselage and other parts are joined, so nothing
    // fills it again.
    return subtract(d, polygon(p, {{0.55f, 0.02f}, {0.75f, 0.28f}, {1.02f, 0.1f}, {1.0f, 0.02f}}));
}

float copterTransport(V p) {
    float d = roundBox(p, {0.0f, -0.1f}, {1.15f, 0.4f}, 0.3f);
    d = unite(d, ellipse(p, {0.95f, -0.08f}, {0.45f, 0.36f}));
    d = unite(d, polygon(p, {{-0.9f, 0.2f}, {-1.8f, 0.35f}, {-1.8f, 0.18f}, {-0.9f, -0.25f}}));
    d = unite(d, polygon(p, {{-1.62f, 0.3f}, {-1.9f, 0.75f}, {-1.75f, 0.77f}, {-1.45f, 0.3f}}));
    d = unite(d, box(p, {-1.65f, 0.35f}, {0.3f, 0.03f}));
    d = unite(d, box(p, {0.1f, 0.4f}, {0.12f, 0.12f}));
    d = unite(d, box(p, {0.1f, 0.55f}, {1.85f, 0.035f}));
    for (float x : {-0.5f, 0.6f})
        d = unite(d, circle(p, {x, -0.62f}, 0.14f));
    // The windows come after all solid parts for the same reason as in copterGunship: a unite
    // placed later could close them.
    d = subtract(d, polygon(p, {{1.0f, 0.0f}, {1.12f, 0.2f}, {1.32f, 0.08f}, {1.3f, 0.0f}}));
    for (float x : {-0.6f, -0.25f, 0.1f})
        d = subtract(d, roundBox(p, {x, 0.02f}, {0.11f, 0.1f}, 0.03f));
    return d;
}

// --- pictures -------------------------------------------------------------------------------------------------

const float kInside = 0.98f;
float square(V p) {
    return box(p, {0, 0}, {kInside, kInside});
}

// Blobs at stream-drawn places, clipped to the square.
Layer blobs(uint32_t seed, int count, float minRadius, float spread, Color color) {
    Lcg rng{seed};
    std::vector<std::pair<V, float>> list;
    // The elements of a braced list are evaluated from left to right, so the stream always
    // supplies x, then y, then the radius. Replacing this with function arguments would leave the
    // order open and could change the pattern between compilers.
    for (int i = 0; i < count; ++i)
        list.push_back({{rng.next() * 2 - 1, rng.next() * 2 - 1}, minRadius + rng.next() * spread});
    // The list is captured by value because the layer is evaluated after this function has
    // returned. Starting d from a huge value makes an empty list cover nothing.
    return {[list](V p) {
                float d = 1e9f;
                for (auto& [centre, r] : list)
                    d = std::min(d, circle(p, centre, r));
                return intersect(d, square(p));
            },
            color};
}

// The copter decals, in the order of the catalogue: Factory Olive, Desert Camo, Tiger Stripes, Shark Mouth,
// Arctic Splinter, Checkerboard, Flame Job, Night Raid, Urban Digital, Lightning Bolt, then two spares
// (chevrons, dots).
std::vector<Layer> decal(int index) {
    static const int base[SpriteLibrary::decalCount] = {0x55612f, 0xc9a46a, 0xe07b1a, 0x8a9ba8, 0xe9eef2, 0xf2f2f2,
                                                        0x222222, 0x161a26, 0x8d9094, 0x1f4f91, 0x7a1f1f, 0x3b3b6d};
    // The base panel comes first, so it lies under the pattern and gives the transparent border
    // its colour. index picks from the table before the switch runs, so it must be from 0 to
    // decalCount - 1; the default case is no protection against larger values.
    std::vector<Layer> layers{{[](V p) { return roundBox(p, {0, 0}, {kInside, kInside}, 0.12f); }, rgb(base[index])}};
    switch (index) {
        case 0:  // panel lines and a stencilled star
            layers.push_back({[](V p) {
                                  // The distance to the nearer of two horizontal lines, less half
                                  // their width of 0.025.
                                  float d = std::min(std::fabs(p.y - 0.35f), std::fabs(p.y + 0.45f)) - 0.025f;
                                  return intersect(d, square(p));
                              },
                              rgb(0x3d4722)});
            layers.push_back({[](V p) { return star(p - V{0, -0.05f}, 0.32f, 0.42f); }, rgb(0xd8d2b0)});
            break;
        case 1:
            layers.push_back(blobs(11, 12, 0.14f, 0.22f, rgb(0x9c7444)));
            layers.push_back(blobs(23, 10, 0.08f, 0.14f, rgb(0x6b4f2a)));
            break;
        case 2:
            layers.push_back({[](V p) {
                                  // The inner sine bends the vertical stripes. Stripes lie where w
                                  // is above 0.3; the negative factor makes those places negative,
                                  // and since sin(8x) has a slope of up to 8, 0.12 brings it down
                                  // to about 1 for a clean edge.
                                  float w = std::sin(p.x * 8.0f + std::sin(p.y * 4.0f) * 1.6f);
                                  return intersect((w - 0.3f) * -0.12f, square(p));
                              },
                              rgb(0x141414)});
            break;
        case 3:
            layers.push_back({[](V p) { return ellipse(p, {0, -0.1f}, {0.85f, 0.45f}); }, rgb(0x8c1010)});
            layers.push_back(
                {[](V p) {
                     // Seven pairs of teeth, 0.24 apart from x = -0.72 to 0.72, the upper ones
                     // pointing down and the lower ones up. The final intersect uses the same
                     // ellipse as the mouth layer beneath, so the two must be changed together.
                     float d = 1e9f;
                     for (int i = 0; i < 7; ++i) {
                         float x = -0.72f + 0.24f * static_cast<float>(i);
                         d = std::min(d, polygon(p, {{x - 0.11f, 0.3f}, {x + 0.11f, 0.3f}, {x, 0.02f}}));
                         d = std::min(d, polygon(p, {{x - 0.11f, -0.5f}, {x, -0.22f}, {x + 0.11f, -0.5f}}));
                     }
                     return intersect(d, ellipse(p, {0, -0.1f}, {0.85f, 0.45f}));
                 },
                 Color::white()});
            layers.push_back({[](V p) { return circle(p, {-0.55f, 0.55f}, 0.12f); }, rgb(0x111111)});
            break;
        case 4: {  // splinter shards
            const std::vector<std::vector<V>> shards = {{{-0.98f, 0.2f}, {-0.2f, 0.9f}, {-0.5f, 0.1f}},
                                                        {{0.1f, 0.98f}, {0.9f, 0.3f}, {0.3f, 0.4f}},
                                                        {{-0.9f, -0.8f}, {-0.1f, -0.2f}, {-0.3f, -0.9f}},
                                                        {{0.2f, -0.1f}, {0.98f, -0.6f}, {0.5f, -0.98f}},
                                                        {{-0.4f, 0.5f}, {0.2f, 0.2f}, {-0.1f, -0.1f}}};
            layers.push_back({[shards](V p) {
                                  float d = 1e9f;
                                  for (const auto& s : shards)
                                      d = std::min(d, polygon(p, s));
                                  return intersect(d, square(p));
                              },
                              rgb(0xa9b7c4)});
            layers.push_back({[](V p) {
                                  return intersect(polygon(p, {{0.4f, 0.9f}, {0.7f, 0.1f}, {0.1f, 0.5f}}), square(p));
                              },
                              rgb(0x6d7f91)});
            break;
        }
        case 5:
            layers.push_back({[](V p) {
                                  // Adding 4, a whole multiple of the 0.5 period, keeps fmod's
                                  // argument positive without shifting the pattern. The sign of cx
                                  // * cy changes both at zero and at the wrap, so squares are 0.25
                                  // wide. For p {0.3, 0.3} both are 0.05 and the square is dark;
                                  // for {0.3, 0.1} cy is -0.15 and it stays light.
                                  float cx = std::fmod(p.x + 4.0f, 0.5f) - 0.25f,
                                        cy = std::fmod(p.y + 4.0f, 0.5f) - 0.25f;
                                  float d = (cx * cy > 0 ? -1.0f : 1.0f) * std::min(std::fabs(cx), std::fabs(cy));
                                  return intersect(d, square(p));
                              },
                              rgb(0x111111)});
            break;
        case 6:  // flames licking up from the bottom
            layers.push_back({[](V p) {
                                  float h =
                                      -0.1f + 0.45f * std::fabs(std::sin(p.x * 5.0f)) + 0.2f * std::sin(p.x * 11.0f);
                                  // The vertical gap to a steep flame edge is larger than the true
                                  // distance, so it is halved to soften the edge. The yellow layer
                                  // after this one is drawn over the orange.
                                  return intersect((p.y - h) * 0.5f, square(p));
                              },
                              rgb(0xff6a00)});
            layers.push_back({[](V p) {
                                  float h = -0.45f + 0.3f * std::fabs(std::sin(p.x * 5.0f + 0.6f));
                                  return intersect((p.y - h) * 0.5f, square(p));
                              },
                              rgb(0xffd23f)});
            break;
        case 7:  // a grey skull on the night colour, and a few stars
            // Multiplying p by 1.35 shrinks the skull by that factor; dividing the result turns
            // the distance back into sprite units, so the edge stays one texel wide.
            layers.push_back({[](V p) { return skull(p * 1.35f) / 1.35f; }, rgb(0x5d6472)});
            layers.push_back({[](V p) {
                                  return std::min({circle(p, {-0.7f, 0.7f}, 0.04f), circle(p, {0.6f, 0.8f}, 0.03f),
                                                   circle(p, {0.75f, -0.6f}, 0.035f)});
                              },
                              rgb(0xd0d6e0)});
            break;
        case 8: {  // digital camouflage: a pixel grid coloured by a hash
            auto cell = [](V p, int salt) {
                // Splits the sprite into 16 by 16 cells numbered 0 to 15, each 8 texels wide at
                // 128. With indices this small the signed products below fit in an int; a much
                // finer grid would overflow them.
                int gx = static_cast<int>(std::floor((p.x + 1) * 8)), gy = static_cast<int>(std::floor((p.y + 1) * 8));
                uint32_t h = static_cast<uint32_t>(gx * 73856093) ^ static_cast<uint32_t>(gy * 19349663) ^
                             static_cast<uint32_t>(salt * 83492791);
                h = h * 2654435761u;
                // The top four bits give 0 to 15, and six of those values are divisible by 3, so
                // about three cells in eight are filled on average. The salt gives each layer its
                // own selection.
                return (h >> 28) % 3 == 0;
            };
            // The cell test yields just -1 or 1, far beyond half a texel, so cells get hard edges
            // without smoothing. Where both layers fill a cell, the later, lighter one wins.
            layers.push_back({[cell](V p) { return intersect(cell(p, 1) ? -1.0f : 1.0f, square(p)); }, rgb(0x55595e)});
            layers.push_back({[cell](V p) { return intersect(cell(p, 2) ? -1.0f : 1.0f, square(p)); }, rgb(0xc3c6c9)});
            break;
        }
        case 9:
            layers.push_back({[](V p) {
                                  return polygon(p, {{0.15f, 0.9f},
                                                     {-0.5f, -0.1f},
                                                     {-0.05f, -0.1f},
                                                     {-0.2f, -0.9f},
                                                     {0.5f, 0.15f},
                                                     {0.05f, 0.15f}});
                              },
                              rgb(0xffd23f)});
            break;
        case 10:
            layers.push_back({[](V p) {
                                  float d = 1e9f;
                                  for (float y : {-0.5f, 0.0f, 0.5f}) {
                                      d = std::min(d, segment(p, {-0.7f, y - 0.25f}, {0, y + 0.15f}, 0.1f));
                                      d = std::min(d, segment(p, {0, y + 0.15f}, {0.7f, y - 0.25f}, 0.1f));
                                  }
                                  return d;
                              },
                              rgb(0xf4c542)});
            break;
        default:
            layers.push_back({[](V p) {
                                  // The same wrapping as in the checkerboard, with a period of
                                  // 0.4, which also divides 4 evenly. Dots of radius 0.09 are
                                  // centred where both remainders are zero, at x and y of ±0.2,
                                  // ±0.6 and so on.
                                  float cx = std::fmod(p.x + 4.0f, 0.4f) - 0.2f,
                                        cy = std::fmod(p.y + 4.0f, 0.4f) - 0.2f;
                                  return intersect(V{cx, cy}.magnitude() - 0.09f, square(p));
                              },
                              rgb(0x9ad1ff)});
            break;
    }
    return layers;
}

// The gunner's helmets, in the order of the catalogue: Standard Issue, Aviator Green, Desert Tan, Skull Visor,
// Navy Blue, Red Baron, Chrome Dome, Ghost Grey, Gold Ace, then three spares.
std::vector<Layer> helmet(int index) {
    enum class Mark { Stripe, Star, Band, Skull, Shine, None };
    struct Look {
        int shell, visor, trim;
        Mark mark;
    };
    static const Look looks[SpriteLibrary::helmetCount] = {
        {0x4b5320, 0x222222, 0x6b7530, Mark::Stripe}, {0x2e6b3a, 0x102a1c, 0xe6e6d0, Mark::Band},
        {0xc8b27a, 0x202020, 0x7a6a40, Mark::Stripe}, {0x1e1e1e, 0x8b0000, 0xe8e8e8, Mark::Skull},
        {0x1d3557, 0x0b1525, 0xffffff, Mark::Stripe}, {0xb01818, 0x111111, 0xffffff, Mark::Band},
        {0xc9ced6, 0x2a3f5f, 0xffffff, Mark::Shine},  {0x8d939b, 0x25282c, 0xb9bec4, Mark::None},
        {0xe0b12a, 0x333333, 0x8b0000, Mark::Star},   {0x5c3a9e, 0x1b1030, 0x00e5ff, Mark::Star},
        {0xf5f5f5, 0x0a84ff, 0x0a84ff, Mark::Band},   {0x3d3d3d, 0xe63946, 0xf1faee, Mark::Stripe}};
    const Look& look = looks[index];
    // A circle cut off flat at y = -0.55. Subtracting 0.06 for the outline moves both limits,
    // giving a circle of 0.88 cut at -0.61, so a dark rim shows along the bottom too.
    auto dome = [](V p) { return intersect(circle(p, {0, -0.1f}, 0.82f), -0.55f - p.y); };
    std::vector<Layer> layers{{[dome](V p) { return dome(p) - 0.06f; }, rgb(0x111111)}, {dome, rgb(look.shell)}};
    const Color trim = rgb(look.trim);
    switch (look.mark) {
        case Mark::Stripe:
            // Intersecting with the dome trims the mark to the shell, so it does not run over the
            // outline.
            layers.push_back({[dome](V p) { return intersect(dome(p), std::fabs(p.x) - 0.12f); }, trim});
            break;
        case Mark::Star:
            layers.push_back({[](V p) { return star(p - V{0, 0.3f}, 0.28f, 0.45f); }, trim});
            break;
        case Mark::Band:
            layers.push_back({[dome](V p) { return intersect(dome(p), std::fabs(p.y - 0.12f) - 0.07f); }, trim});
            break;
        case Mark::Skull:
            // Moves the skull up by 0.3 and shrinks it 3.2 times, so that its cranium radius of
            // 0.68 becomes about 0.21. As in the decal, the division restores the scale of the
            // distance.
            layers.push_back({[](V p) { return skull((p - V{0, 0.3f}) * 3.2f) / 3.2f; }, trim});
            break;
        case Mark::Shine:
            layers.push_back({[](V p) {
                                  return intersect(std::fabs(circle(p, {0, -0.1f}, 0.62f)) - 0.05f, -p.x - 0.1f);
                              },
                              Color{1, 1, 1, 0.8f}});
            break;
        case Mark::None:
            break;
    }
    // Visor and ear guard.
    layers.push_back({[](V p) { return roundBox(p, {0.1f, -0.2f}, {0.62f, 0.2f}, 0.15f); }, rgb(look.visor)});
    // A glint at 35 percent white. It must follow the visor, since it lightens whatever has been
    // blended below it.
    layers.push_back({[](V p) { return roundBox(p, {0.28f, -0.24f}, {0.18f, 0.07f}, 0.05f); }, Color{1, 1, 1, 0.35f}});
    layers.push_back({[](V p) { return circle(p, {-0.55f, -0.45f}, 0.18f); }, rgb(look.visor)});
    return layers;
}

}  // namespace

// Fills the atlas in a fixed sequence. The names given here are the keys for SpriteAtlas::find, so
// renaming one means changing its users as well.
void SpriteLibrary::paintAll(SpriteAtlas& atlas) {
    Painter p(atlas);
    const Color white = Color::white();
    // SpriteAtlas::white looks up this name and dereferences the result, so the sprite must exist;
    // painting it first gives it the best chance of room. A distance of -1 is four texels inside
    // at this size, which makes all 64 texels opaque.
    p.paint("rect", 8, 8, {{[](V) { return -1.0f; }, white}});
    // Corners of 24 texels, drawn sliced so that buttons of any size keep round corners.
    p.paint("rounded_rect", 64, 64, {{[](V q) { return roundBox(q, {0, 0}, {1, 1}, 0.75f); }, white}}, 24);
    p.paint("circle", 128, 128, {{[](V q) { return circle(q, {0, 0}, 0.97f); }, white}});
    // The ring spans radii 0.71 to 0.97, so its outer edge matches that of "circle" and the two
    // line up when stacked.
    p.paint("ring", 128, 128, {{[](V q) { return std::fabs(circle(q, {0, 0}, 0.84f)) - 0.13f; }, white}});
    // A star reaches further up than down, so it is shifted by 0.08 to look centred: the top is at
    // 0.87 and the lower points are at about -0.85.
    p.paint("star", 128, 128, {{[](V q) { return star(q - V{0, -0.08f}, 0.95f, 0.45f); }, white}});
    p.paint("chevron", 128, 128,
            {{[](V q) {
                  return unite(segment(q, {-0.35f, 0.62f}, {0.3f, 0}, 0.17f),
                               segment(q, {0.3f, 0}, {-0.35f, -0.62f}, 0.17f));
              },
              white}});
    p.paint("arrow", 128, 128,
            {{[](V q) {
                  return unite(box(q, {0, -0.35f}, {0.17f, 0.55f}),
                               polygon(q, {{-0.62f, 0.05f}, {0, 0.92f}, {0.62f, 0.05f}}));
              },
              white}});
    p.paint("triangle", 128, 128,
            {{[](V q) {
                  return polygon(q, {{-0.9f, -0.75f}, {0, 0.85f}, {0.9f, -0.75f}});
              },
              white}});
    p.paint("skull", 128, 128, {{skull, white}});
    // The pointing hand keeps a dark outline so it reads over light screens too.
    p.paint("hand", 128, 128, {{[](V q) { return hand(q) - 0.07f; }, rgb(0x1a1a1a)}, {hand, white}});
    p.paint("lock", 128, 128, {{lock, white}});
    p.paint("coin", 128, 128,
            {{[](V q) {
                  return circle(q, {0, 0}, 0.97f);
              },
              rgb(0xc9891a)},
             {[](V q) {
                  return circle(q, {0, 0}, 0.8f);
              },
              rgb(0xffc933)},
             {[](V q) {
                  return std::fabs(circle(q, {0, 0}, 0.7f)) - 0.04f;
              },
              rgb(0xd99a1e)},
             {[](V q) {
                  return star(q - V{0, -0.04f}, 0.45f, 0.45f);
              },
              rgb(0xd99a1e)},
             {[](V q) {
                  // A half-transparent highlight on the rim, kept where x + y is positive, which
                  // is the upper right half.
                  return intersect(std::fabs(circle(q, {0, 0}, 0.88f)) - 0.035f, -q.x - q.y);
              },
              Color{1, 1, 1, 0.5f}}});
    p.paint("heart", 128, 128,
            {{[](V q) {
                  // Two circles make the lobes and a triangle the point; its flat top at y = 0.12
                  // lies within the circles and so does not show.
                  float d = unite(circle(q, {-0.36f, 0.28f}, 0.42f), circle(q, {0.36f, 0.28f}, 0.42f));
                  return unite(d, polygon(q, {{-0.76f, 0.12f}, {0.76f, 0.12f}, {0, -0.85f}}));
              },
              white}});
    // Soft shapes: alpha falls off towards the edge.
    p.paint("glow", 128, 128, {{nullptr, white, [](V q) {
                                    float t = std::clamp(1 - q.magnitude(), 0.0f, 1.0f);
                                    return t * t;
                                }}});
    p.paint("particle", 64, 64, {{nullptr, white, [](V q) {
                                      // Full alpha within radius 0.3, then a smooth fall to zero
                                      // at 1. At radius 0.65, t is 0.5 and the alpha is 0.5.
                                      float t = std::clamp((1 - q.magnitude()) / 0.7f, 0.0f, 1.0f);
                                      return t * t * (3 - 2 * t);
                                  }}});
    p.paint("crosshair", 128, 128,
            {{[](V q) {
                  float d = std::fabs(circle(q, {0, 0}, 0.6f)) - 0.05f;
                  d = unite(d, segment(q, {0.35f, 0}, {0.95f, 0}, 0.045f));
                  d = unite(d, segment(q, {-0.35f, 0}, {-0.95f, 0}, 0.045f));
                  d = unite(d, segment(q, {0, 0.35f}, {0, 0.95f}, 0.045f));
                  d = unite(d, segment(q, {0, -0.35f}, {0, -0.95f}, 0.045f));
                  return unite(d, circle(q, {0, 0}, 0.07f));
              },
              white}});
    // Four short strokes on the diagonals, clear of the crosshair's centre: a shot landed.
    p.paint("hitmarker", 128, 128,
            {{[](V q) {
                  float d = segment(q, {0.3f, 0.3f}, {0.8f, 0.8f}, 0.1f);
                  d = unite(d, segment(q, {-0.3f, 0.3f}, {-0.8f, 0.8f}, 0.1f));
                  d = unite(d, segment(q, {0.3f, -0.3f}, {0.8f, -0.8f}, 0.1f));
                  return unite(d, segment(q, {-0.3f, -0.3f}, {-0.8f, -0.8f}, 0.1f));
              },
              white}});
    p.paint("check", 128, 128,
            {{[](V q) {
                  return unite(segment(q, {-0.62f, 0.02f}, {-0.18f, -0.45f}, 0.14f),
                               segment(q, {-0.18f, -0.45f}, {0.65f, 0.52f}, 0.14f));
              },
              white}});
    p.paint("close", 128, 128,
            {{[](V q) {
                  return unite(segment(q, {-0.6f, -0.6f}, {0.6f, 0.6f}, 0.14f),
                               segment(q, {-0.6f, 0.6f}, {0.6f, -0.6f}, 0.14f));
              },
              white}});
    p.paint("plus", 128, 128,
            {{[](V q) {
                  return unite(segment(q, {-0.65f, 0}, {0.65f, 0}, 0.15f), segment(q, {0, -0.65f}, {0, 0.65f}, 0.15f));
              },
              white}});
    p.paint("play", 128, 128,
            {{[](V q) {
                  // Subtracting from the exact distance of a polygon grows it by 0.08 and rounds
                  // its corners.
                  return polygon(q, {{-0.4f, -0.62f}, {0.62f, 0}, {-0.4f, 0.62f}}) - 0.08f;
              },
              white}});
    p.paint("gear", 128, 128, {{gear, white}});
    p.paint("speaker", 128, 128, {{speaker, white}});
    p.paint("speaker_off", 128, 128, {{speakerOff, white}});
    p.paint("vibration", 128, 128, {{vibration, white}});
    p.paint(
        "bolt", 128, 128,
        {{[](V q) {
              return polygon(
                  q, {{0.15f, 0.95f}, {-0.5f, -0.1f}, {-0.05f, -0.1f}, {-0.2f, -0.95f}, {0.5f, 0.15f}, {0.05f, 0.15f}});
          },
          white}});

    // The 2:1 size is required by these shapes: x then reaches ±2, whereas a square sprite would
    // stop at ±1 and cut off the muzzles and tails.
    p.paint("weapon_gatling", 256, 128, {{weaponGatling, white}});
    p.paint("weapon_twin_gatling", 256, 128, {{weaponTwinGatling, white}});
    p.paint("weapon_cannon", 256, 128, {{[](V q) { return weaponCannon(q, 1, 0.16f); }, white}});
    p.paint("weapon_cannon22", 256, 128, {{[](V q) { return weaponCannon(q, 2, 0.1f); }, white}});
    p.paint("weapon_cannon4", 256, 128, {{[](V q) { return weaponCannon(q, 4, 0.07f); }, white}});
    p.paint("weapon_laser", 256, 128, {{weaponLaser, white}});
    p.paint("weapon_side_rockets", 256, 128, {{weaponSideRockets, white}});
    p.paint("copter_0", 256, 128, {{copterGunship, white}});
    p.paint("copter_1", 256, 128, {{copterTransport, white}});

    // The number in the name is the index passed to decal, so reordering its cases changes which
    // picture a given name shows. The helmets below follow the same scheme.
    for (int i = 0; i < decalCount; ++i)
        p.paint("decal_" + std::to_string(i), 128, 128, decal(i));
    for (int i = 0; i < helmetCount; ++i)
        p.paint("helmet_" + std::to_string(i), 128, 128, helmet(i));
}

}  // namespace rl
