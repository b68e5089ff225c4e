#pragma once
#include <vector>

#include "platform/content/TypeBuilder.h"
#include "platform/graphics/Material.h"
#include "platform/math/Color.h"
#include "platform/math/Random.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"

namespace rl {

RL_ENUM(ParticleSimulationSpace, Local, World)
RL_ENUM(ParticleEmitterShape, Cone, Sphere)
RL_ENUM(ParticleStopAction, None, Disable, Destroy)
RL_ENUM(ParticleStopBehavior, StopEmittingAndClear, StopEmitting)

// A number of particles emitted at once, time seconds into each cycle.
struct ParticleBurst {
    float time = 0;
    int count = 30;

    static void describeFields(FieldList<ParticleBurst>& f) {
        f.add("time", &ParticleBurst::time).add("count", &ParticleBurst::count);
    }
};

struct Particle {
    Vector3 position;  // in the system's simulation space
    Vector3 velocity;
    Color color;
    float size = 1;
    float age = 0;
    float lifetime = 1;
};

// A simulated particle effect: emits by rate and bursts while playing, moves its particles under their velocity
// and gravity, and retires them at the end of their lifetime. The model keeps the particles so the desktop client
// can draw them; headless runs simulate them all the same. Cone shapes emit along local +Z.
class ParticleSystem : public Component {
    RL_COMPONENT(ParticleSystem, Component)
public:
    float duration = 5;  // seconds per cycle
    bool looping = true;
    bool playOnAwake = true;  // plays whenever its object becomes active
    float startLifetime = 5;
    float startSpeed = 5;
    float startSize = 1;
    Color startColor = Color::white();
    float gravityModifier = 0;  // times the physics gravity
    ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;
    bool useUnscaledTime = false;
    int maxParticles = 1000;
    ParticleStopAction stopAction = ParticleStopAction::None;  // once stopped and every particle has died
    bool emissionEnabled = true;
    float emissionRate = 10;  // particles per second
    std::vector<ParticleBurst> bursts;
    ParticleEmitterShape shape = ParticleEmitterShape::Cone;
    float shapeAngle = 25;  // cone half-angle, degrees
    float shapeRadius = 1;
    int randomSeed = 0;  // 0: a seed of its own, fixed by creation order
    Material material;   // how particles are drawn

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;

    // Children's particle systems follow unless withChildren is false.
    void play(bool withChildren = true);
    void stop(bool withChildren = true, ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
    void pause(bool withChildren = true);
    void clear(bool withChildren = true);
    // By-name forms (UI wiring, delayed calls): the whole tree.
    void playAll();
    void stopAll();
    // A short, bright, one-off burst (a muzzle flash, sparks, an explosion's fireball), which the renderer dims for
    // a player who asked for reduced flashes. Smoke, dust and looping effects are not.
    bool isBrightBurst() const;
    // Emits count particles now, whether playing or not.
    void emit(int count);
    // Advances this system alone by dt seconds (the frame tick does this with the frame's delta time).
    void simulate(float dt);

    bool isPlaying() const { return state_.playing && !state_.paused; }
    bool isEmitting() const { return state_.emitting && !state_.paused; }
    bool isPaused() const { return state_.paused; }
    bool isStopped() const { return !state_.playing && !state_.paused && state_.particles.empty(); }
    // Still has particles or will emit more.
    bool isAlive() const { return state_.emitting || !state_.particles.empty(); }
    float time() const { return state_.time; }
    int particleCount() const { return static_cast<int>(state_.particles.size()); }
    const std::vector<Particle>& particles() const { return state_.particles; }
    Vector3 worldPosition(const Particle& p) const;

private:
    void startPlaying();
    void stopSelf(ParticleStopBehavior behavior);
    void emitOne();
    void finish();
    template <class Fn>
    void forEachInTree(bool withChildren, Fn fn);

    // Run-time state, not copied: a clone starts fresh.
    struct State {
        std::vector<Particle> particles;
        Random random;
        float time = 0;
        float emitDebt = 0;  // fractional particles owed by the rate
        bool playing = false;
        bool emitting = false;
        bool paused = false;
        bool finishPending = false;  // the stop action is still to run
        State() = default;
        State(const State&) {}
        State& operator=(const State&) { return *this; }
    } state_;
};

}  // namespace rl
