#pragma once

namespace rl {

// Elastic's constants for one ease, amplitude, period and curve length: worked out once (an asin) and reused by
// every update of the curve. Other eases leave it unused.
struct EaseShape {
    float amplitude = 1;
    float phase = 0;
    float period = 1;  // seconds, 0 already replaced by its default share of the curve length
};

}  // namespace rl
