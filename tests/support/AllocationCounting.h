#pragma once
// Counts the heap allocations of a stretch of test code: every malloc, calloc, realloc, aligned form and operator
// new made by this thread (driver threads of the renderer are not the code under test).
#include <cstdint>

#include "platform/core/AllocationCounter.h"

namespace rl::test {

class AllocationCounting {
public:
    explicit AllocationCounting(AllocationCounter::Forms forms = AllocationCounter::Forms::All) {
        AllocationCounter::begin(AllocationCounter::Scope::ThisThread, forms);
    }
    ~AllocationCounting() {
        if (!stopped_) AllocationCounter::end();
    }
    AllocationCounting(const AllocationCounting&) = delete;
    AllocationCounting& operator=(const AllocationCounting&) = delete;

    // Stops counting and gives what was allocated since construction.
    uint64_t stop() {
        stopped_ = true;
        return AllocationCounter::end();
    }

private:
    bool stopped_ = false;
};

}  // namespace rl::test
