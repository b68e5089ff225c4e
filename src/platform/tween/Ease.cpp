#include "platform/tween/Ease.h"

#include <cmath>

#include "platform/math/Mathf.h"

namespace rl {
namespace {

constexpr float kPi = Mathf::PI;
constexpr float kHalfPi = Mathf::PI * 0.5f;
constexpr float kTwoPi = Mathf::PI * 2.0f;

float bounceOut(float t) {
    if (t < 1 / 2.75f) return 7.5625f * t * t;
    if (t < 2 / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}

float bounceIn(float t) {
    return 1 - bounceOut(1 - t);
}

}  // namespace

EaseShape elasticShape(Ease ease, float duration, float amplitude, float period) {
    EaseShape shape;
    if (ease != Ease::InElastic && ease != Ease::OutElastic && ease != Ease::InOutElastic) return shape;
    shape.period = period != 0 ? period : duration * (ease == Ease::InOutElastic ? 0.45f : 0.3f);
    // Amplitude below 1 is raised to 1 with a quarter-period phase.
    if (amplitude < 1) {
        shape.amplitude = 1;
        shape.phase = shape.period / 4;
    } else {
        shape.amplitude = amplitude;
        shape.phase = shape.period / kTwoPi * std::asin(1 / amplitude);
    }
    return shape;
}

float evaluateEase(Ease ease, float time, float duration, float s, float period) {
    if (duration <= 0) return 1;
    return evaluateEase(ease, time, duration, s, elasticShape(ease, duration, s, period));
}

float evaluateEase(Ease ease, float time, float duration, float s, const EaseShape& elastic) {
    if (duration <= 0) return 1;
    const float t = time / duration;
    // InOut eases' time over the half duration; a division the others do without.
    const auto half = [time, duration] { return time / (duration * 0.5f); };
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1 - std::cos(t * kHalfPi);
        case Ease::OutSine:
            return std::sin(t * kHalfPi);
        case Ease::InOutSine:
            return -0.5f * (std::cos(kPi * t) - 1);
        case Ease::InQuad:
            return t * t;
        case Ease::Unset:
        case Ease::OutQuad:
            return -t * (t - 2);
        case Ease::InOutQuad: {
            const float u = half();
            return u < 1 ? 0.5f * u * u : -0.5f * ((u - 1) * (u - 3) - 1);
        }
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic: {
            float v = t - 1;
            return v * v * v + 1;
        }
        case Ease::InOutCubic: {
            const float u = half();
            if (u < 1) return 0.5f * u * u * u;
            float v = u - 2;
            return 0.5f * (v * v * v + 2);
        }
        case Ease::InQuart:
            return t * t * t * t;
        case Ease::OutQuart: {
            float v = t - 1;
            return 1 - v * v * v * v;
        }
        case Ease::InOutQuart: {
            const float u = half();
            if (u < 1) return 0.5f * u * u * u * u;
            float v = u - 2;
            return -0.5f * (v * v * v * v - 2);
        }
        case Ease::InQuint:
            return t * t * t * t * t;
        case Ease::OutQuint: {
            float v = t - 1;
            return v * v * v * v * v + 1;
        }
        case Ease::InOutQuint: {
            const float u = half();
            if (u < 1) return 0.5f * u * u * u * u * u;
            float v = u - 2;
            return 0.5f * (v * v * v * v * v + 2);
        }
        case Ease::InExpo:
            return time == 0 ? 0 : std::exp2(10 * (t - 1));
        case Ease::OutExpo:
            return time == duration ? 1 : 1 - std::exp2(-10 * t);
        case Ease::InOutExpo: {
            if (time == 0) return 0;
            if (time == duration) return 1;
            const float u = half();
            return u < 1 ? 0.5f * std::exp2(10 * (u - 1)) : 0.5f * (2 - std::exp2(-10 * (u - 1)));
        }
        case Ease::InCirc:
            return 1 - std::sqrt(1 - t * t);
        case Ease::OutCirc: {
            float v = t - 1;
            return std::sqrt(1 - v * v);
        }
        case Ease::InOutCirc: {
            const float u = half();
            if (u < 1) return -0.5f * (std::sqrt(1 - u * u) - 1);
            float v = u - 2;
            return 0.5f * (std::sqrt(1 - v * v) + 1);
        }
        case Ease::InBack:
            return t * t * ((s + 1) * t - s);
        case Ease::OutBack: {
            float v = t - 1;
            return v * v * ((s + 1) * v + s) + 1;
        }
        case Ease::InOutBack: {
            const float u = half();
            float s2 = s * 1.525f;
            if (u < 1) return 0.5f * (u * u * ((s2 + 1) * u - s2));
            float v = u - 2;
            return 0.5f * (v * v * ((s2 + 1) * v + s2) + 2);
        }
        case Ease::InElastic: {
            if (time == 0) return 0;
            if (t == 1) return 1;
            const float a = elastic.amplitude, phase = elastic.phase, p = elastic.period;
            float v = t - 1;
            return -(a * std::exp2(10 * v) * std::sin((v * duration - phase) * kTwoPi / p));
        }
        case Ease::OutElastic: {
            if (time == 0) return 0;
            if (t == 1) return 1;
            const float a = elastic.amplitude, phase = elastic.phase, p = elastic.period;
            return a * std::exp2(-10 * t) * std::sin((t * duration - phase) * kTwoPi / p) + 1;
        }
        case Ease::InOutElastic: {
            const float u = half();
            if (time == 0) return 0;
            if (u == 2) return 1;
            const float a = elastic.amplitude, phase = elastic.phase, p = elastic.period;
            float v = u - 1;
            float wave = std::sin((v * duration - phase) * kTwoPi / p);
            if (u < 1) return -0.5f * a * std::exp2(10 * v) * wave;
            return 0.5f * a * std::exp2(-10 * v) * wave + 1;
        }
        case Ease::InBounce:
            return bounceIn(t);
        case Ease::OutBounce:
            return bounceOut(t);
        case Ease::InOutBounce:
            return t < 0.5f ? 0.5f * bounceIn(t * 2) : 0.5f * bounceOut(t * 2 - 1) + 0.5f;
    }
    return t;
}

}  // namespace rl
