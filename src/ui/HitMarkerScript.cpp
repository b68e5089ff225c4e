#include "ui/HitMarkerScript.h"

#include <algorithm>

#include "platform/time/Time.h"
#include "platform/ui/Image.h"
#include "player/AccessibilityOptions.h"

namespace rl {

RL_REGISTER_COMPONENT(HitMarkerScript)

void HitMarkerScript::describe(TypeBuilder<HitMarkerScript>& t) {
    t.field("hitImage", &HitMarkerScript::hitImage).field("killImage", &HitMarkerScript::killImage);
}

void HitMarkerScript::awake() {
    apply();
}

void HitMarkerScript::update() {
    if (left_ <= 0) return;
    left_ -= Time::unscaledDeltaTime();
    if (left_ <= 0) apply();
}

void HitMarkerScript::showHit() {
    const AccessibilityOptions& options = AccessibilityOptions::current();
    if (options.hitMarks == 0 || isShowingKill()) return;
    kill_ = false;
    left_ = options.reducedFlashes != 0 ? calmSeconds : hitSeconds;
    apply();
}

void HitMarkerScript::showKill() {
    const AccessibilityOptions& options = AccessibilityOptions::current();
    if (options.hitMarks == 0) return;
    kill_ = true;
    left_ = options.reducedFlashes != 0 ? std::max(killSeconds, calmSeconds) : killSeconds;
    apply();
}

void HitMarkerScript::apply() {
    if (Image* i = hitImage.get()) i->gameObject()->setActive(left_ > 0 && !kill_);
    if (Image* i = killImage.get()) i->gameObject()->setActive(left_ > 0 && kill_);
}

}  // namespace rl
