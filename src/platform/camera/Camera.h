#pragma once
#include <array>
#include <vector>

#include "platform/camera/Frustum.h"
#include "platform/content/TypeBuilder.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/physics/Ray.h"
#include "platform/scene/Component.h"

namespace rl {

RL_ENUM(CameraClearFlags, Skybox, SolidColor, Depth, Nothing)

// A perspective view from its object's pose (+Z forward) onto the logical screen. Screen points are pixels with
// the origin bottom-left; viewport points are 0..1 across the screen; the z of either is the distance along the
// camera's forward axis.
class Camera : public Component {
    RL_COMPONENT(Camera, Component)
public:
    float fieldOfView = 60;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    float depth = 0;  // cameras draw in increasing depth
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 0};
    int cullingMask = -1;  // layers drawn (and tested for visibility)

    void onEnable() override;
    void onDisable() override;

    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;

    // From the near plane through the pixel (z ignored).
    Ray screenPointToRay(const Vector3& pixel) const;
    Ray viewportPointToRay(const Vector3& viewport) const;
    // x, y in pixels; z the distance in front of the camera (negative behind it).
    Vector3 worldToScreenPoint(const Vector3& world) const;
    Vector3 screenToWorldPoint(const Vector3& pixel) const;
    Vector3 worldToViewportPoint(const Vector3& world) const;
    Vector3 viewportToWorldPoint(const Vector3& viewport) const;
    Vector3 screenToViewportPoint(const Vector3& pixel) const;
    Vector3 viewportToScreenPoint(const Vector3& viewport) const;

    Frustum frustum() const;
    // Column-major 4x4 matrices for the renderer. The view maps world to camera space, which keeps the world's
    // handedness (+Z forward); the projection maps that to clip space with depth -1 (near) .. 1 (far).
    std::array<float, 16> worldToCameraMatrix() const;
    std::array<float, 16> projectionMatrix() const;

    // The first enabled camera on an active object tagged "MainCamera", in the order they were enabled.
    static Camera* main();
    // Enabled cameras on active objects, by depth (ties in the order they were enabled).
    static const std::vector<Camera*>& allCameras();
};

}  // namespace rl
