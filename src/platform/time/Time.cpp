#include "platform/time/Time.h"

#include <algorithm>

namespace rl {
namespace {
struct Clock {
    double time = 0, unscaledTime = 0, fixedTime = 0;
    float deltaTime = 0, unscaledDeltaTime = 0;
    float fixedDeltaTime = 0.02f;
    float timeScale = 1, pendingTimeScale = 1;
    int frameCount = 0;
    bool inFixed = false;
    int targetFrameRate = -1;
};
Clock gClock;
}  // namespace

float Time::deltaTime() {
    return gClock.inFixed ? gClock.fixedDeltaTime : gClock.deltaTime;
}
float Time::unscaledDeltaTime() {
    return gClock.unscaledDeltaTime;
}
float Time::time() {
    return static_cast<float>(gClock.inFixed ? gClock.fixedTime : gClock.time);
}
double Time::timeAsDouble() {
    return gClock.inFixed ? gClock.fixedTime : gClock.time;
}
float Time::unscaledTime() {
    return static_cast<float>(gClock.unscaledTime);
}
double Time::unscaledTimeAsDouble() {
    return gClock.unscaledTime;
}
float Time::fixedDeltaTime() {
    return gClock.fixedDeltaTime;
}
void Time::setFixedDeltaTime(float seconds) {
    gClock.fixedDeltaTime = std::max(seconds, 0.0f);
}
float Time::fixedTime() {
    return static_cast<float>(gClock.fixedTime);
}
float Time::timeScale() {
    return gClock.pendingTimeScale;
}
void Time::setTimeScale(float scale) {
    if (scale >= 0) gClock.pendingTimeScale = scale;
}
int Time::frameCount() {
    return gClock.frameCount;
}
bool Time::inFixedTimeStep() {
    return gClock.inFixed;
}
int Time::targetFrameRate() {
    return gClock.targetFrameRate;
}
void Time::setTargetFrameRate(int fps) {
    gClock.targetFrameRate = fps;
}

void Time::reset() {
    gClock = Clock{};
}

void Time::beginFrame(double realDeltaSeconds) {
    gClock.timeScale = gClock.pendingTimeScale;
    gClock.unscaledDeltaTime = static_cast<float>(realDeltaSeconds);
    gClock.unscaledTime += realDeltaSeconds;
    gClock.deltaTime = std::min(static_cast<float>(realDeltaSeconds), maximumDeltaTime) * gClock.timeScale;
    gClock.time += gClock.deltaTime;
    ++gClock.frameCount;
}

void Time::beginFixedStep() {
    gClock.inFixed = true;
    gClock.fixedTime += gClock.fixedDeltaTime;
}

void Time::endFixedStep() {
    gClock.inFixed = false;
}

}  // namespace rl
