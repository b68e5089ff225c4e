#include "platform/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <vector>

#include "platform/core/Log.h"
#include "platform/physics/BulletBlockPool.h"
#include "platform/physics/Collider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/time/Time.h"

namespace rl {
namespace {

// Collision filter groups. Query objects (colliders of rigid bodies, triggers) pair with nothing: they exist for
// ray casts only; bodies carry their own compound of the same shapes for the simulation.
enum : int { kStatic = 1, kDynamic = 2, kKinematic = 4, kQuery = 8 };
enum : int { kColliderTag = 1, kBodyTag = 2 };

constexpr Vector3 kDefaultGravity{0, -9.81f, 0};
constexpr float kMinExtent = 1e-4f;

btVector3 toBt(const Vector3& v) {
    return {v.x, v.y, v.z};
}
btQuaternion toBt(const Quaternion& q) {
    return {q.x, q.y, q.z, q.w};
}
Vector3 fromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
Quaternion fromBt(const btQuaternion& q) {
    return Quaternion(q.x(), q.y(), q.z(), q.w()).normalized();
}
Vector3 absv(const Vector3& v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}
bool finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// World pose of a transform in one walk: position, rotation, lossy scale and the exact linear map (rotation and
// scale of every level), so that local points map as Transform::transformPoint does.
struct WorldPose {
    Vector3 position;
    Quaternion rotation;
    Vector3 scale{1, 1, 1};
    Vector3 m[3]{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};

    Vector3 apply(const Vector3& p) const { return position + m[0] * p.x + m[1] * p.y + m[2] * p.z; }
    bool samePlace(const WorldPose& o) const {
        return position == o.position && rotation == o.rotation && scale == o.scale;
    }
};

WorldPose computeWorldPose(const Transform& t) {
    const Transform::WorldPose& cached = t.worldPose();
    WorldPose w;
    w.position = cached.position;
    w.rotation = cached.rotation;
    w.scale = cached.scale;
    for (int k = 0; k < 3; ++k)
        w.m[k] = cached.axes[k];
    return w;
}

int depthOf(const Transform& t) {
    int d = 0;
    for (const Transform* p = t.parent(); p; p = p->parent())
        ++d;
    return d;
}

bool isAncestorOrSelf(const GameObject* ancestor, const GameObject* o) {
    for (const Transform* t = &o->transform(); t; t = t->parent())
        if (t->gameObject() == ancestor) return true;
    return false;
}

bool nearlyEqual(const btTransform& a, const btTransform& b) {
    constexpr float eps = 1e-5f;
    if ((a.getOrigin() - b.getOrigin()).length2() > eps * eps) return false;
    btQuaternion qa = a.getRotation(), qb = b.getRotation();
    return std::fabs(std::fabs(qa.dot(qb)) - 1.0f) < eps;
}

}  // namespace

struct BodyProxy;

struct ColliderProxy {
    Collider* collider = nullptr;
    size_t index = 0;  // in Impl::colliders
    btCollisionObject object;
    std::unique_ptr<btCollisionShape> shape;
    bool hasShape = false;
    Collider::Shape local;  // as last built
    Vector3 scale;          // absolute lossy scale as last built
    bool trigger = false;
    WorldPose pose;                     // the object's pose as last synced
    uint32_t poseVersion = UINT32_MAX;  // the transform's world version that pose was read at
    // World-space shape for the exact ray tests.
    Collider::Shape::Kind kind = Collider::Shape::Kind::Box;
    Vector3 center;
    Quaternion rotation;
    Quaternion inverseRotation;
    Vector3 halfExtents;
    float radius = 0;
    Vector3 segmentA, segmentB;  // capsule axis ends (sphere centres)
    // Membership.
    BodyProxy* body = nullptr;
    btTransform childLocal = btTransform::getIdentity();  // in the body's frame
    bool inWorld = false;
};

struct BodyProxy {
    Rigidbody* rigidbody = nullptr;
    size_t index = 0;  // in Impl::bodies
    btEmptyShape empty;
    btCompoundShape compound{false, 4};
    std::unique_ptr<btRigidBody> body;
    std::vector<ColliderProxy*> colliders;
    bool compoundDirty = true;
    bool childTransformsDirty = false;
    bool inWorld = false;
    // State as applied to Bullet.
    bool kinematic = false;
    bool detect = true;
    bool gravity = true;
    float mass = 1;
    float rawMass = 1;  // the field's value, which may be invalid
    float drag = 0;
    float angularDrag = 0.05f;
    float dampingStep = 0;  // fixed step the damping was converted for
    WorldPose lastPose;     // the pose we last gave the body or wrote to the object
};

struct PhysicsWorld::Impl {
    std::unique_ptr<btDefaultCollisionConfiguration> configuration;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btDbvtBroadphase> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;
    std::vector<std::unique_ptr<ColliderProxy>> colliders;
    std::vector<std::unique_ptr<BodyProxy>> bodies;
    std::vector<std::pair<int, BodyProxy*>> writeBack;
    Vector3 gravity = kDefaultGravity;
    bool autoSync = false;
    int lastSyncFrame = -1;
    long steps = 0;

