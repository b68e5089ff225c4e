#include "platform/core/Engine.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsFixture.h"
#include "platform/physics/Rigidbody.h"

using namespace rl;
using rl::test::expectNear;

namespace {
constexpr float kStep = 0.02f;

class RigidbodyTest : public rl::test::PhysicsFixture {
protected:
    void steps(int n) {
        for (int i = 0; i < n; ++i)
            PhysicsWorld::instance().step(kStep);
    }
    Rigidbody* ball(const std::string& name, const Vector3& position, float mass = 1) {
        SphereCollider* c = sphere(name, position, 0.5f);
        auto* rb = c->gameObject()->addComponent<Rigidbody>();
        rb->mass = mass;
        return rb;
    }
    void ground() { box("Ground", {0, -0.5f, 0}, {100, 1, 100}); }  // top face at y = 0
};
}  // namespace

TEST_F(RigidbodyTest, DynamicBodyFallsUnderGravityAndKinematicOneStays) {
    Rigidbody* falling = ball("Falling", {0, 20, 0});
    Rigidbody* held = ball("Held", {5, 20, 0});
    held->isKinematic = true;
    steps(50);
    // One second of semi-implicit Euler at 0.02 s: drop = g dt^2 n (n + 1) / 2.
    float expectedDrop = 9.81f * kStep * kStep * 50 * 51 / 2;
    EXPECT_NEAR(falling->transform().position().y, 20 - expectedDrop, 0.05f);
    EXPECT_NEAR(falling->velocity().y, -9.81f, 0.05f);
    expectNear(held->transform().position(), {5, 20, 0});
    EXPECT_EQ(held->velocity(), Vector3{});

    // Its collider went with it: a ray across at the new height hits it.
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast({-10, falling->transform().position().y, 0}, {1, 0, 0}, hit));
    EXPECT_EQ(hit.gameObject(), falling->gameObject());
    EXPECT_EQ(hit.rigidbody(), falling);
}

TEST_F(RigidbodyTest, FallingBodyComesToRestOnStaticGround) {
    ground();
    Rigidbody* rb = ball("Rifle", {0, 3, 0});
    steps(200);
    EXPECT_NEAR(rb->transform().position().y, 0.5f, 0.05f);
    EXPECT_LT(rb->velocity().magnitude(), 0.1f);
}

TEST_F(RigidbodyTest, EachForceModeChangesVelocityByItsRule) {
    struct Case {
        ForceMode mode;
        Vector3 expected;  // after the push and one step
    } cases[] = {
        {ForceMode::Impulse, {5, 0, 0}},          // 10 / mass 2
        {ForceMode::VelocityChange, {10, 0, 0}},  // mass ignored
        {ForceMode::Force, {0.1f, 0, 0}},         // 10 / 2 * 0.02
        {ForceMode::Acceleration, {0.2f, 0, 0}},  // 10 * 0.02
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(enumName(c.mode));
        scene->clear();
        Rigidbody* rb = ball("Body", {0, 0, 0}, 2);
        rb->useGravity = false;
        rb->addForce({10, 0, 0}, c.mode);
        steps(1);
        expectNear(rb->velocity(), c.expected, 1e-4f);
        // A force lasts one step only.
        steps(1);
        expectNear(rb->velocity(), c.expected, 1e-4f);
    }
    // Kinematic bodies ignore pushes.
    Rigidbody* rb = ball("Held", {0, 10, 0});
    rb->isKinematic = true;
    rb->addForce({100, 0, 0}, ForceMode::Impulse);
    steps(5);
    expectNear(rb->transform().position(), {0, 10, 0});
}

TEST_F(RigidbodyTest, TorqueImpulseSpinsTheBody) {
    Rigidbody* rb = ball("Spinner", {0, 0, 0});
    rb->useGravity = false;
    rb->addTorque({0, 1, 0}, ForceMode::VelocityChange);
    steps(1);
    EXPECT_NEAR(rb->angularVelocity().y, 1, 5e-3f);
    steps(25);  // half a second at 1 rad/s turns the object
    EXPECT_GT(Quaternion::angle(rb->transform().rotation(), Quaternion::identity()), 20.0f);
}

TEST_F(RigidbodyTest, SwitchingKinematicAtRunTimeStartsAndStopsTheFallWhereTheObjectIs) {
    Rigidbody* rb = ball("Hips", {0, 0, 0});
    rb->isKinematic = true;
    steps(10);
    // The animation moved it while kinematic; the body followed.
    rb->transform().setPosition({5, 10, 0});
    steps(10);
    expectNear(rb->transform().position(), {5, 10, 0});
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast({5, 20, 0}, {0, -1, 0}, hit));
    EXPECT_NEAR(hit.point.y, 10.5f, 1e-4f);

    // Death: the ragdoll goes dynamic and takes an impulse at once.
    rb->isKinematic = false;
    rb->addForce({0, 5, 0}, ForceMode::Impulse);
    EXPECT_NEAR(rb->velocity().y, 5, 1e-4f);
    steps(25);
    Vector3 p = rb->transform().position();
    EXPECT_NEAR(p.x, 5, 1e-4f);
    EXPECT_GT(p.y, 10);  // still rising after half a second at 5 up

    rb->isKinematic = true;
    Vector3 frozen = rb->transform().position();
    steps(25);
    expectNear(rb->transform().position(), frozen);
    EXPECT_EQ(rb->velocity(), Vector3{});
}

