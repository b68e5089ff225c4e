#include "platform/physics/Physics.h"

#include "platform/physics/PhysicsWorld.h"

namespace rl {

bool Physics::raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      int layerMask) {
    return PhysicsWorld::instance().raycast(origin, direction, hit, maxDistance, layerMask);
}

bool Physics::raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask) {
    return PhysicsWorld::instance().raycast(ray.origin, ray.direction, hit, maxDistance, layerMask);
}

bool Physics::raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask) {
    RaycastHit hit;
    return PhysicsWorld::instance().raycast(origin, direction, hit, maxDistance, layerMask);
}

Vector3 Physics::gravity() {
    return PhysicsWorld::instance().gravity();
}
void Physics::setGravity(const Vector3& g) {
    PhysicsWorld::instance().setGravity(g);
}
void Physics::syncTransforms() {
    PhysicsWorld::instance().syncTransforms();
}
bool Physics::autoSyncTransforms() {
    return PhysicsWorld::instance().autoSyncTransforms();
}
void Physics::setAutoSyncTransforms(bool on) {
    PhysicsWorld::instance().setAutoSyncTransforms(on);
}

}  // namespace rl
