#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/time/Coroutine.h"

namespace rl {

class Component;
struct MethodInfo;

// Delayed calls by method name and coroutines, resumed once per frame after the frame ticks.
class Scheduler {
public:
    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Calls the receiver's registered method after delay scaled seconds (0 or less: on the next frame).
    // A repeat rate above 0 calls it again every that many seconds until cancelled.
    void invoke(Component* receiver, std::string_view method, float delay, float repeatRate = 0);
    void invokeWithArg(Component* receiver, std::string_view method, int arg, float delay);
    void cancelInvoke(Component* receiver, std::string_view method);
    void cancelInvoke(Component* receiver);
    bool isInvoking(Component* receiver, std::string_view method) const;

    // Runs the routine at once up to its first wait; it belongs to the owner and stops when the owner is destroyed
    // or its object is deactivated.
    using CoroutineId = uint64_t;
    CoroutineId startCoroutine(Component* owner, Coroutine routine);
    void stopCoroutine(CoroutineId id);
    void stopAllCoroutines(Component* owner);
    bool isRunning(CoroutineId id) const;
    size_t runningCoroutines() const;

    // Main-loop side: run what is due this frame.
    void tick(float deltaTime, float unscaledDeltaTime, int frameCount);
    void clear();

private:
    struct DelayedCall {
        Ref<Component> receiver;
        const MethodInfo* method;
        int arg;
        double remaining;
        float repeatRate;
        int scheduledFrame;
        bool cancelled;
    };
    struct Routine {
        CoroutineId id;
        Ref<Component> owner;
        Coroutine::Handle handle;
    };
    void destroyRoutine(Routine& r);

    std::vector<DelayedCall> calls_;
    std::vector<Routine> routines_;
    CoroutineId nextRoutine_ = 1;
    bool ticking_ = false;
    Coroutine::Handle resuming_{};  // a routine that stops itself is destroyed once it has suspended
    bool resumingStopped_ = false;
};

}  // namespace rl
