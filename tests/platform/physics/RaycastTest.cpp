#include <cmath>
#include <functional>

#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsFixture.h"

using namespace rl;
using rl::test::expectNear;

namespace {
class Raycast : public rl::test::PhysicsFixture {};
}  // namespace

TEST_F(Raycast, NearestColliderWinsAndCarriesItsObjectsTag) {
    // Created far to near so that creation order cannot be what picks the winner.
    CapsuleCollider* far = capsule("Truck", {0, 0, 30}, 0.5f, 2, CapsuleDirection::Y, "vehicle");
    BoxCollider* middle = box("Tower", {0, 0, 20}, {1, 1, 1}, "building");
    SphereCollider* nearest = sphere("Soldier", {0, 0, 10}, 0.5f, "redman");

    struct Case {
        bool nearOn, middleOn;
        const char* tag;
        float distance;
    } cases[] = {{true, true, "redman", 9.5f}, {false, true, "building", 19.5f}, {false, false, "vehicle", 29.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        nearest->setEnabled(c.nearOn);
        middle->setEnabled(c.middleOn);
        RaycastHit hit;
        ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit));
        ASSERT_TRUE(hit.collider);
        EXPECT_EQ(hit.collider->gameObject()->tag(), c.tag);
        EXPECT_EQ(hit.gameObject()->tag(), c.tag);
        EXPECT_EQ(hit.transform(), &hit.collider->transform());
        EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
        expectNear(hit.point, {0, 0, c.distance});
        expectNear(hit.normal, {0, 0, -1});
    }
    EXPECT_EQ(far->gameObject()->name(), "Truck");
}

TEST_F(Raycast, PointNormalAndDistanceMatchTheSurfaceThatWasHit) {
    struct Case {
        const char* name;
        std::function<void()> build;
        Vector3 origin, direction;
        Vector3 point, normal;
    };
    Quaternion turn = Quaternion::euler(0, 30, 0);
    Vector3 face = turn * Vector3::back();  // the face of the turned box that looks back at the origin side
    Case cases[] = {
        {"turned box, face on",
         [&] {
             box("B", {0, 0, 10}, {2, 2, 2})->transform().setRotation(turn);
         },
         Vector3{0, 0, 10} + face * 10, -face, Vector3{0, 0, 10} + face, face},
        {"sphere, off centre",
         [&] {
             sphere("S", {0, 0, 10}, 1);
         },
         {0.5f, 0, 0},
         {0, 0, 1},
         {0.5f, 0, 10 - std::sqrt(0.75f)},
         {0.5f, 0, -std::sqrt(0.75f)}},
        {"capsule side",
         [&] {
             capsule("C", {0, 0, 10}, 0.5f, 4, CapsuleDirection::X);
         },
         {1.5f, 0, 0},
         {0, 0, 1},
         {1.5f, 0, 9.5f},
         {0, 0, -1}},
        {"capsule end",
         [&] {
             capsule("C", {0, 0, 10}, 0.5f, 4, CapsuleDirection::X);
         },
         {1.8f, 0, 0},
         {0, 0, 1},
         {1.8f, 0, 9.6f},
         {0.6f, 0, -0.8f}},
        {"capsule from its end",
         [&] {
             capsule("C", {0, 0, 10}, 0.5f, 4, CapsuleDirection::Z);
         },
         {0, 0, 0},
         {0, 0, 1},
         {0, 0, 8},
         {0, 0, -1}},
        {"scaled object",
         [&] {
             box("B", {0, 0, 10})->transform().setLocalScale({4, 4, 4});
         },
         {0, 0, 0},
         {0, 0, 1},
         {0, 0, 8},
         {0, 0, -1}},
        {"centre offset",
         [&] {
             box("B", {0, 0, 10})->center = {0, 0, -2};
         },
         {0, 0, 0},
         {0, 0, 1},
         {0, 0, 7.5f},
         {0, 0, -1}},
        {"flat ground from above",
         [&] {
             box("G", {0, 0, 0}, {100, 0, 100});
         },
         {3, 50, 4},
         {0, -1, 0},
         {3, 0, 4},
         {0, 1, 0}},
        {"unnormalised direction",
         [&] {
             sphere("S", {0, 10, 0}, 1);
         },
         {0, 0, 0},
         {0, 7, 0},
         {0, 9, 0},
         {0, -1, 0}},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        scene->clear();
        c.build();
        Physics::syncTransforms();
        RaycastHit hit;
        ASSERT_TRUE(Physics::raycast(c.origin, c.direction, hit));
        expectNear(hit.point, c.point);
        expectNear(hit.normal, c.normal);
        EXPECT_NEAR(hit.distance, Vector3::distance(c.origin, c.point), 1e-4f);
    }
}

