#include "platform/ui/Graphic.h"

namespace rl {

RL_REGISTER_COMPONENT(Graphic)

void Graphic::describe(TypeBuilder<Graphic>& t) {
    t.field("color", &Graphic::color).field("raycastTarget", &Graphic::raycastTarget);
}

Graphic::~Graphic() = default;

}  // namespace rl
