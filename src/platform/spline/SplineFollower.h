#pragma once
#include "platform/content/TypeBuilder.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"
#include "platform/spline/Spline.h"
#include "platform/spline/SplineEndMode.h"
#include "platform/spline/SplinePositionMode.h"
#include "platform/ui/UiEvent.h"

namespace rl {

// Moves its object along a spline. While playing, each frame tick advances `position` by speed x scaled delta
// time (TF per second in Relative mode, units per second in Absolute mode), handles the ends by `endMode` and
// puts the object at the spline's world point there. Nothing moves until the spline is initialised.
class SplineFollower : public Component {
    RL_COMPONENT(SplineFollower, Component)
public:
    Ref<Spline> spline;
    SplinePositionMode positionMode = SplinePositionMode::Relative;
    float speed = 0;     // in position units per second; negative runs backwards
    float position = 0;  // TF in Relative mode, distance from the start in Absolute mode
    SplineEndMode endMode = SplineEndMode::Clamp;
    bool playOnStart = false;   // the game starts its followers itself (props, convoys, the ship)
    bool orientToPath = false;  // turn the object to look along its direction of travel
    UiEvent onEndReached;       // on arriving at an end (Clamp), wrapping (Loop) or turning (PingPong)

    void start() override;
    void update() override;

    void play() { playing_ = true; }
    void pause() { playing_ = false; }
    bool isPlaying() const { return playing_; }

    // The position as TF and as distance, whichever the mode.
    float relativePosition() const;
    float absolutePosition() const;
    // Puts the object at the current position now (the frame tick does it when the position changes).
    void placeObject();

private:
    // Advances position by one frame; true when an end was reached.
    bool advance(const Spline& s, float deltaTime);

    bool playing_ = false;
    float direction_ = 1;  // -1 while a ping-pong runs back
    bool placed_ = false;
    float placedAt_ = 0;
};

}  // namespace rl
