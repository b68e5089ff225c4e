#pragma once
// The pointing hand of the menus: it moves from one screen point to another, taps and goes back, in a loop, until
// it is stopped. Transparent while idle.
#include "platform/content/TypeBuilder.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include "platform/tween/TweenHandle.h"

namespace rl {

class GameControllerScript;
class Image;
class Sequence;

class FingerCanvasController : public Component {
    RL_COMPONENT(FingerCanvasController, Component)
public:
    static constexpr float turnDegrees = 15;
    static constexpr float fadeOutSeconds = 0.2f;
    static constexpr float stopAfterFadeSeconds = 0.25f;

    Ref<GameControllerScript> gameControllerScript;
    Ref<Image> fingerImage;           // the hand
    bool isFingerActive = false;      // a hand is showing
    TweenHandle<Sequence> fingerSeq;  // the running loop, if any

    void awake() override;

    // Points from _pointFrom to _pointTo (screen pixels) after _delay seconds, moving in _dt seconds (1 when 0);
    // stops by itself after _maxTime seconds when that is above 0.
    void activateFinger(float _delay, Vector2 _pointTo, Vector2 _pointFrom, float _dt, float _maxTime);
    void activateFingerFormCurrentPosition(Vector2 _pointTo, float _dt);
    // Does nothing when no hand is showing.
    void deactivateFinger(bool isAnimated);
    // Ends the loop and leaves the hand transparent (called by name as a delayed call).
    void stopSeq();

    // The hand's pivot on the screen.
    Vector2 fingerPosition() const;

private:
    void rememberPose();
    bool poseKnown_ = false;
    Vector3 baseScale_{1, 1, 1};
    Vector3 baseEuler_;
};

}  // namespace rl
