#include "platform/camera/Camera.h"

#include <algorithm>
#include <cmath>

#include "platform/camera/Screen.h"
#include "platform/math/Mathf.h"
#include "platform/scene/GameObject.h"

namespace rl {
namespace {
struct Registry {
    std::vector<Camera*> enabled;  // enable order
    std::vector<Camera*> sorted;
    Registry() {
        enabled.reserve(16);
        sorted.reserve(16);
    }
};
Registry& registry() {
    static Registry r;
    return r;
}
}  // namespace

RL_REGISTER_COMPONENT(Camera)

void Camera::describe(TypeBuilder<Camera>& t) {
    t.field("fieldOfView", &Camera::fieldOfView)
        .field("nearClipPlane", &Camera::nearClipPlane)
        .field("farClipPlane", &Camera::farClipPlane)
        .field("depth", &Camera::depth)
        .field("clearFlags", &Camera::clearFlags)
        .field("backgroundColor", &Camera::backgroundColor)
        .field("cullingMask", &Camera::cullingMask);
}

void Camera::onEnable() {
    registry().enabled.push_back(this);
}

void Camera::onDisable() {
    auto& list = registry().enabled;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

int Camera::pixelWidth() const {
    return Screen::width();
}
int Camera::pixelHeight() const {
    return Screen::height();
}
float Camera::aspect() const {
    return static_cast<float>(Screen::width()) / static_cast<float>(Screen::height());
}

Vector3 Camera::screenToViewportPoint(const Vector3& p) const {
    return {p.x / static_cast<float>(pixelWidth()), p.y / static_cast<float>(pixelHeight()), p.z};
}

Vector3 Camera::viewportToScreenPoint(const Vector3& v) const {
    return {v.x * static_cast<float>(pixelWidth()), v.y * static_cast<float>(pixelHeight()), v.z};
}

Ray Camera::screenPointToRay(const Vector3& pixel) const {
    return viewportPointToRay(screenToViewportPoint(pixel));
}

Ray Camera::viewportPointToRay(const Vector3& v) const {
    float t = std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
    // Camera space point on the plane z = 1 through the viewport point.
    Vector3 local{(2 * v.x - 1) * t * aspect(), (2 * v.y - 1) * t, 1};
    const Transform& tr = transform();
    Quaternion rotation = tr.rotation();
    Ray ray;
    ray.origin = tr.position() + rotation * (local * nearClipPlane);
    ray.direction = rotation * local.normalized();
    return ray;
}

Vector3 Camera::worldToViewportPoint(const Vector3& world) const {
    const Transform& tr = transform();
    Vector3 local = tr.rotation().inverse() * (world - tr.position());
    float t = std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
    float z = local.z;
    // On the camera plane the projection is undefined; keep the sign and stay finite.
    float safeZ = std::fabs(z) < 1e-6f ? (z < 0 ? -1e-6f : 1e-6f) : z;
    float x = local.x / (safeZ * t * aspect());
    float y = local.y / (safeZ * t);
    return {(x + 1) * 0.5f, (y + 1) * 0.5f, z};
}

Vector3 Camera::worldToScreenPoint(const Vector3& world) const {
    return viewportToScreenPoint(worldToViewportPoint(world));
}

Vector3 Camera::viewportToWorldPoint(const Vector3& v) const {
    float t = std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
    Vector3 local{(2 * v.x - 1) * t * aspect() * v.z, (2 * v.y - 1) * t * v.z, v.z};
    const Transform& tr = transform();
    return tr.position() + tr.rotation() * local;
}

Vector3 Camera::screenToWorldPoint(const Vector3& pixel) const {
    return viewportToWorldPoint(screenToViewportPoint(pixel));
}

Frustum Camera::frustum() const {
    const Transform& tr = transform();
    Vector3 p = tr.position();
    Quaternion q = tr.rotation();
    Vector3 right = q * Vector3::right(), up = q * Vector3::up(), forward = q * Vector3::forward();
    float ty = std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
    float tx = ty * aspect();
    auto plane = [&](const Vector3& n) {
        Vector3 u = n.normalized();
        return Frustum::Plane{u, -Vector3::dot(u, p)};
    };
    Frustum f;
    // Side planes pass through the eye; their inward normals lean towards the axis.
    f.planes[0] = plane(right + forward * tx);   // left
    f.planes[1] = plane(-right + forward * tx);  // right
    f.planes[2] = plane(up + forward * ty);      // bottom
    f.planes[3] = plane(-up + forward * ty);     // top
    f.planes[4] = {forward, -Vector3::dot(forward, p) - nearClipPlane};
    f.planes[5] = {-forward, Vector3::dot(forward, p) + farClipPlane};
    return f;
}

std::array<float, 16> Camera::worldToCameraMatrix() const {
    const Transform& tr = transform();
    Quaternion inv = tr.rotation().inverse();
    Vector3 p = tr.position();
    Vector3 cx = inv * Vector3::right(), cy = inv * Vector3::up(), cz = inv * Vector3::forward();
    Vector3 t = inv * (-p);
    return {cx.x, cx.y, cx.z, 0, cy.x, cy.y, cy.z, 0, cz.x, cz.y, cz.z, 0, t.x, t.y, t.z, 1};
}

std::array<float, 16> Camera::projectionMatrix() const {
    float t = std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
    float n = nearClipPlane, f = farClipPlane;
    std::array<float, 16> m{};
    m[0] = 1 / (t * aspect());
    m[5] = 1 / t;
    m[10] = (f + n) / (f - n);
    m[11] = 1;
    m[14] = -2 * f * n / (f - n);
    return m;
}

Camera* Camera::main() {
    for (Camera* c : registry().enabled)
        if (c->gameObject()->compareTag("MainCamera")) return c;
    return nullptr;
}

const std::vector<Camera*>& Camera::allCameras() {
    Registry& r = registry();
    r.sorted.assign(r.enabled.begin(), r.enabled.end());
    // Insertion sort: stable, no allocation, a handful of cameras.
    for (size_t i = 1; i < r.sorted.size(); ++i)
        for (size_t j = i; j > 0 && r.sorted[j - 1]->depth > r.sorted[j]->depth; --j)
            std::swap(r.sorted[j - 1], r.sorted[j]);
    return r.sorted;
}

}  // namespace rl
