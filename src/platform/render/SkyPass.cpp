#include "platform/render/SkyPass.h"

#include <epoxy/gl.h>

#include <cmath>

#include "platform/camera/Camera.h"
#include "platform/scene/GameObject.h"

namespace rl {

namespace {

// The colour is worked out per vertex of a grid over the screen and blended across it: software GL pays per
// fragment, and a sky needs no more detail than that.
constexpr int kColumns = 8, kRows = 24;

const char* kVertexShader = R"(#version 330 core
uniform vec3 uRight;    // camera right × tan(half fov x), world space
uniform vec3 uUp;       // camera up × tan(half fov y)
uniform vec3 uForward;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uSun;  // towards the sun
uniform vec3 uSunColor;
uniform ivec2 uGrid;
out vec3 vColor;
void main() {
    // Triangle strips, one per row: vertex 2k and 2k + 1 are column k on the row's lower and upper edge.
    int row = gl_InstanceID;
    int column = gl_VertexID / 2;
    int upper = gl_VertexID % 2;
    vec2 p = vec2(float(column) / float(uGrid.x), float(row + upper) / float(uGrid.y)) * 2.0 - 1.0;
    vec3 d = normalize(uForward + p.x * uRight + p.y * uUp);
    float up = d.y;
    vec3 c = up >= 0.0 ? mix(uHorizon, uZenith, pow(up, 0.55)) : mix(uHorizon, uHorizon * 0.82, min(-up * 4.0, 1.0));
    float s = max(dot(d, uSun), 0.0);
    c += uSunColor * (pow(s, 400.0) * 1.6 + pow(s, 12.0) * 0.18);
    vColor = c;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* kFragmentShader = R"(#version 330 core
in vec3 vColor;
out vec4 fragColor;
void main() {
    fragColor = vec4(vColor, 1.0);
}
)";

}  // namespace

SkyPass::~SkyPass() {
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

bool SkyPass::init(std::string& error) {
    if (!program_.build(kVertexShader, kFragmentShader, error)) return false;
    right_ = program_.uniform("uRight");
    up_ = program_.uniform("uUp");
    forward_ = program_.uniform("uForward");
    zenith_ = program_.uniform("uZenith");
    horizon_ = program_.uniform("uHorizon");
    sun_ = program_.uniform("uSun");
    sunColor_ = program_.uniform("uSunColor");
    grid_ = program_.uniform("uGrid");
    glGenVertexArrays(1, &vao_);
    return true;
}

void SkyPass::draw(const Camera& camera, const Color& zenith, const Color& horizon, const Vector3& towardsSun,
                   const Color& sunColor) {
    const Transform& t = camera.transform();
    const float tanY = std::tan(camera.fieldOfView * 0.5f * 3.14159265f / 180.0f);
    const float tanX = tanY * camera.aspect();
    const Vector3 r = t.right() * tanX, u = t.up() * tanY, f = t.forward();
    program_.use();
    glUniform3f(right_, r.x, r.y, r.z);
    glUniform3f(up_, u.x, u.y, u.z);
    glUniform3f(forward_, f.x, f.y, f.z);
    glUniform3f(zenith_, zenith.r, zenith.g, zenith.b);
    glUniform3f(horizon_, horizon.r, horizon.g, horizon.b);
    glUniform3f(sun_, towardsSun.x, towardsSun.y, towardsSun.z);
    glUniform3f(sunColor_, sunColor.r, sunColor.g, sunColor.b);
    glUniform2i(grid_, kColumns, kRows);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(vao_);
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, (kColumns + 1) * 2, kRows);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
}

}  // namespace rl
