#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/scene/Scene.h"
#include "platform/scene/SceneTestComponents.h"

using namespace rl;
using test::HookRecorder;
using testing::ElementsAre;

namespace {
struct SceneFixture : testing::Test {
    Scene scene;
    void SetUp() override {
        scene.makeCurrent();
        HookRecorder::journal().clear();
    }
    HookRecorder* recorder(GameObject* o, std::string label) {
        auto* r = o->addComponent<HookRecorder>();
        r->label = std::move(label);
        return r;
    }
    void frame() {
        scene.runStarts();
        scene.update();
        scene.lateUpdate();
        scene.flushDestroys(1.0f / 60);
    }
};
}  // namespace

TEST_F(SceneFixture, HooksRunInLifecycleOrderAndDestroyIsDeferredToTheEndOfTheFrame) {
    GameObject* o = scene.createObject("o");
    HookRecorder* r = o->addComponent<HookRecorder>();
    frame();
    scene.destroy(o);
    EXPECT_TRUE(Ref<HookRecorder>(r));  // still alive until the frame ends
    Ref<HookRecorder> handle(r);
    frame();
    EXPECT_FALSE(handle);
    EXPECT_EQ(handle.get(), nullptr);
    // awake's label is the default: fields are set after addComponent returns.
    EXPECT_THAT(HookRecorder::journal(), ElementsAre("r.awake", "r.onEnable", "r.start", "r.update", "r.lateUpdate",
                                                     "r.update", "r.lateUpdate", "r.onDisable", "r.onDestroy"));
}

TEST_F(SceneFixture, DeactivatingAParentDisablesChildrenAndReactivatingEnablesOnlyEnabledOnes) {
    GameObject* top = scene.createObject("top");
    GameObject* kid = scene.createObject("kid", &top->transform());
    HookRecorder* a = recorder(kid, "a");
    HookRecorder* b = recorder(kid, "b");
    b->setEnabled(false);
    HookRecorder::journal().clear();

    top->setActive(false);
    EXPECT_FALSE(kid->activeInHierarchy());
    EXPECT_TRUE(kid->activeSelf());
    EXPECT_FALSE(a->isActiveAndEnabled());
    frame();  // inactive: no start, no update
    top->setActive(true);
    EXPECT_THAT(HookRecorder::journal(), ElementsAre("a.onDisable", "a.onEnable"));
}

TEST_F(SceneFixture, InactiveObjectsStillAwakeButStartOnlyOnceActive) {
    GameObject* o = scene.createObject("o");
    o->setActive(false);
    recorder(o, "w");
    frame();
    o->setActive(true);
    frame();
    EXPECT_THAT(HookRecorder::journal(), ElementsAre("r.awake", "w.onEnable", "w.start", "w.update", "w.lateUpdate"));
}

TEST_F(SceneFixture, FindByTagListsActiveObjectsInCreationOrderAndFindByNameSkipsInactive) {
    GameObject* a = scene.createObject("a");
    GameObject* b = scene.createObject("b");
    GameObject* c = scene.createObject("c", &b->transform());
    for (GameObject* o : {c, a, b})
        o->setTag("redman");
    EXPECT_EQ(GameObject::findGameObjectsWithTag("redman"), (std::vector<GameObject*>{a, b, c}));
    b->setActive(false);
    EXPECT_EQ(GameObject::findGameObjectsWithTag("redman"), (std::vector<GameObject*>{a}));
    EXPECT_EQ(GameObject::find("c"), nullptr);
    b->setActive(true);
    EXPECT_EQ(GameObject::find("b/c"), c);
    EXPECT_EQ(GameObject::find("c"), c);
}

TEST_F(SceneFixture, CloneCopiesFieldsAndPointsInternalReferencesAtTheCopy) {
    GameObject* root = scene.createObject("squad");
    GameObject* member = scene.createObject("member", &root->transform());
    GameObject* outsider = scene.createObject("outsider");
    member->transform().setLocalPosition({1, 2, 3});
    HookRecorder* inner = recorder(root, "inner");
    inner->buddy = member;
    HookRecorder* outer = recorder(member, "outer");
    outer->buddy = outsider;
    outer->setEnabled(false);
    HookRecorder::journal().clear();

    GameObject* copy = scene.clone(*root, Vector3{5, 0, 0}, Quaternion::identity());
    EXPECT_EQ(copy->name(), "squad(Clone)");
    GameObject* copiedMember = copy->transform().find("member")->gameObject();
    ASSERT_NE(copiedMember, member);
    EXPECT_EQ(copiedMember->transform().position().x, 6.0f);
    auto* copiedInner = copy->getComponent<HookRecorder>();
    auto* copiedOuter = copiedMember->getComponent<HookRecorder>();
    EXPECT_EQ(copiedInner->buddy.get(), copiedMember);  // inside the tree: remapped
    EXPECT_EQ(copiedOuter->buddy.get(), outsider);      // outside the tree: kept
    EXPECT_FALSE(copiedOuter->enabled());
    EXPECT_THAT(HookRecorder::journal(), ElementsAre("inner.awake", "outer.awake", "inner.onEnable"));
}

TEST_F(SceneFixture, ALaterCloneRemapsOnlyItsOwnTree) {
    GameObject* squad = scene.createObject("squad");
    GameObject* member = scene.createObject("member", &squad->transform());
    recorder(squad, "inner")->buddy = member;
    GameObject* spotter = scene.createObject("spotter");
    recorder(spotter, "spotter")->buddy = member;  // points into the squad, from outside it

    GameObject* squadCopy = scene.clone(*squad, Vector3{}, Quaternion::identity());
    GameObject* spotterCopy = scene.clone(*spotter, Vector3{}, Quaternion::identity());
    EXPECT_NE(squadCopy->getComponent<HookRecorder>()->buddy.get(), member);
    EXPECT_EQ(spotterCopy->getComponent<HookRecorder>()->buddy.get(), member);
}

TEST_F(SceneFixture, HandlesToDestroyedObjectsStayNoneWhenTheSlotIsReused) {
    GameObject* first = scene.createObject("first");
    Ref<GameObject> stale(first);
    scene.destroy(first);
    frame();
    GameObject* second = scene.createObject("second");
    EXPECT_FALSE(stale);
    EXPECT_NE(stale.id(), Ref<GameObject>(second).id());
}

TEST_F(SceneFixture, DelayedDestroyWaitsItsScaledTime) {
    GameObject* o = scene.createObject("o");
    Ref<GameObject> handle(o);
    scene.destroy(o, 0.05f);
    frame();
    frame();
    EXPECT_TRUE(handle);
    frame();
    frame();
    EXPECT_FALSE(handle);
}
