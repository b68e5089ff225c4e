/*
 * Reads a component's state through its owning object and reports a change of its enabled flag to
 * the scene, which calls onEnable or onDisable if due.
 */
#include "platform/scene/Component.h"

#include "platform/content/TypeInfo.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace rl {

// Copies only the enabled flag; owner, lifecycle flags and list positions start fresh, so
// attaching the copy registers it anew.
Component::Component(const Component& other) : Object(other), enabled_(other.enabled_) {}

Component::~Component() = default;

Transform& Component::transform() const {
    return gameObject_->transform();
}

const std::string& Component::name() const {
    return gameObject_->name();
}

void Component::setEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    if (gameObject_) gameObject_->scene().updateEnabledState(*this);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroyed_ && gameObject_ && gameObject_->activeInHierarchy();
}

const TypeInfo& Component::typeInfo() const {
    return staticType();
}

std::unique_ptr<Component> Component::clone() const {
    return nullptr;
}

}  // namespace rl
