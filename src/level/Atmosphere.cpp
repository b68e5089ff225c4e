#include "level/Atmosphere.h"

#include <cmath>
#include <sstream>

#include "platform/math/Quaternion.h"

namespace rl {

RL_REGISTER_COMPONENT(Atmosphere)
void Atmosphere::describe(TypeBuilder<Atmosphere>& t) {
    t.field("sunDirection", &Atmosphere::sunDirection, &Atmosphere::checkSunDirection)
        .field("sunColor", &Atmosphere::sunColor, &Atmosphere::checkColor)
        .field("sunIntensity", &Atmosphere::sunIntensity, &Atmosphere::checkSunIntensity)
        .field("ambientSky", &Atmosphere::ambientSky, &Atmosphere::checkColor)
        .field("ambientGround", &Atmosphere::ambientGround, &Atmosphere::checkColor)
        .field("skyZenith", &Atmosphere::skyZenith, &Atmosphere::checkColor)
        .field("skyHorizon", &Atmosphere::skyHorizon, &Atmosphere::checkColor)
        .field("skySun", &Atmosphere::skySun, &Atmosphere::checkColor)
        .field("fogColor", &Atmosphere::fogColor, &Atmosphere::checkColor)
        .field("haze", &Atmosphere::haze, &Atmosphere::checkHaze);
}

void Atmosphere::onEnable() {
    // The next level's atmosphere takes over before the last level is gone (destroys wait for the frame's end):
    // the scene's own look stays the one kept by the first.
    if (!owner_) saved_ = AtmosphereState::capture();
    owner_ = this;
    AtmosphereState s = state();
    s.sun = AtmosphereState::findSun();
    s.apply();
}

void Atmosphere::onDisable() {
    if (owner_.get() == this) restoreSceneLook();
}

AtmosphereState Atmosphere::state() const {
    AtmosphereState s;
    s.sunRotation = Quaternion::lookRotation(sunDirection.normalized());
    s.sunColor = sunColor;
    s.sunIntensity = sunIntensity;
    s.ambientGradient = true;
    s.ambientSky = ambientSky;
    s.ambientGround = ambientGround;
    s.skyColor = skyZenith;
    s.skyPalette = true;
    s.skyZenith = skyZenith;
    s.skyHorizon = skyHorizon;
    s.skySun = skySun;
    s.fogColor = fogColor;
    s.fogDistanceScale = 1 / haze;
    return s;
}

void Atmosphere::restoreSceneLook() {
    if (!owner_) return;
    owner_.reset();
    saved_.apply();
}

// --- content checks ---------------------------------------------------------------------------------------------

namespace {
std::string text(float v) {
    std::ostringstream s;
    s << v;
    return s.str();
}
}  // namespace

std::string Atmosphere::checkColor(const Color& c) {
    for (float v : {c.r, c.g, c.b, c.a})
        if (!(v >= 0 && v <= 1))
            return "colour channels lie in 0..1, got [" + text(c.r) + ", " + text(c.g) + ", " + text(c.b) + ", " +
                   text(c.a) + "]";
    return {};
}

std::string Atmosphere::checkSunDirection(const Vector3& d) {
    const std::string given = "[" + text(d.x) + ", " + text(d.y) + ", " + text(d.z) + "]";
    if (!std::isfinite(d.magnitude()) || d.magnitude() < 1e-4f) return "the sun needs a direction, got " + given;
    if (!(d.y < 0)) return "sunlight comes down from the sky: y must be below 0, got " + given;
    return {};
}

std::string Atmosphere::checkSunIntensity(const float& v) {
    if (!(v >= 0 && v <= maxSunIntensity))
        return "sun intensity lies in 0.." + text(maxSunIntensity) + ", got " + text(v);
    return {};
}

std::string Atmosphere::checkHaze(const float& v) {
    if (!(v >= minHaze && v <= maxHaze))
        return "haze lies in " + text(minHaze) + ".." + text(maxHaze) + ", got " + text(v);
    return {};
}

}  // namespace rl
