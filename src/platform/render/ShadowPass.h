#pragma once
#include "platform/math/Vector3.h"
#include "platform/render/Mat4.h"

namespace rl {

class Camera;

// The directional light's shadow map: a depth texture drawn from the light over the part of the camera's view
// nearer than `distance` (a sphere around that slice of the frustum, so the map keeps its size as the camera
// turns, moved in whole texels so edges do not crawl). Receivers sample it with one filtered comparison, which
// blends four texels and softens the edges.
class ShadowPass {
public:
    ShadowPass() = default;
    ~ShadowPass();
    ShadowPass(const ShadowPass&) = delete;
    ShadowPass& operator=(const ShadowPass&) = delete;

    static constexpr int kSize = 1024;  // texels a side
    // How far beyond the view's sphere, towards the light, casters still throw shadows into it (a copter above).
    static constexpr float casterReach = 120;
    float distance = 60;  // metres of the view that get shadows

    bool init();
    // Fits the light's box to the camera's view and binds the map for drawing casters (viewport, depth cleared,
    // colour writes off, polygon offset on).
    void begin(const Camera& camera, const Vector3& lightDirection);
    // Back to the window's framebuffer with colour writes on.
    void end();

    const Mat4& lightView() const { return lightView_; }
    const Mat4& lightProjection() const { return lightProjection_; }
    // Camera view space to shadow-map coordinates (x, y in 0..1, z the depth to compare).
    Mat4 shadowMatrix(const Mat4& cameraView) const;
    unsigned int texture() const { return texture_; }
    // Casters farther than this from the box's axis cannot reach the map.
    bool mayCast(const Vector3& worldCenter, float radius) const;

private:
    unsigned int framebuffer_ = 0, texture_ = 0;
    Mat4 lightView_, lightProjection_;
    float radius_ = 1;
};

}  // namespace rl
