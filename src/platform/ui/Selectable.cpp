#include "platform/ui/Selectable.h"

#include "platform/scene/GameObject.h"
#include "platform/ui/CanvasGroup.h"

namespace rl {

RL_REGISTER_COMPONENT(Selectable)

void Selectable::describe(TypeBuilder<Selectable>& t) {
    t.field("interactable", &Selectable::interactable);
}

Selectable::~Selectable() = default;

bool Selectable::isInteractable() const {
    return interactable && isActiveAndEnabled() && CanvasGroup::allowsInteraction(*gameObject());
}

}  // namespace rl
