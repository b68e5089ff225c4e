#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/Object.h"
#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"

namespace rl {

class Scene;

namespace detail {
// A class that declares RL_COMPONENT itself is found by its registered type; anything else (an unregistered
// subclass, an interface) falls back to RTTI.
template <class T>
concept OwnRegisteredType = requires {
    typename T::RegisteredType;
}
&&std::is_same_v<typename T::RegisteredType, T>;

}  // namespace detail

// The component as T, or nullptr when it is not one; by registered type where T has its own.
template <class T>
T* componentCast(Component* c) {
    if constexpr (detail::OwnRegisteredType<T>)
        return c && c->isA(T::staticType()) ? static_cast<T*>(c) : nullptr;
    else
        return dynamic_cast<T*>(c);
}
template <class T>
const T* componentCast(const Component* c) {
    return componentCast<T>(const_cast<Component*>(c));
}

// A node of the scene: name, tag, active flag, one transform, components in the order they were added.
class GameObject : public Object {
public:
    GameObject(Scene& scene, std::string name);
    ~GameObject() override;
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void setLayer(int layer) { layer_ = layer; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void setActive(bool value);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene& scene() const { return *scene_; }
    bool isBeingDestroyed() const { return destroyed_; }

    // Adds a component and runs its awake (and onEnable when active) at once.
    template <class T, class... Args>
    T* addComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        attach(std::move(c), true);
        return raw;
    }
    // Adds a component without running its hooks; the loader calls Scene::runCreationHooks afterwards.
    Component* attachComponent(std::unique_ptr<Component> c, bool runHooks);

    template <class T>
    T* getComponent() const {
        for (auto& c : components_)
            if (auto* t = componentCast<T>(c.get()); t && !c->isBeingDestroyed()) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = componentCast<T>(c.get()); t && !c->isBeingDestroyed()) out.push_back(t);
        return out;
    }
    // Depth first, this object first; inactive objects only when asked.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (T* t = getComponent<T>()) return t;
        for (size_t i = 0; i < transform_.childCount(); ++i)
            if (T* t = transform_.getChild(i).gameObject()->getComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) {
        std::vector<T*> out;
        collectInChildren<T>(out, includeInactive);
        return out;
    }
    // The same into a caller's buffer (cleared first), so code that runs during play can keep its capacity.
    template <class T>
    void getComponentsInChildren(std::vector<T*>& out, bool includeInactive) {
        out.clear();
        collectInChildren<T>(out, includeInactive);
    }
    template <class T>
    T* getComponentInParent() {
        for (GameObject* o = this; o; o = o->transform_.parent() ? o->transform_.parent()->gameObject() : nullptr)
            if (T* t = o->getComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    Component* findComponentByType(std::string_view typeName) const;

    // Engine-wide helpers over the current scene.
    static GameObject* find(std::string_view nameOrPath);
    static std::vector<GameObject*> findGameObjectsWithTag(std::string_view tag);
    static GameObject* findWithTag(std::string_view tag);

private:
    friend class Scene;
    friend class Transform;
    void attach(std::unique_ptr<Component> c, bool runHooks);
    template <class T>
    void collectInChildren(std::vector<T*>& out, bool includeInactive) {
        if (!includeInactive && !activeInHierarchy()) return;
        for (auto& c : components_)
            if (auto* t = componentCast<T>(c.get()); t && !c->isBeingDestroyed()) out.push_back(t);
        for (size_t i = 0; i < transform_.childCount(); ++i)
            transform_.getChild(i).gameObject()->collectInChildren<T>(out, includeInactive);
    }

    Scene* scene_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool destroyed_ = false;
    uint64_t creationOrder_ = 0;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace rl
