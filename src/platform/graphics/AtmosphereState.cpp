#include "platform/graphics/AtmosphereState.h"

#include "platform/graphics/RenderModel.h"
#include "platform/graphics/RenderSettings.h"
#include "platform/scene/GameObject.h"

namespace rl {

Light* AtmosphereState::findSun() {
    for (Light* light : RenderModel::lights())
        if (light->type == LightType::Directional && light->isActiveAndEnabled()) return light;
    return nullptr;
}

AtmosphereState AtmosphereState::capture() {
    AtmosphereState s;
    if (Light* light = findSun()) {
        s.sun = light;
        s.sunRotation = light->transform().rotation();
        s.sunColor = light->color;
        s.sunIntensity = light->intensity;
    }
    s.ambientGradient = RenderSettings::ambientGradient;
    s.ambientSky = RenderSettings::ambientSky;
    s.ambientGround = RenderSettings::ambientGround;
    s.skyColor = RenderSettings::skyColor;
    s.skyPalette = RenderSettings::skyPalette;
    s.skyZenith = RenderSettings::skyZenith;
    s.skyHorizon = RenderSettings::skyHorizon;
    s.skySun = RenderSettings::skySun;
    s.fogColor = RenderSettings::fogColor;
    s.fogDistanceScale = RenderSettings::fogDistanceScale;
    return s;
}

void AtmosphereState::apply() const {
    if (Light* light = sun.get()) {
        light->transform().setRotation(sunRotation);
        light->color = sunColor;
        light->intensity = sunIntensity;
    }
    RenderSettings::ambientGradient = ambientGradient;
    RenderSettings::ambientSky = ambientSky;
    RenderSettings::ambientGround = ambientGround;
    RenderSettings::skyColor = skyColor;
    RenderSettings::skyPalette = skyPalette;
    RenderSettings::skyZenith = skyZenith;
    RenderSettings::skyHorizon = skyHorizon;
    RenderSettings::skySun = skySun;
    RenderSettings::fogColor = fogColor;
    RenderSettings::fogDistanceScale = fogDistanceScale;
}

}  // namespace rl
