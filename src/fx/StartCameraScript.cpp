#include "fx/StartCameraScript.h"

namespace rl {

RL_REGISTER_COMPONENT(StartCameraScript)

void StartCameraScript::describe(TypeBuilder<StartCameraScript>&) {}

}  // namespace rl
