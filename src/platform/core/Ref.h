#pragma once
#include <type_traits>

#include "platform/core/Object.h"

namespace rl {

// A non-owning, generation-checked reference to a scene object or component. Reads back as none once the
// target is destroyed, so game code may test it like a pointer and never touches freed memory.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : id_(target ? static_cast<const Object*>(target)->id() : ObjectId{}) {}
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
    Ref(const Ref<U>& other) : Ref(other.get()) {}

    T* get() const { return static_cast<T*>(Object::resolve(id_)); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    bool operator==(const T* p) const { return get() == p; }

    ObjectId id() const { return id_; }
    void reset() { id_ = {}; }

private:
    ObjectId id_;
};

}  // namespace rl
