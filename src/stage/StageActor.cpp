#include "stage/StageActor.h"

#include "level/LevelController.h"
#include "platform/scene/GameObject.h"

namespace rl {

RL_REGISTER_COMPONENT(StageActor)

void StageActor::describe(TypeBuilder<StageActor>& t) {
    t.field("stageAsset", &StageActor::stageAsset).field("levelController", &StageActor::levelController);
}

void StageActor::activateIfNeeded(Transform&) {}

GameObject* StageActor::objectiveBody() {
    return gameObject();
}

float StageActor::returnZoneScaler(const Vector3&) const {
    return 1;
}

void StageActor::takeDamage(const Vector3&, float) {}

bool StageActor::takeExplosionDamage(const Vector3&, float, float) {
    return false;
}

void StageActor::killBlueMan(const Vector3&) {}

}  // namespace rl
