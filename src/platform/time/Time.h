#pragma once
#include <cstdint>

namespace rl {

// The engine clocks. Game time and delta time follow the time scale; real (unscaled) time does not. Inside a
// physics tick deltaTime is the fixed step. Advanced only by the engine's main loop.
class Time {
public:
    static float deltaTime();
    static float unscaledDeltaTime();
    static float time();          // scaled seconds since start (the fixed clock inside a physics tick)
    static float unscaledTime();  // real seconds since start
    static double timeAsDouble();
    static double unscaledTimeAsDouble();
    static float fixedDeltaTime();
    static void setFixedDeltaTime(float seconds);
    static float fixedTime();
    static float timeScale();
    // Negative values are ignored; a change applies from the next frame.
    static void setTimeScale(float scale);
    static int frameCount();
    static bool inFixedTimeStep();
    static int targetFrameRate();  // -1: platform default
    static void setTargetFrameRate(int fps);
    static constexpr float maximumDeltaTime = 1.0f / 3.0f;

    // Main-loop side.
    static void reset();
    static void beginFrame(double realDeltaSeconds);
    static void beginFixedStep();
    static void endFixedStep();
};

}  // namespace rl
