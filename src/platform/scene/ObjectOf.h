#pragma once
#include "platform/core/Ref.h"
#include "platform/scene/GameObject.h"

namespace rl {

// The object a referenced component sits on, or null when the reference is empty or its target is gone.
template <class T>
GameObject* objectOf(const Ref<T>& component) {
    T* c = component.get();
    return c ? c->gameObject() : nullptr;
}

}  // namespace rl