TEST_F(Raycast, DisabledInactiveTriggerAndIgnoredLayerCollidersAreSkipped) {
    GameObject* parent = object("Group", {});
    GameObject* nearObject = object("Near", {0, 0, 5}, "near", &parent->transform());
    auto* nearCollider = nearObject->addComponent<SphereCollider>();
    box("Far", {0, 0, 20}, {1, 1, 1}, "far");

    struct Case {
        const char* name;
        std::function<void(bool)> set;  // true: skip the near collider, false: restore it
        int mask;
    } cases[] = {
        {"collider disabled", [&](bool skip) { nearCollider->setEnabled(!skip); }, Physics::DefaultRaycastLayers},
        {"object inactive", [&](bool skip) { nearObject->setActive(!skip); }, Physics::DefaultRaycastLayers},
        {"parent inactive", [&](bool skip) { parent->setActive(!skip); }, Physics::DefaultRaycastLayers},
        {"trigger", [&](bool skip) { nearCollider->isTrigger = skip; }, Physics::DefaultRaycastLayers},
        {"Ignore Raycast layer", [&](bool skip) { nearObject->setLayer(skip ? LayerMask::IgnoreRaycast : 0); },
         Physics::DefaultRaycastLayers},
        {"layer left out of the mask", [&](bool skip) { nearObject->setLayer(skip ? LayerMask::Water : 0); },
         ~LayerMask::getMask({"Water"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RaycastHit hit;
        c.set(true);
        Physics::syncTransforms();
        ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit, Physics::infinity, c.mask));
        EXPECT_EQ(hit.gameObject()->tag(), "far");
        c.set(false);
        Physics::syncTransforms();
        ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit, Physics::infinity, c.mask));
        EXPECT_EQ(hit.gameObject()->tag(), "near");
    }
    // An explicit mask reaches the Ignore Raycast layer.
    nearObject->setLayer(LayerMask::IgnoreRaycast);
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit, Physics::infinity, Physics::AllLayers));
    EXPECT_EQ(hit.gameObject()->tag(), "near");
}

TEST_F(Raycast, RayStartingInsideAColliderPassesThroughIt) {
    // The camera sits inside the copter's colliders; its rays must reach the battlefield.
    std::function<void()> shells[] = {
        [&] {
            box("Cabin", {0, 0, 0}, {3, 3, 3});
        },
        [&] {
            sphere("Bubble", {0, 0, 1}, 2);
        },
        [&] {
            capsule("Tube", {0, 0, 0}, 1, 6, CapsuleDirection::Z);
        },
    };
    for (auto& shell : shells) {
        scene->clear();
        shell();
        box("Target", {0, 0, 40}, {2, 2, 2}, "target");
        RaycastHit hit;
        ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit));
        EXPECT_EQ(hit.gameObject()->tag(), "target");
        EXPECT_NEAR(hit.distance, 39, 1e-4f);
    }
}

TEST_F(Raycast, MissClearsTheHitRecord) {
    sphere("Target", {0, 0, 10});
    struct Case {
        const char* name;
        Vector3 origin, direction;
        float maxDistance;
    } cases[] = {
        {"nothing that way", {0, 0, 0}, {0, 1, 0}, Physics::infinity},
        {"too short", {0, 0, 0}, {0, 0, 1}, 9.4f},
        {"zero direction", {0, 0, 0}, {0, 0, 0}, Physics::infinity},
        {"zero distance", {0, 0, 0}, {0, 0, 1}, 0},
        {"negative distance", {0, 0, 0}, {0, 0, 1}, -5},
        {"not a number", {std::nanf(""), 0, 0}, {0, 0, 1}, Physics::infinity},
        {"pointing away", {0, 0, 20}, {0, 0, 1}, Physics::infinity},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RaycastHit hit;
        ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit));  // a filled record first
        EXPECT_FALSE(Physics::raycast(c.origin, c.direction, hit, c.maxDistance));
        EXPECT_EQ(hit.point, Vector3{});
        EXPECT_EQ(hit.normal, Vector3{});
        EXPECT_EQ(hit.distance, 0);
        EXPECT_FALSE(hit.collider);
        EXPECT_EQ(hit.gameObject(), nullptr);
        EXPECT_EQ(hit.transform(), nullptr);
    }
    EXPECT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, 9.5f));  // the bound itself reaches the surface
}