    Impl() {
        BulletBlockPool::install();
        createWorld();
    }
    ~Impl() { destroyWorld(); }

    void createWorld() {
        configuration = std::make_unique<btDefaultCollisionConfiguration>();
        dispatcher = std::make_unique<btCollisionDispatcher>(configuration.get());
        broadphase = std::make_unique<btDbvtBroadphase>();
        solver = std::make_unique<btSequentialImpulseConstraintSolver>();
        world = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(),
                                                          configuration.get());
        world->setGravity(toBt(gravity));
        // Static and query objects are kept current by the sync; only moving bodies need the per-step update.
        world->setForceUpdateAllAabbs(false);
        colliders.reserve(1024);
        bodies.reserve(256);
        writeBack.reserve(256);
    }

    void destroyWorld() {
        for (auto& p : colliders) {
            if (p->inWorld) world->removeCollisionObject(&p->object);
            if (p->collider) p->collider->proxy_ = nullptr;
        }
        for (auto& b : bodies) {
            if (b->inWorld) world->removeRigidBody(b->body.get());
            if (b->rigidbody) b->rigidbody->proxy_ = nullptr;
        }
        colliders.clear();
        bodies.clear();
        world.reset();
        solver.reset();
        broadphase.reset();
        dispatcher.reset();
        configuration.reset();
    }

    // ---- membership ----

    static BodyProxy* findBodyFor(const Collider& c) {
        for (const Transform* t = &c.gameObject()->transform(); t; t = t->parent())
            for (const auto& comp : t->gameObject()->components())
                if (auto* rb = componentCast<Rigidbody>(comp.get()); rb && rb->proxy_) return rb->proxy_;
        return nullptr;
    }

    void placeInWorld(ColliderProxy& p) {
        if (p.inWorld) world->removeCollisionObject(&p.object);
        bool queryOnly = p.trigger || p.body;
        int group = queryOnly ? kQuery : kStatic;
        int mask = queryOnly ? 0 : kDynamic;
        int flags = btCollisionObject::CF_STATIC_OBJECT;
        if (queryOnly) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        p.object.setCollisionFlags(flags);
        world->addCollisionObject(&p.object, group, mask);
        // Never simulated itself, so the per-step AABB pass skips it; the sync updates it when it moves.
        p.object.setActivationState(ISLAND_SLEEPING);
        p.inWorld = true;
    }

    void attach(ColliderProxy& p, BodyProxy* body) {
        if (p.body == body) return;
        if (BodyProxy* old = p.body) {
            old->colliders.erase(std::remove(old->colliders.begin(), old->colliders.end(), &p), old->colliders.end());
            old->compoundDirty = true;
        }
        p.body = body;
        if (body) {
            body->colliders.push_back(&p);
            body->compoundDirty = true;
        }
        placeInWorld(p);
    }

    // ---- collider shapes and poses ----

    // Rebuilds the Bullet shape when the collider's fields or the object's scale changed; answers whether it did.
    bool updateShape(ColliderProxy& p) {
        Collider::Shape s = p.collider->shape();
        Vector3 sc = absv(p.pose.scale);
        if (p.hasShape && s == p.local && sc == p.scale) return false;
        p.local = s;
        p.scale = sc;
        p.hasShape = true;
        p.kind = s.kind;
        std::unique_ptr<btCollisionShape> shape;
        switch (s.kind) {
            case Collider::Shape::Kind::Box: {
                p.halfExtents = absv(Vector3::scale(s.size, sc)) * 0.5f;
                btVector3 h(std::max(p.halfExtents.x, kMinExtent), std::max(p.halfExtents.y, kMinExtent),
                            std::max(p.halfExtents.z, kMinExtent));
                auto box = std::make_unique<btBoxShape>(h);
                // Thin boxes (ground slabs) need a margin no larger than their half thickness.
                box->setMargin(std::min({0.04f, h.x(), h.y(), h.z()}));
                shape = std::move(box);
                break;
            }
            case Collider::Shape::Kind::Sphere:
                p.radius = std::fabs(s.radius) * std::max({sc.x, sc.y, sc.z});
                shape = std::make_unique<btSphereShape>(std::max(p.radius, kMinExtent));
                break;
            case Collider::Shape::Kind::Capsule: {
                int axis = static_cast<int>(s.direction);
                float r1 = sc[(axis + 1) % 3], r2 = sc[(axis + 2) % 3];
                p.radius = std::fabs(s.radius) * std::max(r1, r2);
                float height = std::fabs(s.height) * sc[axis];
                float cylinder = std::max(0.0f, height - 2 * p.radius);
                p.halfExtents = {cylinder * 0.5f, 0, 0};  // x: half the distance between the end sphere centres
                float r = std::max(p.radius, kMinExtent);
                if (axis == 0)
                    shape = std::make_unique<btCapsuleShapeX>(r, cylinder);
                else if (axis == 2)
                    shape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
                else
                    shape = std::make_unique<btCapsuleShape>(r, cylinder);
                break;
            }
        }
        p.object.setCollisionShape(shape.get());
        p.shape = std::move(shape);
        return true;
    }