TEST_F(RigidbodyTest, WithoutCollisionDetectionABodyFallsThroughTheGround) {
    ground();
    Rigidbody* ghost = ball("Ghost", {0, 3, 0});
    ghost->detectCollisions = false;
    Rigidbody* solid = ball("Solid", {5, 3, 0});
    steps(100);
    EXPECT_LT(ghost->transform().position().y, -3);
    EXPECT_NEAR(solid->transform().position().y, 0.5f, 0.05f);
    // Collision detection back on: it no longer falls through what it meets.
    ghost->transform().setPosition({0, 3, 0});
    ghost->setVelocity({});
    ghost->detectCollisions = true;
    steps(200);
    EXPECT_NEAR(ghost->transform().position().y, 0.5f, 0.05f);
}

TEST_F(RigidbodyTest, GravityIsPerBodyAndWorldWide) {
    Rigidbody* floating = ball("Floating", {0, 0, 0});
    floating->useGravity = false;
    Rigidbody* falling = ball("Falling", {5, 0, 0});
    Physics::setGravity({0, 0, -9.81f});
    steps(50);
    expectNear(floating->transform().position(), {0, 0, 0});
    EXPECT_NEAR(falling->transform().position().y, 0, 1e-4f);
    EXPECT_LT(falling->transform().position().z, -4.5f);
}

TEST_F(RigidbodyTest, NestedBodiesEachEndWhereTheSimulationPutsThem) {
    // A ragdoll: the hips and a thigh below them, both dynamic, fall side by side; the child must not be moved
    // twice (once by its own body, once by its parent's).
    Rigidbody* hips = ball("Hips", {0, 20, 0});
    GameObject* thighObject = object("Thigh", {}, "Untagged", &hips->transform());
    thighObject->transform().setLocalPosition({0, -1, 0});
    thighObject->addComponent<SphereCollider>()->radius = 0.2f;
    auto* thigh = thighObject->addComponent<Rigidbody>();
    steps(50);
    float drop = 9.81f * kStep * kStep * 50 * 51 / 2;
    EXPECT_NEAR(hips->transform().position().y, 20 - drop, 0.05f);
    EXPECT_NEAR(thigh->transform().position().y, 19 - drop, 0.05f);
}

TEST_F(RigidbodyTest, CollidersBelongToTheNearestBodyAbove) {
    Rigidbody* rifle = ball("Rifle", {0, 0, 0});
    GameObject* stock = object("Stock", {}, "Untagged", &rifle->transform());
    auto* stockCollider = stock->addComponent<BoxCollider>();
    auto* lone = box("Crate", {10, 0, 0});
    EXPECT_EQ(stockCollider->attachedRigidbody(), rifle);
    EXPECT_EQ(rifle->gameObject()->getComponent<SphereCollider>()->attachedRigidbody(), rifle);
    EXPECT_EQ(lone->attachedRigidbody(), nullptr);

    // Without its body the collider is static again and still hit by rays.
    rifle->setEnabled(false);
    EXPECT_EQ(stockCollider->attachedRigidbody(), nullptr);
    EXPECT_TRUE(Physics::raycast({0, 10, 0}, {0, -1, 0}));
    rifle->setEnabled(true);
    EXPECT_EQ(stockCollider->attachedRigidbody(), rifle);

    // Moved under another body, it follows that one.
    Rigidbody* other = ball("Other", {0, 10, 0});
    stock->transform().setParent(&other->transform());
    Physics::syncTransforms();
    EXPECT_EQ(stockCollider->attachedRigidbody(), other);
}

TEST_F(RigidbodyTest, ClonedBodyMovesOnItsOwn) {
    Rigidbody* original = ball("Rifle", {0, 0, 0});
    original->useGravity = false;
    GameObject* copy = scene->clone(*original->gameObject(), {10, 0, 0}, Quaternion::identity());
    auto* copyBody = copy->getComponent<Rigidbody>();
    ASSERT_NE(copyBody, nullptr);
    EXPECT_FALSE(copyBody->useGravity);
    copyBody->addForce({0, 1, 0}, ForceMode::VelocityChange);
    steps(50);
    expectNear(original->transform().position(), {0, 0, 0});
    EXPECT_NEAR(copy->transform().position().y, 1, 1e-3f);
    EXPECT_EQ(PhysicsWorld::instance().bodyCount(), 2u);
}

TEST_F(RigidbodyTest, EngineStepsTheWorldOncePerPhysicsTick) {
    scene.reset();
    Engine engine;
    engine.addHook(Engine::Phase::PhysicsStep, [] { PhysicsWorld::instance().step(Time::fixedDeltaTime()); });
    GameObject* o = engine.scene().createObject("Falling");
    o->transform().setPosition({0, 20, 0});
    o->addComponent<SphereCollider>();
    auto* rb = o->addComponent<Rigidbody>();
    for (int i = 0; i < 60; ++i)
        engine.frame(1.0 / 60);
    EXPECT_EQ(engine.physicsTicks(), 50);
    EXPECT_EQ(PhysicsWorld::instance().stepCount(), 50);
    EXPECT_NEAR(rb->transform().position().y, 20 - 9.81f * kStep * kStep * 50 * 51 / 2, 0.05f);
}
