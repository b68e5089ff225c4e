#include "fx/BilboardOrientationScript.h"

#include "actors/DestroyblePropScript.h"
#include "actors/ShowHealthAndDamage.h"  // DestroyblePropScript.h needs it complete
#include "game/GameControllerScript.h"
#include "level/LevelController.h"
#include "platform/scene/GameObject.h"

namespace rl {

RL_REGISTER_COMPONENT(BilboardOrientationScript)

void BilboardOrientationScript::describe(TypeBuilder<BilboardOrientationScript>& t) {
    t.field("baseGO", &BilboardOrientationScript::baseGO);
}

void BilboardOrientationScript::update() {
    DestroyblePropScript* base = baseGO.get();
    LevelController* level = base ? base->levelController.get() : nullptr;
    GameControllerScript* game = level ? level->gameController.get() : nullptr;
    GameObject* rig = game ? game->mainGO.get() : nullptr;
    if (!rig) return;
    transform().lookAt(rig->transform());
}

}  // namespace rl
