#include "platform/render/UiBatcher.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "platform/render/Mat4.h"

namespace rl {

namespace {

const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aMode;
uniform mat4 uProjection;
out vec2 vUv;
out vec4 vColor;
out float vMode;
out float vDepth;
void main() {
    vUv = aUv;
    vColor = aColor;
    vMode = aMode;
    vDepth = aPosition.z;
    gl_Position = uProjection * vec4(aPosition, 1.0);
}
)";

const char* kFragmentShader = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
in float vMode;
in float vDepth;
uniform sampler2D uAtlas;
uniform vec4 uFog;  // as the 3D shader's: start, end, density, mode (0 none: the screen's UI)
uniform vec3 uFogColor;
out vec4 fragColor;
void main() {
    vec4 t = texture(uAtlas, vUv);
    vec4 c;
    if (vMode < 0.5) {
        c = vColor * t;
    } else {
        // Distance field: 0.5 is the outline; the smoothing width follows the on-screen size.
        float w = clamp(fwidth(t.a) * 0.75, 0.004, 0.25);
        c = vec4(vColor.rgb, vColor.a * smoothstep(0.5 - w, 0.5 + w, t.a));
    }
    float f = 1.0;
    if (uFog.w > 2.5) {
        float e = uFog.z * vDepth;
        f = exp(-e * e);
    } else if (uFog.w > 1.5) {
        f = exp(-uFog.z * vDepth);
    } else if (uFog.w > 0.5) {
        f = (uFog.y - vDepth) / max(uFog.y - uFog.x, 1e-4);
    }
    fragColor = vec4(mix(uFogColor, c.rgb, clamp(f, 0.0, 1.0)), c.a);
}
)";

constexpr float kPi = 3.14159265358979f;

}  // namespace

UiBatcher::~UiBatcher() {
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

bool UiBatcher::init(std::string& error) {
    if (!program_.build(kVertexShader, kFragmentShader, error)) return false;
    projectionUniform_ = program_.uniform("uProjection");
    atlasUniform_ = program_.uniform("uAtlas");
    fogUniform_ = program_.uniform("uFog");
    fogColorUniform_ = program_.uniform("uFogColor");
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(Vertex, r)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, mode)));
    glBindVertexArray(0);
    vertices_.reserve(24 * 1024);
    return true;
}

void UiBatcher::begin(float logicalWidth, float logicalHeight) {
    width_ = logicalWidth;
    height_ = logicalHeight;
    world_ = false;
    planeDepth_ = 0;
    vertices_.clear();
}

void UiBatcher::beginWorld(const Mat4& projection, const SceneLighting& lighting) {
    world_ = true;
    worldProjection_ = projection;
    lighting_ = lighting;
    planeDepth_ = 0;
    vertices_.clear();
}

void UiBatcher::toBytes(Color c, uint8_t* out) {
    const float ch[4] = {c.r, c.g, c.b, c.a};
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<uint8_t>(std::lround(std::clamp(ch[i], 0.0f, 1.0f) * 255));
}

void UiBatcher::vertex(const Affine2& m, float x, float y, float u, float v, const uint8_t* rgba, float mode) {
    Vector2 p = m.apply({x, y});
    vertices_.push_back({p.x, p.y, planeDepth_, u, v, rgba[0], rgba[1], rgba[2], rgba[3], mode});
}

void UiBatcher::quad(const Affine2& m, float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
                     const uint8_t* rgba, float mode) {
    vertex(m, x0, y0, u0, v0, rgba, mode);
    vertex(m, x1, y0, u1, v0, rgba, mode);
    vertex(m, x1, y1, u1, v1, rgba, mode);
    vertex(m, x0, y0, u0, v0, rgba, mode);
    vertex(m, x1, y1, u1, v1, rgba, mode);
    vertex(m, x0, y1, u0, v1, rgba, mode);
}

void UiBatcher::sprite(const Affine2& toScreen, const Rect& local, const SpriteAtlas::Sprite& s, Color color) {
    uint8_t rgba[4];
    toBytes(color, rgba);
    if (rgba[3] == 0) return;
    quad(toScreen, local.xMin(), local.yMin(), local.xMax(), local.yMax(), s.u0, s.v0, s.u1, s.v1, rgba, 0);
}

void UiBatcher::sliced(const Affine2& toScreen, const Rect& local, const SpriteAtlas::Sprite& s, Color color) {
    if (s.border <= 0) {
        sprite(toScreen, local, s, color);
        return;
    }
    uint8_t rgba[4];
    toBytes(color, rgba);
    if (rgba[3] == 0) return;
    // One texel of the sprite is one logical pixel; small rectangles shrink the corners evenly.
    float b = static_cast<float>(s.border);
    b = std::min({b, std::fabs(local.width) * 0.5f, std::fabs(local.height) * 0.5f});
    const float inv = 1.0f / static_cast<float>(atlas_ ? atlas_->size() : 1);
    const float ub = static_cast<float>(s.border) * inv;
    const float xs[4] = {local.xMin(), local.xMin() + b, local.xMax() - b, local.xMax()};
    const float ys[4] = {local.yMin(), local.yMin() + b, local.yMax() - b, local.yMax()};
    const float us[4] = {s.u0, s.u0 + ub, s.u1 - ub, s.u1};
    const float vs[4] = {s.v0, s.v0 + ub, s.v1 - ub, s.v1};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i)
            if (xs[i + 1] > xs[i] && ys[j + 1] > ys[j])
                quad(toScreen, xs[i], ys[j], xs[i + 1], ys[j + 1], us[i], vs[j], us[i + 1], vs[j + 1], rgba, 0);
}

