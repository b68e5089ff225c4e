#include "platform/render/ShadowPass.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>

#include "platform/camera/Camera.h"
#include "platform/math/Quaternion.h"
#include "platform/scene/GameObject.h"

namespace rl {

namespace {

constexpr float kCasterReach = ShadowPass::casterReach;

// The inverse of a rotation-and-move matrix.
Mat4 rigidInverse(const Mat4& m) {
    Mat4 r;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r.at(i, j) = m.at(j, i);
    for (int i = 0; i < 3; ++i)
        r.at(i, 3) = -(r.at(i, 0) * m.at(0, 3) + r.at(i, 1) * m.at(1, 3) + r.at(i, 2) * m.at(2, 3));
    return r;
}

}  // namespace

ShadowPass::~ShadowPass() {
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    if (texture_) glDeleteTextures(1, &texture_);
}

bool ShadowPass::init() {
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kSize, kSize, 0, GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
    // Filtered comparisons: each lookup blends four texels' lit-or-not, the first step of the soft edge.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
    const float lit[4] = {1, 1, 1, 1};  // outside the map everything is lit
    glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, lit);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture_, 0);
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return complete;
}

void ShadowPass::begin(const Camera& camera, const Vector3& lightDirection) {
    // The sphere around the view's slice from the near plane to `distance`.
    const Transform& t = camera.transform();
    const float nearD = camera.nearClipPlane;
    const float farD = std::max(nearD + 1, std::min(distance, camera.farClipPlane));
    const float tanY = std::tan(camera.fieldOfView * 0.5f * 3.14159265f / 180.0f);
    const float tanX = tanY * camera.aspect();
    const float k2 = tanX * tanX + tanY * tanY;
    // Centre on the view axis at depth c where the near and far corners are equally far (clamped to the far end).
    float c = 0.5f * (nearD + farD) * (1 + k2);
    c = std::min(c, farD);
    const float farCorner = std::sqrt((farD - c) * (farD - c) + k2 * farD * farD);
    const float nearCorner = std::sqrt((c - nearD) * (c - nearD) + k2 * nearD * nearD);
    radius_ = std::max(farCorner, nearCorner);
    const Vector3 center = t.position() + t.forward() * c;

    const Vector3 d = lightDirection.magnitude() > 1e-6f ? lightDirection.normalized() : Vector3{0, -1, 0};
    const Vector3 up = std::fabs(d.y) > 0.99f ? Vector3{0, 0, 1} : Vector3{0, 1, 0};
    const Quaternion rotation = Quaternion::lookRotation(d, up);
    Mat4 view = Mat4::view({}, rotation);
    // Whole texels: move the centre in light space to the texel grid, so the map slides in steps as the view moves.
    Vector3 lc = view.transformPoint(center);
    const float texel = 2 * radius_ / kSize;
    lc.x = std::floor(lc.x / texel) * texel;
    lc.y = std::floor(lc.y / texel) * texel;
    view.at(0, 3) = -lc.x;
    view.at(1, 3) = -lc.y;
    view.at(2, 3) = -lc.z;
    lightView_ = view;

    // Orthographic box: x, y within the radius, z from the casters' reach before the centre to the radius behind.
    const float zNear = -radius_ - kCasterReach, zFar = radius_;
    // x is mirrored in the map: that turns every triangle's winding, so the faces turned away from the light
    // fill the map and the lit faces never shade themselves (those away from the light get no sun anyway).
    Mat4 p;
    p.at(0, 0) = -1 / radius_;
    p.at(1, 1) = 1 / radius_;
    p.at(2, 2) = 2 / (zFar - zNear);
    p.at(2, 3) = -(zFar + zNear) / (zFar - zNear);
    lightProjection_ = p;

    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glViewport(0, 0, kSize, kSize);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(2.0f, 4.0f);
}

void ShadowPass::end() {
    glDisable(GL_POLYGON_OFFSET_FILL);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

Mat4 ShadowPass::shadowMatrix(const Mat4& cameraView) const {
    Mat4 bias;  // clip −1..1 to texture 0..1
    for (int i = 0; i < 3; ++i) {
        bias.at(i, i) = 0.5f;
        bias.at(i, 3) = 0.5f;
    }
    return bias * lightProjection_ * lightView_ * rigidInverse(cameraView);
}

bool ShadowPass::mayCast(const Vector3& worldCenter, float radius) const {
    const Vector3 p = lightView_.transformPoint(worldCenter);
    return std::fabs(p.x) <= radius_ + radius && std::fabs(p.y) <= radius_ + radius &&
           p.z >= -radius_ - kCasterReach - radius && p.z <= radius_ + radius;
}

}  // namespace rl
