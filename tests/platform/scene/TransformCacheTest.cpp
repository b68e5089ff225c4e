// The world pose is kept between changes: every way of changing a transform, or one above it, must show in what
// its descendants report afterwards, even when they had been read before the change.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "platform/scene/Scene.h"

using namespace rl;

namespace {
// The pose composed afresh from the local values, walking to the root.
Vector3 freshPoint(const Transform& t, Vector3 p) {
    for (const Transform* c = &t; c; c = c->parent())
        p = c->localPosition() + c->localRotation() * Vector3::scale(c->localScale(), p);
    return p;
}
Quaternion freshRotation(const Transform& t) {
    return t.parent() ? freshRotation(*t.parent()) * t.localRotation() : t.localRotation();
}
Vector3 freshScale(const Transform& t) {
    return t.parent() ? Vector3::scale(freshScale(*t.parent()), t.localScale()) : t.localScale();
}

void expectNear(const Vector3& a, const Vector3& b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}

struct Chain {
    Scene scene;
    GameObject* top = scene.createObject("top");
    GameObject* middle = scene.createObject("middle", &top->transform());
    GameObject* leaf = scene.createObject("leaf", &middle->transform());
    GameObject* other = scene.createObject("other");
    Chain() {
        scene.makeCurrent();
        top->transform().setPosition({1, 2, 3});
        top->transform().setEulerAngles({10, 20, 30});
        top->transform().setLocalScale({2, 1, 3});
        middle->transform().setLocalPosition({0, 1, 2});
        middle->transform().setLocalEulerAngles({0, 45, 0});
        leaf->transform().setLocalPosition({1, 0, 0});
        leaf->transform().setLocalScale({1, 2, 1});
        other->transform().setPosition({-5, 0, 7});
        other->transform().setEulerAngles({0, -90, 0});
    }
};

struct Change {
    const char* name;
    std::function<void(Chain&)> apply;
};
}  // namespace

TEST(TransformCache, DescendantsReadBeforeAChangeReportThePoseAfterIt) {
    const Change changes[] = {
        {"top local position",
         [](Chain& c) {
             c.top->transform().setLocalPosition({4, 5, 6});
         }},
        {"top world position",
         [](Chain& c) {
             c.top->transform().setPosition({-1, 0, 9});
         }},
        {"top local rotation", [](Chain& c) { c.top->transform().setLocalRotation(Quaternion::euler(0, 0, 90)); }},
        {"top local euler",
         [](Chain& c) {
             c.top->transform().setLocalEulerAngles({5, 0, 0});
         }},
        {"top scale",
         [](Chain& c) {
             c.top->transform().setLocalScale({1, 4, 1});
         }},
        {"middle world rotation", [](Chain& c) { c.middle->transform().setRotation(Quaternion::euler(30, 0, 0)); }},
        {"middle translate",
         [](Chain& c) {
             c.middle->transform().translate({0, 0, 2});
         }},
        {"middle rotate",
         [](Chain& c) {
             c.middle->transform().rotate({0, 30, 0}, Space::World);
         }},
        {"middle rotate around",
         [](Chain& c) {
             c.middle->transform().rotateAround({}, {0, 1, 0}, 60);
         }},
        {"top look at",
         [](Chain& c) {
             c.top->transform().lookAt(Vector3{9, 9, 9});
         }},
        {"leaf itself",
         [](Chain& c) {
             c.leaf->transform().setPositionAndRotation({3, 3, 3}, Quaternion::euler(0, 90, 0));
         }},
        {"middle under other", [](Chain& c) { c.middle->transform().setParent(&c.other->transform()); }},
        {"middle under other, keep local",
         [](Chain& c) { c.middle->transform().setParent(&c.other->transform(), false); }},
        {"middle to the root, keep local", [](Chain& c) { c.middle->transform().setParent(nullptr, false); }},
        {"leaf under other, keep local", [](Chain& c) { c.leaf->transform().setParent(&c.other->transform(), false); }},
        {"twice in a row",
         [](Chain& c) {
             c.top->transform().setLocalPosition({7, 7, 7});
             c.middle->transform().setLocalScale({3, 3, 3});
         }},
    };
    for (const Change& change : changes) {
        Chain c;
        const Transform& leaf = c.leaf->transform();
        // Read everything first so every level holds a kept pose.
        (void)leaf.position();
        (void)c.other->transform().position();
        change.apply(c);
        SCOPED_TRACE(change.name);
        expectNear(leaf.position(), freshPoint(leaf, {}), "position");
        expectNear(leaf.transformPoint({1, 2, 3}), freshPoint(leaf, {1, 2, 3}), "transformPoint");
        expectNear(leaf.lossyScale(), freshScale(leaf), "lossyScale");
        const Quaternion q = leaf.rotation(), f = freshRotation(leaf);
        EXPECT_NEAR(std::fabs(Quaternion::dot(q, f)), 1.0f, 1e-5f);
        expectNear(c.middle->transform().forward(), freshRotation(c.middle->transform()) * Vector3::forward(),
                   "middle forward");
    }
}

TEST(TransformCache, AClonePlacedElsewhereReportsItsOwnPose) {
    Chain c;
    (void)c.leaf->transform().position();
    GameObject* copy = c.scene.clone(*c.top, Vector3{20, 0, 0}, Quaternion::identity());
    Transform* copyLeaf = copy->transform().find("middle/leaf");
    ASSERT_NE(copyLeaf, nullptr);
    expectNear(copyLeaf->position(), freshPoint(*copyLeaf, {}), "clone leaf");
    expectNear(c.leaf->transform().position(), freshPoint(c.leaf->transform(), {}), "original leaf");
}
