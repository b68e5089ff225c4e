#pragma once
// Counts heap allocations while counting is on: malloc, calloc, realloc and the aligned C forms (whoever calls
// them: our code, the standard library, Bullet, SQLite), and every form of operator new. The core replaces the
// global allocation functions for this, so every program linked with it (the game, the tests, the benchmarks)
// counts the same way. Counting off costs one relaxed atomic load per allocation; the memory itself still comes
// from the C library's allocator.
#include <cstdint>

namespace rl {

class AllocationCounter {
public:
    enum class Scope {
        AllThreads,  // what a frame costs, whichever thread allocates
        ThisThread,  // what this thread's code allocates, ignoring driver and helper threads
    };
    enum class Forms {
        All,
        // operator new alone: for code that calls into a driver which mallocs for itself (Mesa inside draw calls),
        // while our code and the standard library allocate through new.
        OperatorNew,
    };
    // Starts counting from zero.
    static void begin(Scope scope = Scope::AllThreads, Forms forms = Forms::All);
    // Stops counting and gives the allocations since begin().
    static uint64_t end();
    // The allocations since begin(), counting on.
    static uint64_t count();
    static bool counting();
    // False in sanitizer builds: the sanitizer owns malloc and friends there, and only operator new is counted.
    static bool countsCAllocations();
};

}  // namespace rl