    void updateWorldShape(ColliderProxy& p) {
        p.center = p.pose.apply(p.local.center);
        p.rotation = p.pose.rotation;
        p.inverseRotation = p.rotation.inverse();
        if (p.kind == Collider::Shape::Kind::Capsule) {
            Vector3 axis = p.local.direction == CapsuleDirection::X   ? Vector3::right()
                           : p.local.direction == CapsuleDirection::Z ? Vector3::forward()
                                                                      : Vector3::up();
            Vector3 a = p.rotation * axis * p.halfExtents.x;
            p.segmentA = p.center - a;
            p.segmentB = p.center + a;
        }
        p.object.setWorldTransform(btTransform(toBt(p.rotation), toBt(p.center)));
        if (p.inWorld) world->updateSingleAabb(&p.object);
    }

    // Brings one collider up to date with its object; cheap when nothing moved.
    void syncCollider(ColliderProxy& p) {
        Collider& c = *p.collider;
        if (p.body && !isAncestorOrSelf(p.body->rigidbody->gameObject(), c.gameObject())) attach(p, findBodyFor(c));
        // The same world version is the same pose: nothing to compare.
        bool moved = false;
        if (const uint32_t version = c.transform().worldVersion(); version != p.poseVersion) {
            WorldPose pose = computeWorldPose(c.transform());
            moved = !pose.samePlace(p.pose);
            p.pose = pose;
            p.poseVersion = version;
        }
        bool reshaped = updateShape(p);
        bool trigger = c.isTrigger;
        if (trigger != p.trigger) {
            p.trigger = trigger;
            placeInWorld(p);
            if (p.body) p.body->compoundDirty = true;
        }
        if (reshaped || moved) updateWorldShape(p);
        if (reshaped) {
            // Contact caches may hold the old shape: re-insert static colliders, rebuild compounds.
            if (p.body)
                p.body->compoundDirty = true;
            else
                placeInWorld(p);
        } else if (moved && p.body) {
            p.body->childTransformsDirty = true;
        }
    }

    // ---- bodies ----

    static float effectiveMass(const Rigidbody& rb) {
        if (rb.mass > 0 && std::isfinite(rb.mass)) return rb.mass;
        Log::warning("Rigidbody on " + rb.gameObject()->name() + ": mass must be positive, using 0.001");
        return 0.001f;
    }

    btTransform bodyTransform(const BodyProxy& b) const {
        return btTransform(toBt(b.lastPose.rotation), toBt(b.lastPose.position));
    }

    void removeFromWorld(BodyProxy& b) {
        if (b.inWorld) world->removeRigidBody(b.body.get());
        b.inWorld = false;
    }

    void addToWorld(BodyProxy& b) {
        assert(!b.inWorld);
        // Kinematic bodies that detect nothing cannot affect anything: keep them out of the step altogether.
        if (b.kinematic && !b.detect) return;
        int group = b.kinematic ? kKinematic : kDynamic;
        int mask = !b.detect ? 0 : (b.kinematic ? kDynamic : (kStatic | kDynamic | kKinematic));
        world->addRigidBody(b.body.get(), group, mask);
        b.inWorld = true;
    }

    void applyMassAndGravity(BodyProxy& b) {
        btRigidBody& body = *b.body;
        if (b.kinematic) {
            body.setMassProps(0, btVector3(0, 0, 0));
            body.setCollisionFlags((body.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                                   btCollisionObject::CF_KINEMATIC_OBJECT);
            body.setLinearVelocity(btVector3(0, 0, 0));
            body.setAngularVelocity(btVector3(0, 0, 0));
            body.forceActivationState(DISABLE_DEACTIVATION);
        } else {
            btVector3 inertia(0, 0, 0);
            btCollisionShape* shape = body.getCollisionShape();
            if (shape == &b.empty)
                inertia = btVector3(1, 1, 1) * (b.mass / 6.0f);
            else
                shape->calculateLocalInertia(b.mass, inertia);
            body.setCollisionFlags(body.getCollisionFlags() &
                                   ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT));
            body.setMassProps(b.mass, inertia);
            body.updateInertiaTensor();
            body.forceActivationState(ACTIVE_TAG);
            body.setDeactivationTime(0);
        }
        body.setGravity(b.gravity ? toBt(gravity) : btVector3(0, 0, 0));
        // Per-second drag as the damping Bullet applies per step: v *= 1 / (1 + drag * dt) each fixed step.
        float dt = Time::fixedDeltaTime() > 0 ? Time::fixedDeltaTime() : 0.02f;
        auto damping = [dt](float drag) {
            if (!(drag > 0)) return 0.0f;
            return std::clamp(1.0f - std::pow(1.0f + drag * dt, -1.0f / dt), 0.0f, 1.0f);
        };
        body.setDamping(damping(b.drag), damping(b.angularDrag));
        b.dampingStep = Time::fixedDeltaTime();
        if (!b.kinematic && body.getCollisionShape() == &b.compound) {
            // Fast pieces (thrown rifles, ragdolls) must not tunnel through thin ground in one step.
            btVector3 centre;
            btScalar radius;
            b.compound.getBoundingSphere(centre, radius);
            body.setCcdMotionThreshold(radius * 0.5f);
            body.setCcdSweptSphereRadius(radius * 0.2f);
        }
    }

