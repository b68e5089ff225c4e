#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/Object.h"
#include "platform/core/Ref.h"

namespace rl {

class GameObject;
class Transform;
class TypeInfo;

// Behaviour attached to a scene object. The scene calls the hooks; components never call them on each other.
class Component : public Object {
public:
    Component() = default;
    Component(const Component& other);
    ~Component() override;

    // Lifecycle hooks, in the order the scene calls them.
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void fixedUpdate() {}
    virtual void update() {}
    virtual void lateUpdate() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    virtual void onApplicationQuit() {}

    GameObject* gameObject() const { return gameObject_; }
    Transform& transform() const;
    const std::string& name() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool value);
    bool isActiveAndEnabled() const;

    // Registered type of the concrete class (fields, by-name methods); every registered component overrides it.
    virtual const TypeInfo& typeInfo() const;
    // Whether the registered type is the given one or derives from it (no RTTI walk).
    bool isA(const TypeInfo& type) const;
    // A copy of this component's state, used when a live object is cloned; registered components override it.
    virtual std::unique_ptr<Component> clone() const;

    // Scene bookkeeping.
    bool hasStarted() const { return started_; }
    bool isBeingDestroyed() const { return destroyed_; }

    static const TypeInfo& staticType();

private:
    friend class GameObject;
    friend class Scene;
    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledNotified_ = false;  // onEnable was the last of onEnable/onDisable we called
    bool destroyed_ = false;
    uint32_t tickIndex_ = 0;                                        // position in the scene's list of all components
    uint32_t hookIndex_[3] = {UINT32_MAX, UINT32_MAX, UINT32_MAX};  // positions in its update, late and fixed lists
};

}  // namespace rl
