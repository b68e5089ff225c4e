#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/TypeBuilder.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"

namespace rl {

// One authored state: its clip length and, for simple procedural motion (rotors), a spin applied to the
// object while the state plays.
struct AnimatorState {
    std::string name;
    float length = 1;  // seconds at speed 1
    bool loop = true;
    Vector3 angularVelocity;  // local Euler degrees per second

    static void describeFields(FieldList<AnimatorState>& f) {
        f.add("name", &AnimatorState::name)
            .add("length", &AnimatorState::length)
            .add("loop", &AnimatorState::loop)
            .add("angularVelocity", &AnimatorState::angularVelocity);
    }
};

// Moves from `from` (empty: any other state) to `to` when the parameter holds `value`; a trigger parameter is
// consumed by the transition it fires.
struct AnimatorTransition {
    std::string from;
    std::string to;
    std::string parameter;
    bool value = true;

    static void describeFields(FieldList<AnimatorTransition>& f) {
        f.add("from", &AnimatorTransition::from)
            .add("to", &AnimatorTransition::to)
            .add("parameter", &AnimatorTransition::parameter)
            .add("value", &AnimatorTransition::value);
    }
};

// A small state machine driven by boolean parameters and triggers. It advances in scaled time by speed while
// enabled; a disabled animator keeps its state and pose. With no states authored, any state name is accepted.
class Animator : public Component {
    RL_COMPONENT(Animator, Component)
public:
    std::string controller;    // the animation set the desktop client draws with
    std::string defaultState;  // empty: the first authored state
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    float speed = 1;

    void awake() override;
    void update() override;

    void setBool(std::string_view name, bool value);
    bool getBool(std::string_view name) const;
    void setTrigger(std::string_view name);
    void resetTrigger(std::string_view name);
    // Jumps to a state; unknown names are reported and ignored.
    void play(std::string_view stateName, float normalizedTime = 0);
    // Back to the default state with every parameter cleared.
    void rebind();

    const std::string& currentStateName() const { return state_.current; }
    bool isInState(std::string_view name) const { return state_.current == name; }
    // Time in the state divided by its length (grows past 1 while a looping state repeats).
    float normalizedTime() const { return state_.normalizedTime; }
    // Advances by dt seconds of scaled time (the frame tick passes the frame's delta time).
    void advance(float dt);

private:
    struct Parameter {
        std::string name;
        bool value = false;
        bool trigger = false;
    };
    Parameter* findParameter(std::string_view name);
    const Parameter* findParameter(std::string_view name) const;
    const AnimatorState* findState(std::string_view name) const;
    void enter(std::string_view name, float normalizedTime);

    // Run-time state, not copied: a clone starts in its default state.
    struct State {
        std::vector<Parameter> parameters;
        std::string current;
        float normalizedTime = 0;
        State() = default;
        State(const State&) {}
        State& operator=(const State&) { return *this; }
    } state_;
};

}  // namespace rl
