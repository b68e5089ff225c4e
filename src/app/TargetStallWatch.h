#pragma once
// The built-in player's check for a target its shots cannot reach: the crosshair's ray finds the target, but the
// gun's shells hit a wall, a sandbag or a neighbour first, so the target's health never moves. Such a target is
// passed over for a while so the player turns to what it can hit, and comes back to it later.
#include <vector>

#include "platform/core/Ref.h"

namespace rl {

class StageActor;

class TargetStallWatch {
public:
    // Aimed at without its health moving for this long: out of reach.
    static constexpr double blockedAfterSeconds = 5;
    // How long an out-of-reach target is left alone.
    static constexpr double passOverSeconds = 10;

    // Called each frame the player aims at `actor` (null: no target this frame).
    void aimingAt(StageActor* actor, double now);
    bool passedOver(const StageActor& actor, double now) const;
    void clear();

    // Soldiers' and props' hit points; other actors answer a constant.
    static float healthOf(const StageActor& actor);

private:
    struct PassedOver {
        Ref<StageActor> actor;
        double until;
    };
    std::vector<PassedOver> passedOver_;
    Ref<StageActor> aimed_;
    float aimedHealth_ = 0;
    double aimedSince_ = 0;
};

}  // namespace rl
