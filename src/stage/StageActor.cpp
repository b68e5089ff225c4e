#include "stage/StageActor.h"

#include "level/LevelController.h"
#include "platform/core/Log.h"

namespace rl {

RL_REGISTER_COMPONENT(StageActor)

void StageActor::describe(TypeBuilder<StageActor>& t) {
    t.field("stageAsset", &StageActor::stageAsset).field("levelController", &StageActor::levelController);
}

void StageActor::activateIfNeeded(Transform&) {
    Log::debug("activateIfNeeded: built with soldiers and props");
}

}  // namespace rl
