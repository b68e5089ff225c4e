#pragma once
#include "platform/content/EnumNames.h"
#include "platform/tween/EaseShape.h"

namespace rl {

// The classic easing equations. Unset means "the library default" (OutQuad).
RL_ENUM(Ease, Unset, Linear, InSine, OutSine, InOutSine, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic,
        InQuart, OutQuart, InOutQuart, InQuint, OutQuint, InOutQuint, InExpo, OutExpo, InOutExpo, InCirc, OutCirc,
        InOutCirc, InElastic, OutElastic, InOutElastic, InBack, OutBack, InOutBack, InBounce, OutBounce, InOutBounce)

inline constexpr float kDefaultOvershoot = 1.70158f;

// Eased fraction (0 at the start, 1 at the end; Back and Elastic leave the range) for time in [0, duration].
// overshootOrAmplitude is Back's overshoot or Elastic's amplitude; period is Elastic's period in seconds (0 picks
// 0.3 x duration, 0.45 x duration for InOut). A duration of 0 or less gives 1.
float evaluateEase(Ease ease, float time, float duration, float overshootOrAmplitude = kDefaultOvershoot,
                   float period = 0);

// The same with Elastic's constants prepared by elasticShape for this ease, duration, amplitude and period:
// bit for bit the result above, without its per-call asin.
EaseShape elasticShape(Ease ease, float duration, float amplitude, float period);
float evaluateEase(Ease ease, float time, float duration, float overshoot, const EaseShape& elastic);

}  // namespace rl