    void rebuildCompound(BodyProxy& b) {
        while (b.compound.getNumChildShapes() > 0)
            b.compound.removeChildShapeByIndex(b.compound.getNumChildShapes() - 1);
        btTransform inverse = bodyTransform(b).inverse();
        for (ColliderProxy* c : b.colliders) {
            if (c->trigger || !c->shape) continue;
            c->childLocal = inverse * c->object.getWorldTransform();
            b.compound.addChildShape(c->childLocal, c->shape.get());
        }
        b.body->setCollisionShape(b.compound.getNumChildShapes() > 0 ? static_cast<btCollisionShape*>(&b.compound)
                                                                     : static_cast<btCollisionShape*>(&b.empty));
        b.compoundDirty = false;
        b.childTransformsDirty = false;
    }

    void updateChildTransforms(BodyProxy& b) {
        btTransform inverse = bodyTransform(b).inverse();
        int i = 0;
        bool changed = false;
        for (ColliderProxy* c : b.colliders) {
            if (c->trigger || !c->shape) continue;
            btTransform local = inverse * c->object.getWorldTransform();
            if (!nearlyEqual(local, c->childLocal)) {
                c->childLocal = local;
                b.compound.updateChildTransform(i, local, false);
                changed = true;
            }
            ++i;
        }
        if (changed) {
            b.compound.recalculateLocalAabb();
            if (b.inWorld) world->updateSingleAabb(b.body.get());
        }
        b.childTransformsDirty = false;
    }

    // Applies changed fields (kinematic, collision detection, mass, gravity, drag) and a changed set of
    // colliders; moves a kinematic body to its object and teleports a dynamic one the game has moved.
    void syncBody(BodyProxy& b) {
        Rigidbody& rb = *b.rigidbody;
        bool sameRaw = rb.mass == b.rawMass || (std::isnan(rb.mass) && std::isnan(b.rawMass));
        float mass = sameRaw ? b.mass : effectiveMass(rb);
        WorldPose pose = computeWorldPose(rb.transform());
        bool moved = !pose.samePlace(b.lastPose);
        bool stateChanged = rb.isKinematic != b.kinematic || rb.detectCollisions != b.detect ||
                            rb.useGravity != b.gravity || mass != b.mass || rb.drag != b.drag ||
                            rb.angularDrag != b.angularDrag || Time::fixedDeltaTime() != b.dampingStep;
        if (!stateChanged && !b.compoundDirty && !moved && !b.childTransformsDirty) return;
        bool wasKinematic = b.kinematic;
        b.lastPose = pose;
        btTransform t = bodyTransform(b);
        if (stateChanged || b.compoundDirty) {
            removeFromWorld(b);
            b.kinematic = rb.isKinematic;
            b.detect = rb.detectCollisions;
            b.gravity = rb.useGravity;
            b.mass = mass;
            b.rawMass = rb.mass;
            b.drag = rb.drag;
            b.angularDrag = rb.angularDrag;
            b.body->setWorldTransform(t);
            b.body->setInterpolationWorldTransform(t);
            if (b.compoundDirty)
                rebuildCompound(b);
            else if (b.childTransformsDirty)
                updateChildTransforms(b);
            applyMassAndGravity(b);
            if (wasKinematic && !b.kinematic) {
                b.body->setLinearVelocity(btVector3(0, 0, 0));
                b.body->setAngularVelocity(btVector3(0, 0, 0));
            }
            addToWorld(b);
            return;
        }
        if (moved) {
            b.body->setWorldTransform(t);
            b.body->setInterpolationWorldTransform(t);
            if (!b.kinematic) b.body->activate(true);
            if (b.inWorld) world->updateSingleAabb(b.body.get());
        }
        if (b.childTransformsDirty) updateChildTransforms(b);
    }

    void syncAll() {
        for (size_t i = 0; i < colliders.size(); ++i)
            syncCollider(*colliders[i]);
        for (size_t i = 0; i < bodies.size(); ++i)
            syncBody(*bodies[i]);
        lastSyncFrame = Time::frameCount();
    }

    void ensureSynced() {
        if (autoSync || lastSyncFrame != Time::frameCount()) syncAll();
    }

