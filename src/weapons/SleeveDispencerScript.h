#pragma once
// Ejects spent casings beside a gun from a ring of 30 pooled SleeveScripts living under "SlevelAndBullets".
#include <string>
#include <vector>

#include "platform/content/TypeBuilder.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector2.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "weapons/SleeveScript.h"

namespace rl {

class CopterScript;

class SleeveDispencerScript : public Component {
    RL_COMPONENT(SleeveDispencerScript, Component)
public:
    static constexpr int poolSize = 30;

    std::string sleevePrefab;  // template path of one casing (carries a SleeveScript)
    Ref<CopterScript> copterScript;
    Ref<GameObject> baseSleeve;  // its world rotation orients every casing
    int spawnCounter = 0;
    std::vector<Ref<SleeveScript>> sleevesPool = std::vector<Ref<SleeveScript>>(poolSize);
    Vector2 sleeveDX;  // min (x) and max (y) sideways speed
    Vector2 sleeveDY;  // min (x) and max (y) initial upward speed

    void awake() override;

    // Ejects the next casing of the ring; randomDX gives it a random spin.
    void releaseSleeve(bool randomDX);
    void hideAllSleeves();
};

}  // namespace rl
