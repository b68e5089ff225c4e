#include "platform/render/SkyPass.h"

#include <epoxy/gl.h>

#include <cmath>

#include "platform/camera/Camera.h"
#include "platform/scene/GameObject.h"

namespace rl {

namespace {

const char* kVertexShader = R"(#version 330 core
uniform vec3 uRight;    // camera right × tan(half fov x), world space
uniform vec3 uUp;       // camera up × tan(half fov y)
uniform vec3 uForward;
out vec3 vRay;
void main() {
    // One triangle covering the screen: corners (-1,-1), (3,-1), (-1,3).
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vRay = uForward + p.x * uRight + p.y * uUp;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* kFragmentShader = R"(#version 330 core
in vec3 vRay;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uSun;  // towards the sun
uniform vec3 uSunColor;
out vec4 fragColor;
void main() {
    vec3 d = normalize(vRay);
    float up = d.y;
    vec3 c = up >= 0.0 ? mix(uHorizon, uZenith, pow(up, 0.55)) : mix(uHorizon, uHorizon * 0.82, min(-up * 4.0, 1.0));
    float s = max(dot(d, uSun), 0.0);
    c += uSunColor * (pow(s, 900.0) * 2.5 + pow(s, 12.0) * 0.18);
    fragColor = vec4(c, 1.0);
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
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
}

}  // namespace rl
