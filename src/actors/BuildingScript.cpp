#include "actors/BuildingScript.h"

#include "platform/graphics/ParticleSystem.h"

namespace rl {

RL_REGISTER_COMPONENT(BuildingScript)

void BuildingScript::describe(TypeBuilder<BuildingScript>& t) {
    t.field("buildingObject", &BuildingScript::buildingObject)
        .field("destroyedObject", &BuildingScript::destroyedObject)
        .field("destroyFX", &BuildingScript::destroyFX)
        .field("maxHp", &BuildingScript::maxHp)
        .field("currentHP", &BuildingScript::currentHP)
        .field("isAlive", &BuildingScript::isAlive);
}

void BuildingScript::start() {
    currentHP = maxHp;
    if (buildingObject) buildingObject->setActive(true);
    if (destroyedObject) destroyedObject->setActive(false);
}

void BuildingScript::applyDamage(float damage) {
    if (!isAlive) return;
    currentHP -= damage;
    if (currentHP > 0) return;
    isAlive = false;
    if (buildingObject) buildingObject->setActive(false);
    if (destroyedObject) destroyedObject->setActive(true);
    if (destroyFX) destroyFX->play();
}

}  // namespace rl