TEST_F(Raycast, UnboundedRaysReachDistantColliders) {
    box("Mountain", {0, 0, 5000}, {100, 100, 100}, "far");
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 4950, 1e-2f);
    EXPECT_FALSE(Physics::raycast({0, 0, 0}, {0, 0, 1}, 4000.0f));
    // Beyond the internal bound nothing is reached, even by an infinite ray.
    scene->clear();
    box("Beyond", {0, 0, Physics::maxRayDistance * 2}, {10, 10, 10});
    EXPECT_FALSE(Physics::raycast({0, 0, 0}, {0, 0, 1}));
}

TEST_F(Raycast, CollidersFollowTheirMovedParent) {
    GameObject* rig = object("Rig", {});
    GameObject* child = object("Body", {}, "redman", &rig->transform());
    child->transform().setLocalPosition({0, 0, 10});
    child->addComponent<SphereCollider>();
    ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}));

    // Turned a quarter to the right and moved up: the child is now at (10, 5, 0).
    rig->transform().setPosition({0, 5, 0});
    rig->transform().setRotation(Quaternion::euler(0, 90, 0));
    Physics::syncTransforms();
    EXPECT_FALSE(Physics::raycast({0, 0, 0}, {0, 0, 1}));
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast({0, 5, 0}, {1, 0, 0}, hit));
    EXPECT_EQ(hit.gameObject(), child);
    EXPECT_NEAR(hit.distance, 9.5f, 1e-4f);

    // Without an explicit sync the next frame picks the move up by itself.
    rig->transform().setPosition({0, -5, 0});
    Time::beginFrame(1.0 / 60);
    EXPECT_FALSE(Physics::raycast({0, 5, 0}, {1, 0, 0}));
    EXPECT_TRUE(Physics::raycast({0, -5, 0}, {1, 0, 0}));

    // The parent's scale reaches the shape.
    rig->transform().setLocalScale({3, 3, 3});
    Physics::syncTransforms();
    ASSERT_TRUE(Physics::raycast({0, -5, 0}, {1, 0, 0}, hit));
    EXPECT_NEAR(hit.distance, 30 - 1.5f, 1e-3f);
}

TEST_F(Raycast, DestroyedObjectsColliderIsGoneAndOldHitsReadBackAsNone) {
    SphereCollider* target = sphere("Soldier", {0, 0, 10}, 0.5f, "redman");
    box("Wall", {0, 0, 30});
    RaycastHit kept;
    ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, kept));
    EXPECT_EQ(kept.gameObject()->tag(), "redman");
    size_t before = PhysicsWorld::instance().colliderCount();

    scene->destroy(target->gameObject());
    scene->flushDestroys(0);
    EXPECT_EQ(PhysicsWorld::instance().colliderCount(), before - 1);
    EXPECT_FALSE(kept.collider);
    EXPECT_EQ(kept.gameObject(), nullptr);
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.gameObject()->name(), "Wall");
}

TEST_F(Raycast, ShapeFieldChangesApplyAtTheNextSync) {
    // A wrecked prop's box drops its centre: y becomes -0.5 times the old value.
    BoxCollider* prop = box("Prop", {0, 0, 0}, {2, 2, 2});
    prop->center = {0, 2, 0};
    Physics::syncTransforms();
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast({0, 50, 0}, {0, -1, 0}, hit));
    EXPECT_NEAR(hit.point.y, 3, 1e-4f);
    prop->center.y *= -0.5f;
    prop->size = {2, 4, 2};
    Physics::syncTransforms();
    ASSERT_TRUE(Physics::raycast({0, 50, 0}, {0, -1, 0}, hit));
    EXPECT_NEAR(hit.point.y, 1, 1e-4f);
}

TEST_F(Raycast, ClonedObjectsCarryTheirOwnColliders) {
    SphereCollider* original = sphere("Soldier", {0, 0, 10}, 0.5f, "redman");
    GameObject* copy = scene->clone(*original->gameObject(), {5, 0, 10}, Quaternion::identity());
    ASSERT_NE(copy->getComponent<SphereCollider>(), nullptr);
    Physics::syncTransforms();
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast({5, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.gameObject(), copy);
    EXPECT_EQ(hit.gameObject()->tag(), "redman");

    scene->destroy(original->gameObject());
    scene->flushDestroys(0);
    EXPECT_FALSE(Physics::raycast({0, 0, 0}, {0, 0, 1}));
    EXPECT_TRUE(Physics::raycast({5, 0, 0}, {0, 0, 1}));
}
