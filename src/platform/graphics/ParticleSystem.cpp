#include "platform/graphics/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics/RenderModel.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Physics.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/time/Time.h"

namespace rl {
namespace {
constexpr int kParticleCap = 100000;
uint64_t gNextSeed = 0x9e3779b97f4a7c15ull;
}  // namespace

RL_REGISTER_COMPONENT(ParticleSystem)

void ParticleSystem::describe(TypeBuilder<ParticleSystem>& t) {
    t.field("duration", &ParticleSystem::duration)
        .field("looping", &ParticleSystem::looping)
        .field("playOnAwake", &ParticleSystem::playOnAwake)
        .field("startLifetime", &ParticleSystem::startLifetime)
        .field("startSpeed", &ParticleSystem::startSpeed)
        .field("startSize", &ParticleSystem::startSize)
        .field("startColor", &ParticleSystem::startColor)
        .field("gravityModifier", &ParticleSystem::gravityModifier)
        .field("simulationSpace", &ParticleSystem::simulationSpace)
        .field("useUnscaledTime", &ParticleSystem::useUnscaledTime)
        .field("maxParticles", &ParticleSystem::maxParticles)
        .field("stopAction", &ParticleSystem::stopAction)
        .field("emissionEnabled", &ParticleSystem::emissionEnabled)
        .field("emissionRate", &ParticleSystem::emissionRate)
        .field("bursts", &ParticleSystem::bursts)
        .field("shape", &ParticleSystem::shape)
        .field("shapeAngle", &ParticleSystem::shapeAngle)
        .field("shapeRadius", &ParticleSystem::shapeRadius)
        .field("randomSeed", &ParticleSystem::randomSeed)
        .field("material", &ParticleSystem::material)
        .method("play", static_cast<void (ParticleSystem::*)()>(&ParticleSystem::playAll))
        .method("stop", static_cast<void (ParticleSystem::*)()>(&ParticleSystem::stopAll));
}

void ParticleSystem::awake() {
    state_.random.setSeed(randomSeed != 0 ? static_cast<uint64_t>(randomSeed) : gNextSeed);
    gNextSeed = gNextSeed * 6364136223846793005ull + 1442695040888963407ull;
}

void ParticleSystem::onEnable() {
    RenderModel::add(*this);
    if (playOnAwake) play(false);
}

void ParticleSystem::onDisable() {
    RenderModel::remove(*this);
    state_.particles.clear();
    state_.playing = state_.emitting = state_.paused = state_.finishPending = false;
}

void ParticleSystem::update() {
    simulate(useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
}

template <class Fn>
void ParticleSystem::forEachInTree(bool withChildren, Fn fn) {
    fn(*this);
    if (!withChildren) return;
    auto walk = [&](auto& self, Transform& t) -> void {
        for (size_t i = 0; i < t.childCount(); ++i) {
            Transform& child = t.getChild(i);
            if (auto* ps = child.gameObject()->getComponent<ParticleSystem>()) fn(*ps);
            self(self, child);
        }
    };
    walk(walk, transform());
}

void ParticleSystem::play(bool withChildren) {
    forEachInTree(withChildren, [](ParticleSystem& ps) { ps.startPlaying(); });
}

void ParticleSystem::stop(bool withChildren, ParticleStopBehavior behavior) {
    forEachInTree(withChildren, [behavior](ParticleSystem& ps) { ps.stopSelf(behavior); });
}

void ParticleSystem::pause(bool withChildren) {
    forEachInTree(withChildren, [](ParticleSystem& ps) {
        if (ps.state_.playing) ps.state_.paused = true;
    });
}

void ParticleSystem::clear(bool withChildren) {
    forEachInTree(withChildren, [](ParticleSystem& ps) { ps.state_.particles.clear(); });
}

void ParticleSystem::playAll() {
    play(true);
}
void ParticleSystem::stopAll() {
    stop(true);
}

void ParticleSystem::startPlaying() {
    // Inactive effects cannot play (showing the object plays it when playOnAwake is set).
    if (!gameObject() || !gameObject()->activeInHierarchy() || isBeingDestroyed()) return;
    if (state_.paused) {
        state_.paused = false;
        return;
    }
    if (state_.playing) return;
    // Room for every particle up front, so that steady play allocates nothing.
    state_.particles.reserve(static_cast<size_t>(std::clamp(maxParticles, 0, kParticleCap)));
    state_.playing = true;
    state_.emitting = true;
    state_.time = 0;
    state_.emitDebt = 0;
    state_.finishPending = true;
}

void ParticleSystem::stopSelf(ParticleStopBehavior behavior) {
    state_.playing = false;
    state_.emitting = false;
    state_.paused = false;
    if (behavior == ParticleStopBehavior::StopEmittingAndClear) state_.particles.clear();
}

void ParticleSystem::emit(int count) {
    for (int i = 0; i < count; ++i)
        emitOne();
}

void ParticleSystem::emitOne() {
    int cap = std::clamp(maxParticles, 0, kParticleCap);
    if (static_cast<int>(state_.particles.size()) >= cap || !(startLifetime > 0)) return;
    Random& rng = state_.random;
    Vector3 position, direction;
    if (shape == ParticleEmitterShape::Sphere) {
        direction = rng.onUnitSphere();
        position = direction * (shapeRadius * std::cbrt(rng.value()));
    } else {
        float along = std::sqrt(rng.value());  // uniform over the disc
        float phi = rng.range(0.0f, 2 * Mathf::PI);
        // Particles from the rim leave at the full angle, those from the centre straight ahead.
        float theta = std::clamp(shapeAngle, 0.0f, 90.0f) * Mathf::Deg2Rad * (shapeRadius > 0 ? along : rng.value());
        position = Vector3{std::cos(phi), std::sin(phi), 0} * (shapeRadius * along);
        direction = {std::cos(phi) * std::sin(theta), std::sin(phi) * std::sin(theta), std::cos(theta)};
    }
    Particle p;
    p.velocity = direction * startSpeed;
    p.position = position;
    if (simulationSpace == ParticleSimulationSpace::World) {
        p.position = transform().transformPoint(position);
        p.velocity = transform().transformDirection(p.velocity);
    }
    p.color = startColor;
    p.size = startSize;
    p.lifetime = startLifetime;
    state_.particles.push_back(p);
}

void ParticleSystem::simulate(float dt) {
    if (state_.paused || !(dt > 0)) return;
    // Move and retire.
    Vector3 g = Physics::gravity() * gravityModifier;
    if (simulationSpace == ParticleSimulationSpace::Local && gravityModifier != 0)
        g = transform().inverseTransformDirection(g);
    auto& ps = state_.particles;
    for (size_t i = 0; i < ps.size();) {
        Particle& p = ps[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            p = ps.back();
            ps.pop_back();
            continue;
        }
        p.velocity += g * dt;
        p.position += p.velocity * dt;
        ++i;
    }
    // Emit.
    if (state_.emitting) {
        float from = state_.time;
        float to = from + dt;
        float cycle = duration > 0 ? duration : 0;
        auto fireBursts = [&](float a, float b) {
            for (const ParticleBurst& burst : bursts)
                if (burst.time >= a && burst.time < b) emit(burst.count);
        };
        if (emissionEnabled && emissionRate > 0) {
            state_.emitDebt += emissionRate * dt;
            int n = static_cast<int>(state_.emitDebt);
            state_.emitDebt -= static_cast<float>(n);
            emit(n);
        }
        if (to < cycle) {
            fireBursts(from, to);
            state_.time = to;
        } else if (looping && cycle > 0) {
            fireBursts(from, cycle);
            float rest = std::fmod(to - cycle, cycle);
            fireBursts(0, rest);
            state_.time = rest;
        } else {
            fireBursts(from, cycle + 1e-6f);
            state_.time = cycle;
            state_.emitting = false;
        }
    }
    if (!state_.emitting && ps.empty()) {
        state_.playing = false;
        if (state_.finishPending) finish();
    }
}

void ParticleSystem::finish() {
    state_.finishPending = false;
    switch (stopAction) {
        case ParticleStopAction::None:
            break;
        case ParticleStopAction::Disable:
            gameObject()->setActive(false);
            break;
        case ParticleStopAction::Destroy:
            gameObject()->scene().destroy(gameObject());
            break;
    }
}

Vector3 ParticleSystem::worldPosition(const Particle& p) const {
    return simulationSpace == ParticleSimulationSpace::World ? p.position : transform().transformPoint(p.position);
}

bool ParticleSystem::isBrightBurst() const {
    constexpr float longestFlash = 1.0f;  // seconds a particle lives
    const Color& c = startColor;
    return !looping && startLifetime <= longestFlash && c.r >= 0.9f && c.r + c.g + c.b >= 1.6f;
}

}  // namespace rl
