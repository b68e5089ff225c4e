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
    // Starts a visibility pass: the enabled cameras' frusta are kept, and each renderer is found visible when its
    // bounds intersect one whose culling mask holds the renderer's layer (tested when first asked).
    static void updateVisibility();
    static bool isVisible(const Renderer& r);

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
