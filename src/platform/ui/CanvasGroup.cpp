#include "platform/ui/CanvasGroup.h"

#include "platform/scene/GameObject.h"

namespace rl {
namespace {
template <class Fn>
void forEachGroup(const GameObject& object, Fn fn) {
    for (const GameObject* o = &object; o;
         o = o->transform().parent() ? o->transform().parent()->gameObject() : nullptr)
        for (const auto& c : o->components())
            if (auto* g = componentCast<CanvasGroup>(c.get()); g && g->enabled() && !g->isBeingDestroyed()) fn(*g);
}
}  // namespace

RL_REGISTER_COMPONENT(CanvasGroup)

void CanvasGroup::describe(TypeBuilder<CanvasGroup>& t) {
    t.field("alpha", &CanvasGroup::alpha)
        .field("interactable", &CanvasGroup::interactable)
        .field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
}

bool CanvasGroup::allowsInteraction(const GameObject& object) {
    bool allowed = true;
    forEachGroup(object, [&](const CanvasGroup& g) { allowed = allowed && g.interactable; });
    return allowed;
}

float CanvasGroup::effectiveAlpha(const GameObject& object) {
    float a = 1;
    forEachGroup(object, [&](const CanvasGroup& g) { a *= g.alpha; });
    return a;
}

}  // namespace rl
