#pragma once
#include <cstdint>

#include "platform/math/Vector3.h"

namespace rl {

// The one seeded source of randomness. A float range includes both ends, an int range excludes its max.
class Random {
public:
    explicit Random(uint64_t seed = 1) { setSeed(seed); }

    void setSeed(uint64_t seed);
    uint32_t nextU32();
    // In [0, 1].
    float value();
    float range(float min, float max);
    int range(int min, int max);
    Vector3 insideUnitSphere();
    Vector3 onUnitSphere();

    // The game's shared generator (seeded from --seed).
    static Random& global();

private:
    uint64_t state_[2]{};
};

}  // namespace rl