    // Dynamic bodies that moved write their pose to their objects, parents before children so that each ends
    // where the simulation put it; then their colliders' query objects follow.
    void writeBackPoses() {
        writeBack.clear();
        for (auto& b : bodies)
            if (b->inWorld && !b->kinematic && b->body->isActive())
                writeBack.emplace_back(depthOf(b->rigidbody->transform()), b.get());
        std::sort(writeBack.begin(), writeBack.end(), [](const auto& x, const auto& y) {
            return x.first < y.first || (x.first == y.first && x.second->index < y.second->index);
        });
        for (auto& [depth, b] : writeBack) {
            const btTransform& t = b->body->getWorldTransform();
            b->rigidbody->transform().setPositionAndRotation(fromBt(t.getOrigin()), fromBt(t.getRotation()));
        }
        for (auto& [depth, b] : writeBack) {
            b->lastPose = computeWorldPose(b->rigidbody->transform());
            for (ColliderProxy* c : b->colliders) {
                c->pose = computeWorldPose(c->collider->transform());
                c->poseVersion = c->collider->transform().worldVersion();
                updateWorldShape(*c);
            }
        }
    }

    // ---- ray casts ----

    struct RayCallback final : btBroadphaseRayCallback {
        Vector3 origin, direction;
        float maxDistance = 0;
        int layerMask = 0;
        const ColliderProxy* best = nullptr;
        float bestDistance = 0;
        Vector3 bestNormal;

        bool process(const btBroadphaseProxy* proxy) override {
            auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            if (object->getUserIndex() != kColliderTag) return true;
            auto* p = static_cast<const ColliderProxy*>(object->getUserPointer());
            if (p->trigger || !(layerMask & LayerMask::maskOf(p->collider->gameObject()->layer()))) return true;
            float t;
            Vector3 n;
            if (intersect(*p, t, n) && t <= maxDistance && (!best || t < bestDistance)) {
                best = p;
                bestDistance = t;
                bestNormal = n;
            }
            return true;
        }

        // Exact ray tests; a ray starting inside a shape does not hit it.
        bool intersect(const ColliderProxy& p, float& t, Vector3& n) const {
            switch (p.kind) {
                case Collider::Shape::Kind::Box:
                    return intersectBox(p, t, n);
                case Collider::Shape::Kind::Sphere:
                    return intersectSphere(p.center, p.radius, t, n);
                case Collider::Shape::Kind::Capsule:
                    return intersectCapsule(p, t, n);
            }
            return false;
        }

        bool intersectBox(const ColliderProxy& p, float& t, Vector3& n) const {
            Vector3 o = p.inverseRotation * (origin - p.center);
            Vector3 d = p.inverseRotation * direction;
            float enter = -Physics::infinity, exit = Physics::infinity;
            int axis = -1;
            float sign = 0;
            for (int i = 0; i < 3; ++i) {
                float h = p.halfExtents[i];
                if (std::fabs(d[i]) < 1e-12f) {
                    if (o[i] < -h || o[i] > h) return false;
                    continue;
                }
                float inv = 1.0f / d[i];
                float t1 = (-h - o[i]) * inv, t2 = (h - o[i]) * inv;
                float s = d[i] > 0 ? -1.0f : 1.0f;  // the face the ray enters through
                if (t1 > t2) std::swap(t1, t2);
                if (t1 > enter) {
                    enter = t1;
                    axis = i;
                    sign = s;
                }
                exit = std::min(exit, t2);
                if (enter > exit) return false;
            }
            if (axis < 0 || enter < 0) return false;  // inside (or degenerate)
            Vector3 local;
            local[axis] = sign;
            n = p.rotation * local;
            t = enter;
            return true;
        }

        // Spheres and capsules are solved in double precision with forms free of cancellation (the distance of
        // the ray from the centre or axis, not the difference of two large squares), so hits tens of metres away
        // stay exact to float precision; normals are normalised, not divided by the radius.
        struct D3 {
            double x = 0, y = 0, z = 0;
            D3() = default;
            explicit D3(const Vector3& v) : x(v.x), y(v.y), z(v.z) {}
            D3(double a, double b, double c) : x(a), y(b), z(c) {}
            D3 operator+(const D3& o) const { return {x + o.x, y + o.y, z + o.z}; }
            D3 operator-(const D3& o) const { return {x - o.x, y - o.y, z - o.z}; }
            D3 operator*(double k) const { return {x * k, y * k, z * k}; }
            double dot(const D3& o) const { return x * o.x + y * o.y + z * o.z; }
            Vector3 unit(const Vector3& fallback) const {
                const double m = std::sqrt(dot(*this));
                if (!(m > 0)) return fallback;
                return {static_cast<float>(x / m), static_cast<float>(y / m), static_cast<float>(z / m)};
            }
        };

        // The nearer root of a·t² + 2·b·t + c = 0 with b²−ac = disc ≥ 0, without cancellation.
        static double nearerRoot(double a, double b, double c, double disc) {
            const double q = -(b + std::copysign(std::sqrt(disc), b));
            if (q == 0) return 0;
            const double t1 = q / a, t2 = c / q;
            return std::min(t1, t2);
        }

