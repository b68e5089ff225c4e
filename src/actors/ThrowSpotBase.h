#pragma once
// A launcher point on a soldier or a boss vehicle. The base throws nothing; the two spot kinds make one thrown
// object from `trownObject` at their own position, under the level's root, aimed at the helicopter.
#include <string>

#include "platform/content/TypeBuilder.h"
#include "platform/scene/Component.h"

namespace rl {

class GameObject;
class LevelController;
class ThrownObjectBase;
class Transform;

class ThrowSpotBase : public Component {
    RL_COMPONENT(ThrowSpotBase, Component)
public:
    std::string trownObject;  // template path of the thrown object (a ThrownObjectBase on its root)

    // The launched object, or null when the base throws nothing or the template does not load.
    virtual ThrownObjectBase* activateThrowableObject(LevelController* _levelController, Transform* _parent,
                                                      GameObject* _targetGO);

protected:
    ThrownObjectBase* launch(LevelController* _levelController, Transform* _parent, GameObject* _targetGO);
};

}  // namespace rl