void UiBatcher::filled(const Affine2& toScreen, const Rect& local, const SpriteAtlas::Sprite& s, Color color,
                       ImageFillMethod method, int origin, bool clockwise, float amount) {
    amount = std::clamp(amount, 0.0f, 1.0f);
    if (amount <= 0) return;
    if (amount >= 1) {
        sliced(toScreen, local, s, color);
        return;
    }
    uint8_t rgba[4];
    toBytes(color, rgba);
    if (rgba[3] == 0) return;
    float x0 = local.xMin(), y0 = local.yMin(), x1 = local.xMax(), y1 = local.yMax();
    float u0 = s.u0, v0 = s.v0, u1 = s.u1, v1 = s.v1;
    if (method == ImageFillMethod::Horizontal) {
        if (origin == 1) {
            x0 = x1 - (x1 - x0) * amount;
            u0 = u1 - (u1 - u0) * amount;
        } else {
            x1 = x0 + (x1 - x0) * amount;
            u1 = u0 + (u1 - u0) * amount;
        }
        quad(toScreen, x0, y0, x1, y1, u0, v0, u1, v1, rgba, 0);
        return;
    }
    if (method == ImageFillMethod::Vertical) {
        if (origin == 1) {
            y0 = y1 - (y1 - y0) * amount;
            v0 = v1 - (v1 - v0) * amount;
        } else {
            y1 = y0 + (y1 - y0) * amount;
            v1 = v0 + (v1 - v0) * amount;
        }
        quad(toScreen, x0, y0, x1, y1, u0, v0, u1, v1, rgba, 0);
        return;
    }
    // Radial: a fan from the centre, cut at the rectangle's edge; the corners are fan points of their own so
    // that no corner is cut off.
    const float cx = (x0 + x1) * 0.5f, cy = (y0 + y1) * 0.5f;
    const float hw = (x1 - x0) * 0.5f, hh = (y1 - y0) * 0.5f;
    if (hw == 0 || hh == 0) return;
    // Origins: 0 bottom, 1 right, 2 top, 3 left, as angles in the rectangle's normalised square.
    const float startAngles[4] = {-kPi / 2, 0, kPi / 2, kPi};
    const float start = startAngles[std::clamp(origin, 0, 3)];
    const float dir = clockwise ? -1.0f : 1.0f;
    const float sweep = amount * 2 * kPi;
    auto edgePoint = [&](float angle, float& px, float& py) {
        // On the square [−1, 1]², then scaled to the rectangle.
        float c = std::cos(angle), sn = std::sin(angle);
        float k = 1.0f / std::max(std::fabs(c), std::fabs(sn));
        px = c * k;
        py = sn * k;
    };
    auto emit = [&](float nx, float ny) {
        float u = u0 + (u1 - u0) * (nx * 0.5f + 0.5f);
        float v = v0 + (v1 - v0) * (ny * 0.5f + 0.5f);
        vertex(toScreen, cx + nx * hw, cy + ny * hh, u, v, rgba, 0);
    };
    float prevX = 0, prevY = 0;
    edgePoint(start, prevX, prevY);
    float travelled = 0;
    while (travelled < sweep) {
        // The next corner of the square along the sweep, or the end of the sweep.
        float a = start + dir * travelled;
        float step = sweep - travelled;
        for (int k = 0; k < 8; ++k) {
            float corner = kPi / 4 + static_cast<float>(k) * kPi / 2 - 2 * kPi;
            for (int turn = 0; turn < 3; ++turn, corner += 2 * kPi) {
                float delta = (corner - a) * dir;
                if (delta > 1e-5f && delta < step) step = delta;
            }
        }
        travelled += step;
        float nx = 0, ny = 0;
        edgePoint(start + dir * travelled, nx, ny);
        emit(0, 0);
        emit(prevX, prevY);
        emit(nx, ny);
        prevX = nx;
        prevY = ny;
    }
}

void UiBatcher::text(const Affine2& toScreen, const std::vector<TextLayout::PlacedGlyph>& glyphs, Color color) {
    uint8_t rgba[4];
    toBytes(color, rgba);
    if (rgba[3] == 0) return;
    for (const TextLayout::PlacedGlyph& g : glyphs)
        quad(toScreen, g.x0, g.y0, g.x1, g.y1, g.u0, g.v0, g.u1, g.v1, rgba, 1);
}

void UiBatcher::flush() {
    if (vertices_.empty()) return;
    if (world_) {
        // Hidden behind solid geometry, but see-through parts must not hide what is drawn after them.
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_FALSE);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    program_.use();
    const Mat4 projection = world_ ? worldProjection_ : Mat4::ortho(width_, height_);
    glUniformMatrix4fv(projectionUniform_, 1, GL_FALSE, projection.m);
    glUniform1i(atlasUniform_, 0);
    const SceneLighting::Fog fog = world_ ? lighting_.fog : SceneLighting::Fog::None;
    glUniform4f(fogUniform_, lighting_.fogStart, lighting_.fogEnd, lighting_.fogDensity,
                static_cast<float>(static_cast<int>(fog)));
    glUniform3f(fogColorUniform_, lighting_.fogColor.r, lighting_.fogColor.g, lighting_.fogColor.b);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const size_t bytes = vertices_.size() * sizeof(Vertex);
    if (bytes > bufferCapacity_) bufferCapacity_ = std::max(bytes, bufferCapacity_ * 3 / 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bufferCapacity_), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices_.data());
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
    ++drawCalls_;
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    if (world_) glDepthMask(GL_TRUE);
    vertices_.clear();
}

}  // namespace rl
