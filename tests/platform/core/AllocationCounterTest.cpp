#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <new>
#include <string>
#include <thread>

#include "platform/core/AllocationCounter.h"
#include "support/AllocationCounting.h"

using namespace rl;

namespace {
// Kept where the optimiser cannot see, so no allocation is folded away.
void* volatile gSink = nullptr;

void keepAndFree(void* p) {
    gSink = p;
    std::free(gSink);
}

struct Kind {
    const char* name;
    bool cForm;  // counted only where the C allocator is ours to replace (not under sanitizers)
    std::function<void()> allocate;
};
}  // namespace

TEST(AllocationCounter, CountsEveryFormOfHeapAllocationOnce) {
    const Kind kinds[] = {
        {"malloc", true, [] { keepAndFree(std::malloc(24)); }},
        {"calloc", true, [] { keepAndFree(std::calloc(3, 8)); }},
        {"realloc of null", true, [] { keepAndFree(std::realloc(nullptr, 40)); }},
        {"aligned_alloc", true, [] { keepAndFree(std::aligned_alloc(64, 128)); }},
        {"posix_memalign", true,
         [] {
             void* p = nullptr;
             ASSERT_EQ(posix_memalign(&p, 32, 64), 0);
             keepAndFree(p);
         }},
        {"strdup", true, [] { keepAndFree(strdup("copter")); }},
        {"new", false,
         [] {
             int* volatile p = new int(3);
             delete p;
         }},
        {"new[]", false,
         [] {
             char* volatile p = new char[100];
             delete[] p;
         }},
        {"nothrow new", false,
         [] {
             int* volatile p = new (std::nothrow) int(4);
             delete p;
         }},
        {"aligned new", false,
         [] {
             struct alignas(64) Wide {
                 char bytes[64];
             };
             Wide* volatile p = new Wide;
             delete p;
         }},
        {"aligned nothrow new", false,
         [] {
             void* volatile p = ::operator new (96, std::align_val_t{128}, std::nothrow);
             ::operator delete (p, std::align_val_t{128});
         }},
        {"a long string", false, [] { gSink = std::string(200, 'x').data(); }},
    };
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        test::AllocationCounting counting;
        kind.allocate();
        const uint64_t n = counting.stop();
        if (kind.cForm && !AllocationCounter::countsCAllocations()) continue;
        EXPECT_EQ(n, 1u);
    }
}

TEST(AllocationCounter, ThisThreadIgnoresOtherThreadsAndAllThreadsCountsThem) {
    constexpr uint64_t kElsewhere = 100;
    auto allocateElsewhere = [] {
        std::thread t([] {
            for (uint64_t i = 0; i < kElsewhere; ++i) {
                int* volatile p = new int(1);
                delete p;
            }
        });
        t.join();
    };
    // Starting a thread costs this thread a few allocations of its own.
    AllocationCounter::begin(AllocationCounter::Scope::ThisThread);
    allocateElsewhere();
    const uint64_t thisThread = AllocationCounter::end();
    AllocationCounter::begin(AllocationCounter::Scope::AllThreads);
    allocateElsewhere();
    const uint64_t allThreads = AllocationCounter::end();
    EXPECT_LT(thisThread, kElsewhere);
    EXPECT_GE(allThreads, kElsewhere);
    EXPECT_FALSE(AllocationCounter::counting());

    // Counting operator new alone leaves a driver's mallocs out.
    {
        test::AllocationCounting counting(AllocationCounter::Forms::OperatorNew);
        keepAndFree(std::malloc(8));
        int* volatile p = new int(2);
        delete p;
        EXPECT_EQ(counting.stop(), 1u);
    }

    // Counting off counts nothing.
    AllocationCounter::begin();
    const uint64_t before = AllocationCounter::end();
    keepAndFree(std::malloc(8));
    int* volatile p = new int(2);
    delete p;
    EXPECT_EQ(AllocationCounter::count(), before);
}
