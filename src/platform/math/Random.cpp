#include "platform/math/Random.h"

#include <cmath>
#include <utility>

namespace rl {
namespace {
uint64_t splitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
}  // namespace

void Random::setSeed(uint64_t seed) {
    state_[0] = splitMix(seed);
    state_[1] = splitMix(seed);
}

uint32_t Random::nextU32() {
    // xorshift128+
    uint64_t s1 = state_[0];
    const uint64_t s0 = state_[1];
    state_[0] = s0;
    s1 ^= s1 << 23;
    state_[1] = s1 ^ s0 ^ (s1 >> 17) ^ (s0 >> 26);
    return static_cast<uint32_t>((state_[1] + s0) >> 32);
}

float Random::value() {
    // 24 random bits over 2^24 - 1 reach both 0 and 1 exactly.
    return static_cast<float>(nextU32() >> 8) / 16777215.0f;
}

float Random::range(float min, float max) {
    if (min > max) std::swap(min, max);
    return min + (max - min) * value();
}

int Random::range(int min, int max) {
    if (min == max) return min;
    if (min > max) std::swap(min, max);  // still excludes the larger bound
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    return static_cast<int>(min + static_cast<int64_t>(nextU32() % span));
}

Vector3 Random::insideUnitSphere() {
    for (;;) {
        Vector3 p{range(-1.0f, 1.0f), range(-1.0f, 1.0f), range(-1.0f, 1.0f)};
        if (p.sqrMagnitude() <= 1.0f) return p;
    }
}

Vector3 Random::onUnitSphere() {
    for (;;) {
        Vector3 p = insideUnitSphere();
        float m = p.magnitude();
        if (m > 1e-4f) return p / m;
    }
}

Random& Random::global() {
    static Random r(1);
    return r;
}

}  // namespace rl
