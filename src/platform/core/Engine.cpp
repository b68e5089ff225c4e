#include "platform/core/Engine.h"

#include <algorithm>

#include "platform/scene/Scene.h"
#include "platform/time/Scheduler.h"
#include "platform/time/Time.h"
#include "platform/tween/TweenManager.h"

namespace rl {
namespace {
Engine* gCurrentEngine = nullptr;
}  // namespace

Engine::Engine() : scene_(std::make_unique<Scene>()), scheduler_(std::make_unique<Scheduler>()) {
    scene_->makeCurrent();
    gCurrentEngine = this;
    Time::reset();
}

Engine::~Engine() {
    scheduler_->clear();
    // Tweens may hold setters that capture this scene's components.
    TweenManager::instance().reset();
    scene_.reset();
    if (gCurrentEngine == this) gCurrentEngine = nullptr;
}

Engine* Engine::current() {
    return gCurrentEngine;
}

int Engine::addHook(Phase phase, Hook hook) {
    hooks_.push_back({nextHook_, phase, std::move(hook)});
    return nextHook_++;
}

void Engine::removeHook(int handle) {
    hooks_.erase(std::remove_if(hooks_.begin(), hooks_.end(), [&](const HookEntry& h) { return h.handle == handle; }),
                 hooks_.end());
}

void Engine::runHooks(Phase phase) {
    for (size_t i = 0; i < hooks_.size(); ++i)
        if (hooks_[i].phase == phase) hooks_[i].hook();
}

void Engine::frame(double realDeltaSeconds) {
    Time::beginFrame(realDeltaSeconds);
    runHooks(Phase::FrameStart);
    scene_->runStarts();

    accumulator_ += Time::deltaTime();
    const float step = Time::fixedDeltaTime();
    // Rounding slack so that 0.02 s steps of summed float frames do not drift by a tick.
    while (step > 0 && accumulator_ + 1e-7 >= step) {
        accumulator_ -= step;
        Time::beginFixedStep();
        scene_->fixedUpdate();
        runHooks(Phase::PhysicsStep);
        Time::endFixedStep();
        ++physicsTicks_;
    }
    if (step <= 0) accumulator_ = 0;

    scene_->update();
    runHooks(Phase::AfterUpdate);
    scheduler_->tick(Time::deltaTime(), Time::unscaledDeltaTime(), Time::frameCount());
    TweenManager::instance().update(Time::deltaTime(), Time::unscaledDeltaTime());
    scene_->lateUpdate();
    scene_->flushDestroys(Time::deltaTime());
    runHooks(Phase::Render);
}

void Engine::quit() {
    scene_->applicationQuit();
    for (auto& h : quitHooks_)
        h();
}

}  // namespace rl
