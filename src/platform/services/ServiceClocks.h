#pragma once
#include <functional>

namespace rl {

// The two clocks that stamp analytics lines. The services never read a wall clock themselves: the runner
// hands them the engine's game time and real (unscaled) time. An unset clock reads 0.
struct ServiceClocks {
    std::function<double()> gameTime;
    std::function<double()> realTime;

    double gameNow() const { return gameTime ? gameTime() : 0.0; }
    double realNow() const { return realTime ? realTime() : 0.0; }
};

}  // namespace rl
