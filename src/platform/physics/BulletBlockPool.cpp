#include "platform/physics/BulletBlockPool.h"

#include <LinearMath/btAlignedAllocator.h>

#include <cstdint>
#include <cstdlib>
#include <new>

namespace rl {
namespace {

constexpr std::size_t kHeader = 16;  // keeps blocks 16-byte aligned, as malloc's are
constexpr std::size_t kGranule = 16;
constexpr std::size_t kClasses = 32;  // blocks up to 512 bytes come from free lists
constexpr std::size_t kChunkBytes = 64 * 1024;
constexpr uint32_t kLarge = UINT32_MAX;

struct FreeBlock {
    FreeBlock* next;
};

FreeBlock* gFree[kClasses] = {};
char* gChunk = nullptr;  // the chunk being carved, and what is left of it
std::size_t gChunkLeft = 0;
std::size_t gLive = 0;
bool gInstalled = false;

uint32_t& classOf(void* block) {
    return *reinterpret_cast<uint32_t*>(static_cast<char*>(block) - kHeader);
}

void* carve(std::size_t bytes) {
    if (gChunkLeft < bytes) {
        gChunk = static_cast<char*>(std::malloc(kChunkBytes));
        if (!gChunk) throw std::bad_alloc();
        gChunkLeft = kChunkBytes;
    }
    void* p = gChunk;
    gChunk += bytes;
    gChunkLeft -= bytes;
    return p;
}

void* bulletAlloc(std::size_t size) {
    return BulletBlockPool::allocate(size);
}
void bulletFree(void* block) {
    BulletBlockPool::release(block);
}

}  // namespace

void BulletBlockPool::install() {
    if (gInstalled) return;
    gInstalled = true;
    btAlignedAllocSetCustom(bulletAlloc, bulletFree);
}

void* BulletBlockPool::allocate(std::size_t size) {
    const std::size_t granules = (size + kGranule - 1) / kGranule;
    char* base;
    uint32_t cls;
    if (granules < kClasses) {
        cls = static_cast<uint32_t>(granules);
        if (FreeBlock* f = gFree[cls]) {
            gFree[cls] = f->next;
            base = reinterpret_cast<char*>(f) - kHeader;
        } else {
            base = static_cast<char*>(carve(kHeader + cls * kGranule));
        }
    } else {
        cls = kLarge;
        base = static_cast<char*>(std::malloc(kHeader + size));
        if (!base) return nullptr;
    }
    ++gLive;
    void* block = base + kHeader;
    classOf(block) = cls;
    return block;
}

void BulletBlockPool::release(void* block) {
    if (!block) return;
    --gLive;
    const uint32_t cls = classOf(block);
    if (cls == kLarge) {
        std::free(static_cast<char*>(block) - kHeader);
        return;
    }
    auto* f = static_cast<FreeBlock*>(block);
    f->next = gFree[cls];
    gFree[cls] = f;
}

std::size_t BulletBlockPool::liveBlocks() {
    return gLive;
}

}  // namespace rl
