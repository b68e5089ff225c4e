#include "weapons/SleeveDispencerScript.h"

#include "platform/content/TemplateLoader.h"
#include "platform/core/Log.h"
#include "platform/math/Random.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"
#include "weapons/CopterScript.h"

namespace rl {

RL_REGISTER_COMPONENT(SleeveDispencerScript)

void SleeveDispencerScript::describe(TypeBuilder<SleeveDispencerScript>& t) {
    t.field("sleevePrefab", &SleeveDispencerScript::sleevePrefab)
        .field("copterScript", &SleeveDispencerScript::copterScript)
        .field("baseSleeve", &SleeveDispencerScript::baseSleeve)
        .field("spawnCounter", &SleeveDispencerScript::spawnCounter)
        .field("sleevesPool", &SleeveDispencerScript::sleevesPool)
        .field("sleeveDX", &SleeveDispencerScript::sleeveDX)
        .field("sleeveDY", &SleeveDispencerScript::sleeveDY)
        .method("hideAllSleeves", &SleeveDispencerScript::hideAllSleeves);
}

void SleeveDispencerScript::awake() {
    sleevesPool.assign(poolSize, Ref<SleeveScript>());
    if (sleevePrefab.empty()) {
        Log::warning(name() + ": SleeveDispencerScript: sleevePrefab is not set; no casings");
        return;
    }
    GameObject* holder = GameObject::find("SlevelAndBullets");
    if (!holder) Log::warning(name() + ": SleeveDispencerScript: no \"SlevelAndBullets\" object; casings at the root");
    TemplateLoader loader;
    for (int i = 0; i < poolSize; ++i) {
        LoadResult r = loader.instantiate(gameObject()->scene(), sleevePrefab, holder ? &holder->transform() : nullptr);
        if (!r.ok()) return;  // the loader has reported why
        SleeveScript* sleeve = r.root->getComponent<SleeveScript>();
        if (!sleeve) {
            Log::error(name() + ": SleeveDispencerScript: " + sleevePrefab + " has no SleeveScript at its root");
            gameObject()->scene().destroy(r.root);
            return;
        }
        sleevesPool[static_cast<size_t>(i)] = sleeve;
        r.root->setActive(false);
    }
}

void SleeveDispencerScript::releaseSleeve(bool randomDX) {
    const int slot = spawnCounter % poolSize;
    ++spawnCounter;
    SleeveScript* sleeve = sleevesPool[static_cast<size_t>(slot)].get();
    if (!sleeve) return;
    sleeve->gameObject()->setActive(true);
    Transform& t = sleeve->transform();
    t.setPosition(transform().position());
    if (CopterScript* copter = copterScript.get()) t.setParent(&copter->transform(), true);
    Random& rng = Random::global();
    const float dx = rng.range(sleeveDX.x, sleeveDX.y);
    const float dy = rng.range(sleeveDY.x, sleeveDY.y);
    const int rx = randomDX ? rng.range(0, 360) : 0;
    const Vector3 forward = baseSleeve ? baseSleeve->transform().eulerAngles() : transform().eulerAngles();
    sleeve->activate(slot + 1000, forward, dx, dy, rx);
}

void SleeveDispencerScript::hideAllSleeves() {
    for (const Ref<SleeveScript>& s : sleevesPool)
        if (SleeveScript* sleeve = s.get()) {
            sleeve->isActive = false;
            sleeve->gameObject()->setActive(false);
        }
}

}  // namespace rl
