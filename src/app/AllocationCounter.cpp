#include "app/AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace rl {
namespace {

std::atomic<bool> gCounting{false};
std::atomic<uint64_t> gCount{0};

inline void note() {
    if (gCounting.load(std::memory_order_relaxed)) gCount.fetch_add(1, std::memory_order_relaxed);
}

// The standard contract: never null, a unique pointer for size 0, the new-handler asked before giving up.
void* allocate(std::size_t size) {
    if (size == 0) size = 1;
    for (;;) {
        if (void* p = std::malloc(size)) {
            note();
            return p;
        }
        std::new_handler handler = std::get_new_handler();
        if (!handler) throw std::bad_alloc();
        handler();
    }
}

void* allocateAligned(std::size_t size, std::align_val_t alignment) {
    if (size == 0) size = 1;
    std::size_t align = static_cast<std::size_t>(alignment);
    if (align < sizeof(void*)) align = sizeof(void*);  // what posix_memalign accepts
    for (;;) {
        void* p = nullptr;
        if (posix_memalign(&p, align, size) == 0) {
            note();
            return p;
        }
        std::new_handler handler = std::get_new_handler();
        if (!handler) throw std::bad_alloc();
        handler();
    }
}

void* allocateNoThrow(std::size_t size) noexcept {
    try {
        return allocate(size);
    } catch (...) {
        return nullptr;
    }
}

void* allocateAlignedNoThrow(std::size_t size, std::align_val_t alignment) noexcept {
    try {
        return allocateAligned(size, alignment);
    } catch (...) {
        return nullptr;
    }
}

}  // namespace

void AllocationCounter::begin() {
    gCount.store(0, std::memory_order_relaxed);
    gCounting.store(true, std::memory_order_release);
}

uint64_t AllocationCounter::end() {
    gCounting.store(false, std::memory_order_release);
    return gCount.load(std::memory_order_acquire);
}

bool AllocationCounter::counting() {
    return gCounting.load(std::memory_order_relaxed);
}

}  // namespace rl

// Both malloc and posix_memalign memory is returned with free, so every delete form ends the same way.
void* operator new(std::size_t size) {
    return rl::allocate(size);
}
void* operator new[](std::size_t size) {
    return rl::allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return rl::allocateNoThrow(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return rl::allocateNoThrow(size);
}
void* operator new(std::size_t size, std::align_val_t alignment) {
    return rl::allocateAligned(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return rl::allocateAligned(size, alignment);
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return rl::allocateAlignedNoThrow(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return rl::allocateAlignedNoThrow(size, alignment);
}

void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(p);
}
