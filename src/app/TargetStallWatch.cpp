#include "app/TargetStallWatch.h"

#include <algorithm>

#include "actors/DestroyblePropScript.h"
#include "actors/RedManScript.h"
#include "stage/StageActor.h"

namespace rl {

float TargetStallWatch::healthOf(const StageActor& actor) {
    if (auto* soldier = dynamic_cast<const RedManScript*>(&actor)) return soldier->currentHP;
    if (auto* prop = dynamic_cast<const DestroyblePropScript*>(&actor)) return prop->currentHP;
    return 0;
}

void TargetStallWatch::aimingAt(StageActor* actor, double now) {
    std::erase_if(passedOver_, [&](const PassedOver& p) { return now >= p.until || !p.actor.get(); });
    if (!actor) {
        aimed_ = nullptr;
        return;
    }
    const float health = healthOf(*actor);
    if (aimed_.get() != actor || health != aimedHealth_) {
        aimed_ = actor;
        aimedHealth_ = health;
        aimedSince_ = now;
        return;
    }
    if (now - aimedSince_ < blockedAfterSeconds) return;
    passedOver_.push_back({aimed_, now + passOverSeconds});
    aimed_ = nullptr;
}

bool TargetStallWatch::passedOver(const StageActor& actor, double now) const {
    return std::any_of(passedOver_.begin(), passedOver_.end(),
                       [&](const PassedOver& p) { return p.actor.get() == &actor && now < p.until; });
}

void TargetStallWatch::clear() {
    passedOver_.clear();
    aimed_ = nullptr;
}

}  // namespace rl