        bool intersectSphere(const Vector3& c, float r, float& t, Vector3& n) const {
            const D3 o(origin), d(direction), centre(c);
            const double dd = d.dot(d);
            if (!(dd > 0)) return false;
            const D3 m = o - centre;
            const double rr = static_cast<double>(r) * r;
            const double cc = m.dot(m) - rr;
            if (cc <= 0) return false;  // inside
            const double b = m.dot(d);
            if (b > 0) return false;  // outside and pointing away
            // Squared distance of the centre from the ray's line, taken directly.
            const D3 perp = m - d * (b / dd);
            const double disc = (rr - perp.dot(perp)) * dd;
            if (disc < 0) return false;
            double hit = nearerRoot(dd, b, cc, disc);
            if (hit < 0) hit = 0;
            t = static_cast<float>(hit);
            n = (o + d * hit - centre).unit(-direction);
            return true;
        }

        bool intersectCapsule(const ColliderProxy& p, float& t, Vector3& n) const {
            const D3 a(p.segmentA), b(p.segmentB), o(origin), d(direction);
            const D3 ab = b - a;
            const double ab2 = ab.dot(ab);
            const double r = p.radius;
            if (ab2 < 1e-12) return intersectSphere(p.center, p.radius, t, n);
            const D3 ao = o - a;
            const double s0 = std::clamp(ao.dot(ab) / ab2, 0.0, 1.0);
            const D3 fromAxis = o - (a + ab * s0);
            if (fromAxis.dot(fromAxis) <= r * r) return false;  // inside
            bool found = false;
            // The side: the infinite cylinder, kept where the hit lies between the end sphere centres.
            const D3 dPerp = d - ab * (d.dot(ab) / ab2);
            const D3 oPerp = ao - ab * (ao.dot(ab) / ab2);
            const double qa = dPerp.dot(dPerp);
            if (qa > 1e-18) {
                const double qb = dPerp.dot(oPerp);  // half the linear term
                const double qc = oPerp.dot(oPerp) - r * r;
                // b² − ac as qa·(r² − squared distance of the axis from the ray's line in the perpendicular plane).
                const D3 closest = oPerp - dPerp * (qb / qa);
                const double disc = qa * (r * r - closest.dot(closest));
                if (disc >= 0 && qc > 0 && qb < 0) {
                    const double tc = nearerRoot(qa, qb, qc, disc);
                    if (tc >= 0) {
                        const D3 hitPoint = o + d * tc;
                        const double s = (hitPoint - a).dot(ab) / ab2;
                        if (s >= 0 && s <= 1) {
                            t = static_cast<float>(tc);
                            n = (hitPoint - (a + ab * s)).unit(-direction);
                            found = true;
                        }
                    }
                }
            }
            // The ends.
            float ts;
            Vector3 ns;
            if (intersectSphere(p.segmentA, p.radius, ts, ns) && (!found || ts < t)) t = ts, n = ns, found = true;
            if (intersectSphere(p.segmentB, p.radius, ts, ns) && (!found || ts < t)) t = ts, n = ns, found = true;
            return found;
        }
    };
};

// ---- PhysicsWorld ----

PhysicsWorld& PhysicsWorld::instance() {
    // Never destroyed: components of static scenes may unregister during exit.
    static PhysicsWorld* world = new PhysicsWorld();
    return *world;
}

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::step(float dt) {
    Impl& w = *impl_;
    if (!(dt > 0) || !std::isfinite(dt)) return;
    ++w.steps;
    if (w.bodies.empty()) return;
    w.syncAll();
    w.world->stepSimulation(dt, 0, dt);  // no sub-steps: exactly one step of dt
    w.writeBackPoses();
    w.lastSyncFrame = Time::frameCount();
}

void PhysicsWorld::syncTransforms() {
    impl_->syncAll();
}

void PhysicsWorld::reset() {
    impl_->destroyWorld();
    impl_->gravity = kDefaultGravity;
    impl_->autoSync = false;
    impl_->lastSyncFrame = -1;
    impl_->steps = 0;
    impl_->createWorld();
}

Vector3 PhysicsWorld::gravity() const {
    return impl_->gravity;
}

void PhysicsWorld::setGravity(const Vector3& g) {
    if (!finite(g)) return;
    impl_->gravity = g;
    impl_->world->setGravity(toBt(g));
    for (auto& b : impl_->bodies)
        if (b->gravity) {
            b->body->setGravity(toBt(g));
            if (!b->kinematic) b->body->activate(true);
        }
}

bool PhysicsWorld::autoSyncTransforms() const {
    return impl_->autoSync;
}
void PhysicsWorld::setAutoSyncTransforms(bool on) {
    impl_->autoSync = on;
}

