/*
 * Inline helpers that turn an unset reference or an absent engine service into a skipped call, so
 * callers can chain steps without testing each one. Those that hand back a pointer pass the
 * absence on as null, and the caller must test it.
 */
#pragma once
// Small helpers shared by the game controller's files: null-safe activation, marker placement, the copter's script.
#include <string_view>

#include "platform/core/Engine.h"
#include "platform/core/Ref.h"
#include "platform/scene/GameObject.h"
#include "platform/services/ServiceHub.h"
#include "platform/time/Scheduler.h"
#include "weapons/CopterScript.h"

namespace rl::gamecontroller {

inline Scheduler* scheduler() {
    Engine* engine = Engine::current();
    return engine ? &engine->scheduler() : nullptr;
}

inline void setActive(const Ref<GameObject>& object, bool active) {
    if (GameObject* o = object.get()) o->setActive(active);
}

// Takes a component but switches its whole game object, so the other components on that object go
// on or off with it.
template <class T>
void setActive(const Ref<T>& component, bool active) {
    if (T* c = component.get()) c->gameObject()->setActive(active);
}

inline void placeAt(Transform& t, const Ref<GameObject>& marker) {
    if (GameObject* m = marker.get()) t.setPositionAndRotation(m->transform().position(), m->transform().rotation());
}

inline CopterScript* copterOf(GameObject* copter) {
    return copter ? copter->getComponent<CopterScript>() : nullptr;
}

inline void reportEvent(std::string_view name) {
    if (ServiceHub* hub = ServiceHub::current()) hub->events().reportEvent(name);
}

}  // namespace rl::gamecontroller
