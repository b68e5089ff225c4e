#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/content/FieldCodec.h"
#include "platform/ui/PersistentCall.h"

namespace rl {

class Component;

// What a button click (or another UI event) calls: the persistent calls wired in content, in their order, then
// the listeners added by code. Each persistent call finds its method by name on the target's registered type
// when the event fires, so a target swapped or destroyed meanwhile is handled then. Copies (clones) keep the
// persistent calls and drop the code listeners, which belong to whoever added them.
class UiEvent {
public:
    std::vector<PersistentCall> persistentCalls;

    UiEvent() = default;
    UiEvent(const UiEvent& other) : persistentCalls(other.persistentCalls) {}
    UiEvent& operator=(const UiEvent& other) {
        persistentCalls = other.persistentCalls;
        return *this;
    }

    // Returns a handle for removeListener.
    int addListener(std::function<void()> listener);
    void removeListener(int handle);
    void removeAllListeners() { listeners_.clear(); }
    size_t listenerCount() const { return listeners_.size(); }

    // Runs every call. owner and eventName name the event in messages ("Menu/Play: Button.onClick[0]: ...").
    void invoke(const Component& owner, const char* eventName) const;
    // Logs a warning for every persistent call that cannot run as wired; returns how many.
    int reportProblems(const Component& owner, const char* eventName) const;
    // Content checks once the calls were read: each call names a target and a method, and a target written
    // with its type ("@path:Type") has a registered method of that name.
    static bool checkContent(const Json& calls, FieldLoadContext& ctx);

private:
    struct Listener {
        int handle;
        std::function<void()> fn;
    };
    std::vector<Listener> listeners_;
    int nextHandle_ = 1;
};

// Content form: the list of persistent calls.
template <>
struct FieldCodec<UiEvent> {
    using Calls = std::vector<PersistentCall>;
    static std::string typeName() { return FieldCodec<Calls>::typeName(); }
    static bool read(UiEvent& out, const Json& j, FieldLoadContext& ctx) {
        return FieldCodec<Calls>::read(out.persistentCalls, j, ctx) && UiEvent::checkContent(j, ctx);
    }
    static Json write(const UiEvent& v) { return FieldCodec<Calls>::write(v.persistentCalls); }
    static void remap(UiEvent& v, const RefRemap& map) { FieldCodec<Calls>::remap(v.persistentCalls, map); }
};

}  // namespace rl
