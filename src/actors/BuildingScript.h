#pragma once
// A plain building with hit points: intact until they run out, then its wreck and its effect.
#include "platform/content/TypeBuilder.h"
#include "platform/core/Ref.h"
#include "platform/scene/GameObject.h"

namespace rl {

class ParticleSystem;

class BuildingScript : public Component {
    RL_COMPONENT(BuildingScript, Component)
public:
    Ref<GameObject> buildingObject;
    Ref<GameObject> destroyedObject;
    Ref<ParticleSystem> destroyFX;
    float maxHp = 100;
    float currentHP = 0;  // maxHp at start
    bool isAlive = true;

    void start() override;
    void applyDamage(float damage);
};

}  // namespace rl
