#include "platform/ui/PointerHandler.h"

namespace rl {

RL_REGISTER_COMPONENT(PointerHandler)

void PointerHandler::describe(TypeBuilder<PointerHandler>&) {}

PointerHandler::~PointerHandler() = default;

}  // namespace rl
