#pragma once
// What the level and its stages know of a soldier or a destroyable prop: the stage it belongs to and the level
// that drives it, and the call that wakes it when its stage starts. Soldiers and props derive from this and
// override activateIfNeeded; a level can also place plain StageActors where its actors will stand.
#include "platform/content/TypeBuilder.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace rl {

class LevelController;
class Transform;

class StageActor : public Component {
    RL_COMPONENT(StageActor, Component)
public:
    int stageAsset = 0;                    // stage slot number (1-based) of the stage this actor belongs to
    Ref<LevelController> levelController;  // set when the level is created

    // Called by the actor's stage when it starts, with the level's transform. Soldiers and props wake up here;
    // the base has nothing to wake.
    virtual void activateIfNeeded(Transform& levelTransform);
};

}  // namespace rl
