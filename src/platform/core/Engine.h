#pragma once
#include <functional>
#include <memory>
#include <vector>

namespace rl {

class Scene;
class Scheduler;

// The main loop. One frame: physics ticks as the accumulated scaled time allows, frame ticks, due delayed calls
// and resumed coroutines, tweens, late ticks, deferred destroys, then rendering. Engine systems (input, physics,
// services, renderer) hook into the phases below.
class Engine {
public:
    enum class Phase {
        FrameStart,   // after the clocks advanced, before starts and physics (input is gathered here)
        PhysicsStep,  // after each physics tick's fixedUpdate (the physics world steps here)
        AfterUpdate,  // after frame ticks, before delayed calls (outside services are pumped here)
        Render,       // last (visibility, drawing)
    };
    using Hook = std::function<void()>;

    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine of the running game (created by the runner; tests may make their own).
    static Engine* current();

    Scene& scene() { return *scene_; }
    Scheduler& scheduler() { return *scheduler_; }

    // Advances one frame by this much real time (headless runs pass exactly 1/60).
    void frame(double realDeltaSeconds);
    // Calls onApplicationQuit on every component and then the quit hooks.
    void quit();

    int addHook(Phase phase, Hook hook);
    void removeHook(int handle);
    void addQuitHook(Hook hook) { quitHooks_.push_back(std::move(hook)); }

    // Physics ticks run so far (tests and diagnostics).
    long physicsTicks() const { return physicsTicks_; }

private:
    void runHooks(Phase phase);

    std::unique_ptr<Scene> scene_;
    std::unique_ptr<Scheduler> scheduler_;
    struct HookEntry {
        int handle;
        Phase phase;
        Hook hook;
    };
    std::vector<HookEntry> hooks_;
    std::vector<Hook> quitHooks_;
    int nextHook_ = 1;
    double accumulator_ = 0;
    long physicsTicks_ = 0;
};

}  // namespace rl
