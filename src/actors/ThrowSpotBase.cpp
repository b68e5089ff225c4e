#include "actors/ThrowSpotBase.h"

#include "actors/ThrownObjectBase.h"
#include "level/LevelController.h"
#include "platform/content/TemplateLoader.h"
#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace rl {

RL_REGISTER_COMPONENT(ThrowSpotBase)

void ThrowSpotBase::describe(TypeBuilder<ThrowSpotBase>& t) {
    t.field("trownObject", &ThrowSpotBase::trownObject);
}

ThrownObjectBase* ThrowSpotBase::activateThrowableObject(LevelController*, Transform*, GameObject*) {
    return nullptr;
}

ThrownObjectBase* ThrowSpotBase::launch(LevelController* _levelController, Transform* _parent, GameObject* _targetGO) {
    if (trownObject.empty()) return nullptr;
    LoadResult result = TemplateLoader::shared().instantiate(gameObject()->scene(), trownObject);
    ThrownObjectBase* thrown = result.ok() && result.root ? result.root->getComponent<ThrownObjectBase>() : nullptr;
    if (!thrown) {
        Log::warning(name() + ": " + typeInfo().name() + ".trownObject: \"" + trownObject +
                     "\" did not load as a thrown object");
        if (result.root) gameObject()->scene().destroy(result.root);
        return nullptr;
    }
    if (_levelController) thrown->gameController = _levelController->gameController;
    thrown->transform().setParent(_parent, true);
    thrown->transform().setPosition(transform().position());
    thrown->activate(_targetGO);
    return thrown;
}

}  // namespace rl