bool PhysicsWorld::raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                           int layerMask) {
    hit.clear();
    if (!finite(origin) || !finite(direction) || !(maxDistance > 0)) return false;
    float length = direction.magnitude();
    if (!(length > 1e-6f)) return false;
    Impl& w = *impl_;
    w.ensureSynced();
    Impl::RayCallback cb;
    cb.origin = origin;
    cb.direction = direction / length;
    cb.maxDistance = std::min(maxDistance, Physics::maxRayDistance);
    cb.layerMask = layerMask;
    // The broadphase tests AABBs strictly: reach a little further so that a surface exactly at the bound counts.
    float reach = cb.maxDistance * (1 + 1e-5f) + 1e-3f;
    btVector3 from = toBt(origin), to = toBt(origin + cb.direction * reach);
    for (int i = 0; i < 3; ++i) {
        float d = cb.direction[i];
        cb.m_rayDirectionInverse[i] = d == 0 ? BT_LARGE_FLOAT : 1.0f / d;
        cb.m_signs[i] = cb.m_rayDirectionInverse[i] < 0 ? 1u : 0u;
    }
    cb.m_lambda_max = reach;
    w.broadphase->rayTest(from, to, cb);
    if (!cb.best) return false;
    hit.distance = cb.bestDistance;
    hit.point = origin + cb.direction * cb.bestDistance;
    hit.normal = cb.bestNormal;
    hit.collider = cb.best->collider;
    return true;
}

size_t PhysicsWorld::colliderCount() const {
    return impl_->colliders.size();
}
size_t PhysicsWorld::bodyCount() const {
    return impl_->bodies.size();
}
long PhysicsWorld::stepCount() const {
    return impl_->steps;
}

void PhysicsWorld::addCollider(Collider& c) {
    if (c.proxy_) return;
    Impl& w = *impl_;
    auto owned = std::make_unique<ColliderProxy>();
    ColliderProxy& p = *owned;
    p.collider = &c;
    p.index = w.colliders.size();
    p.object.setUserIndex(kColliderTag);
    p.object.setUserPointer(&p);
    p.pose = computeWorldPose(c.transform());
    p.poseVersion = c.transform().worldVersion();
    p.trigger = c.isTrigger;
    w.updateShape(p);
    w.updateWorldShape(p);
    c.proxy_ = &p;
    w.colliders.push_back(std::move(owned));
    BodyProxy* body = Impl::findBodyFor(c);
    if (body)
        w.attach(p, body);
    else
        w.placeInWorld(p);
}

void PhysicsWorld::removeCollider(Collider& c) {
    ColliderProxy* p = c.proxy_;
    if (!p) return;
    Impl& w = *impl_;
    if (BodyProxy* b = p->body) {
        b->colliders.erase(std::remove(b->colliders.begin(), b->colliders.end(), p), b->colliders.end());
        b->compoundDirty = true;
        p->body = nullptr;
    }
    if (p->inWorld) w.world->removeCollisionObject(&p->object);
    c.proxy_ = nullptr;
    size_t i = p->index;
    if (i + 1 != w.colliders.size()) {
        std::swap(w.colliders[i], w.colliders.back());
        w.colliders[i]->index = i;
    }
    w.colliders.pop_back();
}

void PhysicsWorld::addBody(Rigidbody& rb) {
    if (rb.proxy_) return;
    Impl& w = *impl_;
    auto owned = std::make_unique<BodyProxy>();
    BodyProxy& b = *owned;
    b.rigidbody = &rb;
    b.index = w.bodies.size();
    b.lastPose = computeWorldPose(rb.transform());
    btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, &b.empty, btVector3(1, 1, 1));
    info.m_startWorldTransform = w.bodyTransform(b);
    b.body = std::make_unique<btRigidBody>(info);
    b.body->setUserIndex(kBodyTag);
    b.body->setUserPointer(&b);
    b.body->setFlags(b.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    // Bullet's default thresholds (0.8 m/s) freeze slow-rolling pieces well before they come to rest.
    b.body->setSleepingThresholds(0.1f, 0.1f);
    b.kinematic = rb.isKinematic;
    b.detect = rb.detectCollisions;
    b.gravity = rb.useGravity;
    b.mass = Impl::effectiveMass(rb);
    b.rawMass = rb.mass;
    b.drag = rb.drag;
    b.angularDrag = rb.angularDrag;
    rb.proxy_ = &b;
    w.bodies.push_back(std::move(owned));
    // Colliders below that now belong to this body (the nearest rigid body wins).
    auto claim = [&](auto& self, GameObject& o) -> void {
        for (const auto& comp : o.components())
            if (auto* c = componentCast<Collider>(comp.get()); c && c->proxy_) {
                BodyProxy* owner = Impl::findBodyFor(*c);
                if (owner == c->proxy_->body) continue;
                w.syncCollider(*c->proxy_);  // the compound is built from where it is now
                w.attach(*c->proxy_, owner);
            }
        for (size_t i = 0; i < o.transform().childCount(); ++i)
            self(self, *o.transform().getChild(i).gameObject());
    };
    claim(claim, *rb.gameObject());
    w.rebuildCompound(b);
    w.applyMassAndGravity(b);
    w.addToWorld(b);
}

