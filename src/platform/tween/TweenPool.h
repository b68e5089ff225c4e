#pragma once
#include <cstddef>
#include <memory>
#include <vector>

namespace rl {

// Fixed-address storage for pooled tweens: objects are made in chunks and never move or get freed while the
// pool lives, so handles can always read an object's generation.
template <class T>
class TweenPool {
public:
    // Grows to at least this many objects.
    void reserve(size_t count) {
        if (count <= capacity_) return;
        const size_t add = count - capacity_;
        chunks_.push_back(std::unique_ptr<T[]>(new T[add]));
        free_.reserve(count);
        T* chunk = chunks_.back().get();
        for (size_t i = add; i-- > 0;)
            free_.push_back(&chunk[i]);
        capacity_ = count;
    }
    // A free object, or nullptr when all are in use.
    T* acquire() {
        if (free_.empty()) return nullptr;
        T* t = free_.back();
        free_.pop_back();
        return t;
    }
    void release(T* t) { free_.push_back(t); }

    size_t capacity() const { return capacity_; }
    size_t inUse() const { return capacity_ - free_.size(); }

private:
    std::vector<std::unique_ptr<T[]>> chunks_;
    std::vector<T*> free_;
    size_t capacity_ = 0;
};

}  // namespace rl
