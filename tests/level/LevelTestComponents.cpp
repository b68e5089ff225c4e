#include "level/LevelTestScene.h"

namespace rl::test::levels {

RL_REGISTER_COMPONENT(StageTestActor)
RL_REGISTER_COMPONENT(FiringTestLevel)

void FiringTestLevel::describe(TypeBuilder<FiringTestLevel>&) {}

void StageTestActor::describe(TypeBuilder<StageTestActor>& t) {
    t.field("alive", &StageTestActor::alive)
        .field("mustDestroy", &StageTestActor::mustDestroy)
        .field("counted", &StageTestActor::counted)
        .field("endsStage", &StageTestActor::endsStage);
}

}  // namespace rl::test::levels
