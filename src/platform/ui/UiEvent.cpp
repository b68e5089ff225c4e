#include "platform/ui/UiEvent.h"

#include <algorithm>

#include "platform/content/FieldLoadContext.h"
#include "platform/content/TypeInfo.h"
#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"

namespace rl {
namespace {
std::string objectPath(const GameObject& o) {
    std::string path = o.name();
    for (const Transform* p = o.transform().parent(); p; p = p->parent())
        path = p->gameObject()->name() + "/" + path;
    return path;
}

std::string where(const Component& owner, const char* eventName, size_t index) {
    std::string head = owner.gameObject() ? objectPath(*owner.gameObject()) : std::string("?");
    return head + ": " + owner.typeInfo().name() + "." + eventName + "[" + std::to_string(index) + "]";
}

// The method a call names, or null with the reason.
const MethodInfo* resolve(const PersistentCall& call, Component*& target, std::string& problem) {
    target = call.target.get();
    if (!target) {
        problem = "no target (missing or destroyed)";
        return nullptr;
    }
    const MethodInfo* m = target->typeInfo().findMethod(call.method);
    if (!m) problem = "no method \"" + call.method + "\" on " + target->typeInfo().name();
    return m;
}
}  // namespace

bool UiEvent::checkContent(const Json& calls, FieldLoadContext& ctx) {
    bool ok = true;
    for (size_t i = 0; i < calls.size(); ++i) {
        FieldPathScope element(ctx, FieldPathScope::Index{i});
        const Json& call = calls[i];
        const std::string& method = call["method"].asString();
        const Json& target = call["target"];
        if (target.isNull()) {
            FieldPathScope field(ctx, ".target");
            ctx.error("a call needs a target");
            ok = false;
        }
        if (method.empty()) {
            FieldPathScope field(ctx, ".method");
            ctx.error("a call needs a method name");
            ok = false;
            continue;
        }
        const std::string& text = target.asString();
        const size_t colon = text.rfind(':');
        if (colon == std::string::npos) continue;  // the type is only known once the reference resolves
        const TypeInfo* type = TypeRegistry::instance().find(std::string_view(text).substr(colon + 1));
        if (type && !type->findMethod(method)) {
            FieldPathScope field(ctx, ".method");
            ctx.error("no method \"" + method + "\" on " + type->name());
            ok = false;
        }
    }
    return ok;
}

int UiEvent::addListener(std::function<void()> listener) {
    listeners_.push_back({nextHandle_, std::move(listener)});
    return nextHandle_++;
}

void UiEvent::removeListener(int handle) {
    std::erase_if(listeners_, [&](const Listener& l) { return l.handle == handle; });
}

void UiEvent::invoke(const Component& owner, const char* eventName) const {
    // Indexes and copies throughout: a call may add or remove calls and listeners of this very event.
    for (size_t i = 0; i < persistentCalls.size(); ++i) {
        Component* target = nullptr;
        std::string problem;
        const int arg = persistentCalls[i].intArg;
        const MethodInfo* m = resolve(persistentCalls[i], target, problem);
        if (!m) {
            Log::warning(where(owner, eventName, i) + ": " + problem);
            continue;
        }
        m->invoke(*target, m->takesInt ? arg : 0);
    }
    const size_t count = listeners_.size();
    for (size_t i = 0; i < count && i < listeners_.size(); ++i) {
        std::function<void()> fn = listeners_[i].fn;
        if (fn) fn();
    }
}

int UiEvent::reportProblems(const Component& owner, const char* eventName) const {
    int problems = 0;
    for (size_t i = 0; i < persistentCalls.size(); ++i) {
        Component* target = nullptr;
        std::string problem;
        if (!resolve(persistentCalls[i], target, problem)) {
            Log::warning(where(owner, eventName, i) + ": " + problem);
            ++problems;
        }
    }
    return problems;
}

}  // namespace rl
