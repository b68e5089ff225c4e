#include "platform/time/Scheduler.h"

#include <algorithm>
#include <cassert>

#include "platform/content/TypeInfo.h"
#include "platform/core/Log.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"

namespace rl {
namespace {
// Absorbs float rounding of summed frame deltas, so a 3 s delay at 60 fps fires on frame 180, not 181.
constexpr double kDueEpsilon = 1e-5;
}  // namespace

Scheduler::Scheduler() {
    calls_.reserve(256);
    routines_.reserve(256);
}

Scheduler::~Scheduler() {
    clear();
}

void Scheduler::invoke(Component* receiver, std::string_view method, float delay, float repeatRate) {
    assert(receiver);
    const MethodInfo* m = receiver->typeInfo().findMethod(method);
    if (!m) {
        Log::error("invoke: " + receiver->typeInfo().name() + " has no method \"" + std::string(method) + "\"");
        assert(false && "delayed call to an unregistered method");
        return;
    }
    calls_.push_back({Ref<Component>(receiver), m, 0, delay, repeatRate, Time::frameCount(), false});
}

void Scheduler::invokeWithArg(Component* receiver, std::string_view method, int arg, float delay) {
    invoke(receiver, method, delay);
    if (!calls_.empty() && calls_.back().receiver == receiver) calls_.back().arg = arg;
}

void Scheduler::cancelInvoke(Component* receiver, std::string_view method) {
    for (auto& c : calls_)
        if (c.receiver.get() == receiver && c.method->name == method) c.cancelled = true;
}

void Scheduler::cancelInvoke(Component* receiver) {
    for (auto& c : calls_)
        if (c.receiver.get() == receiver) c.cancelled = true;
}

bool Scheduler::isInvoking(Component* receiver, std::string_view method) const {
    return std::any_of(calls_.begin(), calls_.end(), [&](const DelayedCall& c) {
        return !c.cancelled && c.receiver.get() == receiver && c.method->name == method;
    });
}

Scheduler::CoroutineId Scheduler::startCoroutine(Component* owner, Coroutine routine) {
    assert(owner);
    Coroutine::Handle h = routine.release();
    if (!h) return 0;
    if (h.done()) {
        h.destroy();
        return 0;
    }
    CoroutineId id = nextRoutine_++;
    routines_.push_back({id, Ref<Component>(owner), h});
    return id;
}

void Scheduler::destroyRoutine(Routine& r) {
    if (r.handle && r.handle == resuming_) {
        resumingStopped_ = true;
        r.handle = {};
        return;
    }
    if (r.handle) r.handle.destroy();
    r.handle = {};
}

void Scheduler::stopCoroutine(CoroutineId id) {
    for (auto& r : routines_)
        if (r.id == id) destroyRoutine(r);
}

void Scheduler::stopAllCoroutines(Component* owner) {
    for (auto& r : routines_)
        if (r.owner.get() == owner) destroyRoutine(r);
}

bool Scheduler::isRunning(CoroutineId id) const {
    return std::any_of(routines_.begin(), routines_.end(), [&](const Routine& r) { return r.id == id && r.handle; });
}

size_t Scheduler::runningCoroutines() const {
    return static_cast<size_t>(
        std::count_if(routines_.begin(), routines_.end(), [](const Routine& r) { return r.handle; }));
}

void Scheduler::tick(float deltaTime, float unscaledDeltaTime, int frameCount) {
    ticking_ = true;
    // Delayed calls: index loop, since a call may schedule more.
    for (size_t i = 0; i < calls_.size(); ++i) {
        DelayedCall& c = calls_[i];
        if (c.cancelled || c.scheduledFrame >= frameCount) continue;
        c.remaining -= deltaTime;
        if (c.remaining > kDueEpsilon && c.remaining > 0) continue;
        Component* receiver = c.receiver.get();
        if (!receiver || receiver->isBeingDestroyed()) {
            c.cancelled = true;  // its receiver is gone: skipped, never called
            continue;
        }
        const MethodInfo* method = c.method;
        int arg = c.arg;
        if (c.repeatRate > 0)
            c.remaining += c.repeatRate;
        else
            c.cancelled = true;
        method->invoke(*receiver, arg);
    }
    calls_.erase(std::remove_if(calls_.begin(), calls_.end(), [](const DelayedCall& c) { return c.cancelled; }),
                 calls_.end());

    size_t count = routines_.size();  // routines started now first run their waits next frame
    for (size_t i = 0; i < count; ++i) {
        Routine& r = routines_[i];
        if (!r.handle) continue;
        Component* owner = r.owner.get();
        if (!owner || owner->isBeingDestroyed() || !owner->gameObject()->activeInHierarchy()) {
            destroyRoutine(routines_[i]);
            continue;
        }
        auto& p = r.handle.promise();
        if (p.suspendedFrame >= frameCount) continue;
        bool due = false;
        switch (p.wait) {
            case Coroutine::WaitKind::None:
            case Coroutine::WaitKind::Frame:
                due = true;
                break;
            case Coroutine::WaitKind::Scaled:
                p.remaining -= deltaTime;
                due = p.remaining <= kDueEpsilon;
                break;
            case Coroutine::WaitKind::Realtime:
                p.remaining -= unscaledDeltaTime;
                due = p.remaining <= kDueEpsilon;
                break;
            case Coroutine::WaitKind::Until:
                due = !p.until || p.until();
                break;
        }
        if (!due) continue;
        Coroutine::Handle h = r.handle;
        p.wait = Coroutine::WaitKind::None;
        resuming_ = h;
        resumingStopped_ = false;
        h.resume();  // may start routines and so move routines_
        resuming_ = {};
        if (resumingStopped_)
            h.destroy();
        else if (h.done())
            destroyRoutine(routines_[i]);
    }
    routines_.erase(std::remove_if(routines_.begin(), routines_.end(), [](const Routine& r) { return !r.handle; }),
                    routines_.end());
    ticking_ = false;
}

void Scheduler::clear() {
    calls_.clear();
    for (auto& r : routines_)
        destroyRoutine(r);
    routines_.clear();
}

}  // namespace rl
