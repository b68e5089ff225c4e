#pragma once
// Moves a soldier's rigid parts (legs, torso, arms, head hung from their joints) in the pose the soldier's
// Animator parameters ask for: idle, run, shoot, throw, wave. When the animator stops (the soldier died and its
// ragdoll took over), the ragdoll's parts take the last pose, so the body falls from where it stood.
#include <array>

#include "platform/content/TypeBuilder.h"
#include "platform/core/Ref.h"
#include "platform/scene/GameObject.h"

namespace rl {

class Animator;
class Renderer;

RL_ENUM(SoldierPose, Idle, Run, Shoot, Throw, Wave)

class SoldierPoseScript : public Component {
    RL_COMPONENT(SoldierPoseScript, Component)
public:
    Ref<Animator> animator;
    Ref<GameObject> figure;         // the standing figure's parts: LegLeft, LegRight, Torso, ArmLeft, ArmRight, Head
    Ref<GameObject> ragdollFigure;  // the ragdoll's copy of them
    bool throws = false;            // shooting is shown as a throw (rocket soldiers)
    float runCycle = 0.7f;          // seconds per stride pair

    void awake() override;
    void update() override;

    // The pose the animator's parameters ask for.
    SoldierPose returnPose() const;
    // Poses the figure at `time` seconds into the pose's cycle.
    void applyPose(SoldierPose pose, float time);
    // The ragdoll's parts take the figure's current rotations.
    void copyPoseToRagdoll();

    static constexpr int kParts = 6;
    static const std::array<const char*, kParts> partNames;

private:
    // Finds the parts by name once the figures are known (content sets them before awake; code may set them later).
    void resolveParts();

    struct State {
        std::array<Ref<GameObject>, kParts> parts, ragdollParts;
        Ref<Renderer> visibility;  // posing waits while nobody sees the soldier
        float time = 0;
        bool copied = false;
        bool resolved = false;
        State() = default;
        State(const State&) {}
        State& operator=(const State&) { return *this; }
    } state_;
};

}  // namespace rl
