#include "level/LevelTestScene.h"

namespace rl::test::levels {

RL_REGISTER_COMPONENT(StageTestActor)

void StageTestActor::describe(TypeBuilder<StageTestActor>&) {}

}  // namespace rl::test::levels
