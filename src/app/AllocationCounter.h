#pragma once
// Counts heap allocations made through operator new while counting is on, in every thread. The game's binary
// replaces the global operator new and delete for this; when counting is off they cost one relaxed atomic load
// on top of malloc and free and behave exactly as the standard ones.
#include <cstdint>

namespace rl {

class AllocationCounter {
public:
    // Starts counting from zero.
    static void begin();
    // Stops counting and gives the allocations since begin().
    static uint64_t end();
    static bool counting();
};

}  // namespace rl
