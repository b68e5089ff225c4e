#pragma once
#include <vector>

namespace rl {

class Light;
class ParticleSystem;
class Renderer;

// What the world looks like to the renderer: the enabled renderers, lights and particle systems on active
// objects (with the cameras, Camera::allCameras, and RenderSettings). Headless runs draw nothing but still run
// the visibility pass, which the engine calls in its Render phase.
class RenderModel {
public:
    // Marks each renderer visible when its bounds intersect the frustum of an enabled camera whose culling mask
    // holds the renderer's layer.
    static void updateVisibility();

    static const std::vector<Renderer*>& renderers();
    static const std::vector<Light*>& lights();
    static const std::vector<ParticleSystem*>& particleSystems();

    // Registration, from the components' onEnable and onDisable.
    static void add(Renderer& r);
    static void remove(Renderer& r);
    static void add(Light& l);
    static void remove(Light& l);
    static void add(ParticleSystem& p);
    static void remove(ParticleSystem& p);
};

}  // namespace rl
