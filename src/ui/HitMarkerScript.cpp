#include "ui/HitMarkerScript.h"

#include "platform/time/Time.h"
#include "platform/ui/Image.h"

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
    if (isShowingKill()) return;
    kill_ = false;
    left_ = hitSeconds;
    apply();
}

void HitMarkerScript::showKill() {
    kill_ = true;
    left_ = killSeconds;
    apply();
}

void HitMarkerScript::apply() {
    if (Image* i = hitImage.get()) i->gameObject()->setActive(left_ > 0 && !kill_);
    if (Image* i = killImage.get()) i->gameObject()->setActive(left_ > 0 && kill_);
}

}  // namespace rl
