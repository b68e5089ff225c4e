#include "platform/graphics/Animator.h"

#include <cmath>

#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"

namespace rl {

RL_REGISTER_COMPONENT(Animator)

void Animator::describe(TypeBuilder<Animator>& t) {
    t.field("controller", &Animator::controller)
        .field("defaultState", &Animator::defaultState)
        .field("states", &Animator::states)
        .field("transitions", &Animator::transitions)
        .field("speed", &Animator::speed);
}

void Animator::awake() {
    state_.parameters.reserve(8);
    rebind();
}

void Animator::update() {
    advance(Time::deltaTime());
}

void Animator::rebind() {
    state_.parameters.clear();
    std::string_view start = !defaultState.empty() ? std::string_view(defaultState)
                             : !states.empty()     ? std::string_view(states.front().name)
                                                   : std::string_view();
    state_.current.assign(start);
    state_.normalizedTime = 0;
}

Animator::Parameter* Animator::findParameter(std::string_view name) {
    for (auto& p : state_.parameters)
        if (p.name == name) return &p;
    return nullptr;
}

const Animator::Parameter* Animator::findParameter(std::string_view name) const {
    for (const auto& p : state_.parameters)
        if (p.name == name) return &p;
    return nullptr;
}

const AnimatorState* Animator::findState(std::string_view name) const {
    for (const auto& s : states)
        if (s.name == name) return &s;
    return nullptr;
}

void Animator::setBool(std::string_view name, bool value) {
    if (Parameter* p = findParameter(name)) {
        p->value = value;
        p->trigger = false;
        return;
    }
    state_.parameters.push_back({std::string(name), value, false});
}

bool Animator::getBool(std::string_view name) const {
    const Parameter* p = findParameter(name);
    return p && p->value;
}

void Animator::setTrigger(std::string_view name) {
    if (Parameter* p = findParameter(name)) {
        p->value = true;
        p->trigger = true;
        return;
    }
    state_.parameters.push_back({std::string(name), true, true});
}

void Animator::resetTrigger(std::string_view name) {
    if (Parameter* p = findParameter(name); p && p->trigger) p->value = false;
}

void Animator::enter(std::string_view name, float normalizedTime) {
    state_.current.assign(name);
    state_.normalizedTime = normalizedTime;
}

void Animator::play(std::string_view stateName, float normalizedTime) {
    if (!states.empty() && !findState(stateName)) {
        Log::warning("Animator on " + (gameObject() ? gameObject()->name() : std::string("?")) + ": no state \"" +
                     std::string(stateName) + "\"");
        return;
    }
    enter(stateName, normalizedTime);
}

void Animator::advance(float dt) {
    if (!(dt > 0)) return;
    // One transition per tick, the first that applies in authored order.
    for (const AnimatorTransition& t : transitions) {
        if (!t.from.empty() ? t.from != state_.current : t.to == state_.current) continue;
        Parameter* p = findParameter(t.parameter);
        bool holds = p ? p->value == t.value : !t.value;
        if (!holds) continue;
        if (p && p->trigger) p->value = false;
        enter(t.to, 0);
        break;
    }
    const AnimatorState* s = findState(state_.current);
    float length = s && s->length > 0 ? s->length : 1;
    state_.normalizedTime += dt * speed / length;
    if (s && !s->loop) state_.normalizedTime = std::fmin(state_.normalizedTime, 1.0f);
    if (s && s->angularVelocity != Vector3{}) transform().rotate(s->angularVelocity * (dt * speed), Space::Self);
}

}  // namespace rl
