#include "platform/core/AllocationCounter.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <new>

// Sanitizers replace malloc themselves; there only the C++ forms are counted.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define RL_COUNT_C_ALLOCATIONS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define RL_COUNT_C_ALLOCATIONS 0
#endif
#endif
#if !defined(RL_COUNT_C_ALLOCATIONS) && defined(__GLIBC__)
#define RL_COUNT_C_ALLOCATIONS 1
#endif
#ifndef RL_COUNT_C_ALLOCATIONS
#define RL_COUNT_C_ALLOCATIONS 0
#endif

#if RL_COUNT_C_ALLOCATIONS
// glibc's own entry points, which the replacements below forward to.
extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* __libc_memalign(size_t, size_t);
void __libc_free(void*);
}
#endif

namespace rl {
namespace {

enum : int { kOff = 0, kAllThreads = 1, kThisThread = 2 };
std::atomic<int> gMode{kOff};
std::atomic<uint64_t> gCount{0};
std::atomic<bool> gCountC{true};
// Initial-exec: reading it never allocates, which matters inside malloc.
__attribute__((tls_model("initial-exec"))) thread_local bool tCountingThread = false;

inline void note() {
    const int mode = gMode.load(std::memory_order_relaxed);
    if (mode == kOff || (mode == kThisThread && !tCountingThread)) return;
    gCount.fetch_add(1, std::memory_order_relaxed);
}

inline void noteC() {
    if (gMode.load(std::memory_order_relaxed) != kOff && gCountC.load(std::memory_order_relaxed)) note();
}

inline void* rawMalloc(std::size_t size) {
#if RL_COUNT_C_ALLOCATIONS
    return __libc_malloc(size);
#else
    return std::malloc(size);
#endif
}

inline void* rawAligned(std::size_t align, std::size_t size) {
#if RL_COUNT_C_ALLOCATIONS
    return __libc_memalign(align, size);
#else
    void* p = nullptr;
    return posix_memalign(&p, align, size) == 0 ? p : nullptr;
#endif
}

// The standard contract: never null, a unique pointer for size 0, the new-handler asked before giving up.
void* allocate(std::size_t size) {
    if (size == 0) size = 1;
    for (;;) {
        if (void* p = rawMalloc(size)) {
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
    if (align < sizeof(void*)) align = sizeof(void*);
    for (;;) {
        if (void* p = rawAligned(align, size)) {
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

inline void release(void* p) noexcept {
#if RL_COUNT_C_ALLOCATIONS
    __libc_free(p);
#else
    std::free(p);
#endif
}

}  // namespace

void AllocationCounter::begin(Scope scope, Forms forms) {
    gCount.store(0, std::memory_order_relaxed);
    gCountC.store(forms == Forms::All, std::memory_order_relaxed);
    tCountingThread = scope == Scope::ThisThread;
    gMode.store(scope == Scope::ThisThread ? kThisThread : kAllThreads, std::memory_order_release);
}

uint64_t AllocationCounter::end() {
    gMode.store(kOff, std::memory_order_release);
    tCountingThread = false;
    return gCount.load(std::memory_order_acquire);
}

uint64_t AllocationCounter::count() {
    return gCount.load(std::memory_order_acquire);
}

bool AllocationCounter::counting() {
    return gMode.load(std::memory_order_relaxed) != kOff;
}

bool AllocationCounter::countsCAllocations() {
    return RL_COUNT_C_ALLOCATIONS != 0;
}

}  // namespace rl

#if RL_COUNT_C_ALLOCATIONS
// The C allocation functions, replaced the way glibc allows: the memory is glibc's, so its free, malloc_usable_size
// and friends keep working on it.
extern "C" {
void* malloc(size_t size) {
    void* p = __libc_malloc(size);
    if (p) rl::noteC();
    return p;
}
void* calloc(size_t count, size_t size) {
    void* p = __libc_calloc(count, size);
    if (p) rl::noteC();
    return p;
}
void* realloc(void* old, size_t size) {
    void* p = __libc_realloc(old, size);
    if (p) rl::noteC();
    return p;
}
void free(void* p) {
    __libc_free(p);
}
void* memalign(size_t align, size_t size) {
    void* p = __libc_memalign(align, size);
    if (p) rl::noteC();
    return p;
}
void* aligned_alloc(size_t align, size_t size) {
    return memalign(align, size);
}
int posix_memalign(void** out, size_t align, size_t size) {
    if (align < sizeof(void*) || (align & (align - 1)) != 0) return EINVAL;
    void* p = __libc_memalign(align, size);
    if (!p) return ENOMEM;
    rl::noteC();
    *out = p;
    return 0;
}
}
#endif

// Both malloc and aligned memory is returned with free, so every delete form ends the same way.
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
    rl::release(p);
}
void operator delete[](void* p) noexcept {
    rl::release(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    rl::release(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    rl::release(p);
}
void operator delete(void* p, std::size_t) noexcept {
    rl::release(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    rl::release(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    rl::release(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    rl::release(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    rl::release(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    rl::release(p);
}
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    rl::release(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    rl::release(p);
}
