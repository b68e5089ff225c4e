#pragma once
// What the level and its stages know of a soldier or a destroyable prop: the stage it belongs to and the level
// that drives it, and the call that wakes it when its stage starts. Soldiers and props derive from this and
// override activateIfNeeded and the objective queries; a level can also place plain StageActors where its actors
// will stand (a plain one stands, counts and never dies).
#include "platform/content/TypeBuilder.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"

namespace rl {

class GameObject;
class LevelController;
class ShowHealthAndDamage;
class Transform;

class StageActor : public Component {
    RL_COMPONENT(StageActor, Component)
public:
    int stageAsset = 0;                    // stage slot number (1-based) of the stage this actor belongs to
    Ref<LevelController> levelController;  // set when the level is created

    // Called by the actor's stage when it starts, with the level's transform. Soldiers and props wake up here;
    // the base has nothing to wake.
    virtual void activateIfNeeded(Transform& levelTransform);

    // What the stage objectives read. Soldiers answer from isAlive / mustBeDestroyedForStageEnd; props from
    // isAlive / shouldBeDestroyed / mustBeDestroyedForStageEnd / stageEndWhenDistroyed.
    virtual bool objectiveAlive() const { return true; }
    virtual bool objectiveMustBeDestroyed() const { return false; }
    virtual bool objectiveCounted() const { return true; }  // props: counts towards the stage's progress
    virtual bool objectiveEndsStageWhenDestroyed() const { return false; }
    // The body whose renderer visibility the target query tests (a soldier's baseObject).
    virtual GameObject* objectiveBody();

    // What the level's damage routine calls. A soldier's direct hit is applyDamage(damage) and a prop's
    // applyDamage(pos, damage); an explosion's is the soldier's applyDamage(origin, damage, radius), answering
    // whether this call killed it (allies and the dead answer false). The base takes no damage.
    virtual float returnZoneScaler(const Vector3& pos) const;
    virtual void takeDamage(const Vector3& pos, float damage);
    virtual bool takeExplosionDamage(const Vector3& origin, float damage, float radius);
    virtual ShowHealthAndDamage* damageDisplay() { return nullptr; }  // the actor's display settings, if any

    // Allies: the run at the end of a stage, and the death the ally-support rule deals.
    virtual void activateEndStageRun() {}
    virtual void killBlueMan(const Vector3& position);
};

}  // namespace rl
