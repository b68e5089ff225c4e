/*
 * Links objects to their scene: attached components join its lists and leave them when the object
 * dies, and active changes are passed on so the scene can run hooks. Attaching sets the owner,
 * registers, then optionally awakens. Static lookups return null or an empty list without a
 * current scene.
 */
#include "platform/scene/GameObject.h"

#include <cassert>

#include "platform/content/TypeInfo.h"
#include "platform/scene/Scene.h"

namespace rl {

GameObject::GameObject(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)), transform_(this) {}

GameObject::~GameObject() {
    // The scene's lists hold raw pointers, so they must let go before components_ is freed.
    for (auto& c : components_)
        scene_->unregisterComponent(*c);
}

bool GameObject::activeInHierarchy() const {
    for (const GameObject* o = this; o; o = o->transform_.parentObject_)
        if (!o->activeSelf_) return false;
    return true;
}

void GameObject::setActive(bool value) {
    if (activeSelf_ == value) return;
    // Taken before the flag flips: under an inactive parent it is false before and after, so no
    // hooks run.
    bool wasActive = activeInHierarchy();
    activeSelf_ = value;
    scene_->notifyActiveChanged(*this, wasActive);
}

Component* GameObject::attachComponent(std::unique_ptr<Component> c, bool runHooks) {
    Component* raw = c.get();
    attach(std::move(c), runHooks);
    return raw;
}

void GameObject::attach(std::unique_ptr<Component> c, bool runHooks) {
    assert(c && !c->gameObject_);
    c->gameObject_ = this;
    Component& ref = *c;
    components_.push_back(std::move(c));
    scene_->registerComponent(ref);
    if (runHooks) {
        // Set first because updateEnabledState ignores unawoken components. One that disables
        // itself in awake gets no onEnable.
        ref.awoken_ = true;
        ref.awake();
        scene_->updateEnabledState(ref);
    }
}

Component* GameObject::findComponentByType(std::string_view typeName) const {
    for (auto& c : components_)
        if (!c->isBeingDestroyed())
            for (const TypeInfo* t = &c->typeInfo(); t; t = t->base())
                if (t->name() == typeName) return c.get();
    return nullptr;
}

GameObject* GameObject::find(std::string_view nameOrPath) {
    Scene* s = Scene::current();
    return s ? s->find(nameOrPath) : nullptr;
}

std::vector<GameObject*> GameObject::findGameObjectsWithTag(std::string_view tag) {
    Scene* s = Scene::current();
    return s ? s->findWithTag(tag) : std::vector<GameObject*>{};
}

GameObject* GameObject::findWithTag(std::string_view tag) {
    auto all = findGameObjectsWithTag(tag);
    return all.empty() ? nullptr : all.front();
}

}  // namespace rl