void PhysicsWorld::removeBody(Rigidbody& rb) {
    BodyProxy* b = rb.proxy_;
    if (!b) return;
    Impl& w = *impl_;
    w.removeFromWorld(*b);
    rb.proxy_ = nullptr;
    std::vector<ColliderProxy*> orphans = std::move(b->colliders);
    b->colliders.clear();
    for (ColliderProxy* c : orphans) {
        c->body = nullptr;
        w.attach(*c, Impl::findBodyFor(*c->collider));
        if (!c->body) w.placeInWorld(*c);
    }
    size_t i = b->index;
    if (i + 1 != w.bodies.size()) {
        std::swap(w.bodies[i], w.bodies.back());
        w.bodies[i]->index = i;
    }
    w.bodies.pop_back();
}

Rigidbody* PhysicsWorld::attachedRigidbody(const Collider& c) const {
    return c.proxy_ && c.proxy_->body ? c.proxy_->body->rigidbody : nullptr;
}

namespace {
BodyProxy* dynamicBody(BodyProxy* b) {
    return b && b->inWorld && !b->kinematic ? b : nullptr;
}
}  // namespace

Vector3 PhysicsWorld::velocity(const Rigidbody& rb) {
    if (!rb.proxy_) return {};
    impl_->syncBody(*rb.proxy_);
    BodyProxy* b = dynamicBody(rb.proxy_);
    return b ? fromBt(b->body->getLinearVelocity()) : Vector3{};
}

void PhysicsWorld::setVelocity(Rigidbody& rb, const Vector3& v) {
    if (!rb.proxy_ || !finite(v)) return;
    impl_->syncBody(*rb.proxy_);
    if (BodyProxy* b = dynamicBody(rb.proxy_)) {
        b->body->setLinearVelocity(toBt(v));
        b->body->activate(true);
    }
}

Vector3 PhysicsWorld::angularVelocity(const Rigidbody& rb) {
    if (!rb.proxy_) return {};
    impl_->syncBody(*rb.proxy_);
    BodyProxy* b = dynamicBody(rb.proxy_);
    return b ? fromBt(b->body->getAngularVelocity()) : Vector3{};
}

void PhysicsWorld::setAngularVelocity(Rigidbody& rb, const Vector3& w) {
    if (!rb.proxy_ || !finite(w)) return;
    impl_->syncBody(*rb.proxy_);
    if (BodyProxy* b = dynamicBody(rb.proxy_)) {
        b->body->setAngularVelocity(toBt(w));
        b->body->activate(true);
    }
}

void PhysicsWorld::addForce(Rigidbody& rb, const Vector3& force, ForceMode mode) {
    if (!rb.proxy_ || !finite(force)) return;
    impl_->syncBody(*rb.proxy_);
    BodyProxy* b = dynamicBody(rb.proxy_);
    if (!b) return;
    btRigidBody& body = *b->body;
    switch (mode) {
        case ForceMode::Force:
            body.applyCentralForce(toBt(force));
            break;
        case ForceMode::Acceleration:
            body.applyCentralForce(toBt(force * b->mass));
            break;
        case ForceMode::Impulse:
            body.applyCentralImpulse(toBt(force));
            break;
        case ForceMode::VelocityChange:
            body.setLinearVelocity(body.getLinearVelocity() + toBt(force));
            break;
    }
    body.activate(true);
}

void PhysicsWorld::addTorque(Rigidbody& rb, const Vector3& torque, ForceMode mode) {
    if (!rb.proxy_ || !finite(torque)) return;
    impl_->syncBody(*rb.proxy_);
    BodyProxy* b = dynamicBody(rb.proxy_);
    if (!b) return;
    btRigidBody& body = *b->body;
    // Acceleration-like modes scale by the inertia tensor in world space.
    auto timesInertia = [&](const Vector3& v) {
        Quaternion q = fromBt(body.getWorldTransform().getRotation());
        Vector3 local = q.inverse() * v;
        btVector3 inertia = body.getLocalInertia();
        return q * Vector3{local.x * inertia.x(), local.y * inertia.y(), local.z * inertia.z()};
    };
    switch (mode) {
        case ForceMode::Force:
            body.applyTorque(toBt(torque));
            break;
        case ForceMode::Acceleration:
            body.applyTorque(toBt(timesInertia(torque)));
            break;
        case ForceMode::Impulse:
            body.applyTorqueImpulse(toBt(torque));
            break;
        case ForceMode::VelocityChange:
            body.setAngularVelocity(body.getAngularVelocity() + toBt(torque));
            break;
    }
    body.activate(true);
}

bool PhysicsWorld::isSleeping(const Rigidbody& rb) {
    BodyProxy* b = rb.proxy_;
    return b && b->inWorld && !b->kinematic && b->body->getActivationState() == ISLAND_SLEEPING;
}

void PhysicsWorld::wakeUp(Rigidbody& rb) {
    if (BodyProxy* b = dynamicBody(rb.proxy_)) b->body->activate(true);
}

}  // namespace rl
