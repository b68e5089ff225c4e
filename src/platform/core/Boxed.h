#pragma once
#include <memory>
#include <utility>

namespace rl {

// An owning pointer that copies its pointee, so a component can keep a part behind a forward declaration and stay
// copyable (components are cloned by copy). Always holds a value. T must be complete wherever a Boxed<T> is made,
// copied or destroyed: the owner declares its constructors and destructor and defaults them in its .cpp.
template <class T>
class Boxed {
public:
    Boxed() : p_(std::make_unique<T>()) {}
    Boxed(const Boxed& other) : p_(std::make_unique<T>(*other.p_)) {}
    Boxed& operator=(const Boxed& other) {
        if (this != &other) *p_ = *other.p_;
        return *this;
    }
    ~Boxed() = default;

    T& operator*() const { return *p_; }
    T* operator->() const { return p_.get(); }
    T* get() const { return p_.get(); }

private:
    std::unique_ptr<T> p_;
};

}  // namespace rl
