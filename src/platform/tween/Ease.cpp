/*
 * Turns the linear progress of a tween into eased progress with closed-form curves. Progress at or
 * beyond either end returns before the switch, so the formulas see t strictly between 0 and 1.
 */
#include "platform/tween/Ease.h"

#include <cmath>

namespace {
constexpr float kPi = 3.14159265358979f;
}

float ApplyEase(Ease ease, float t) {
    // The ends are exact whatever the curve, so a completed tween lands on its value.
    if (!(t > 0.0f)) {
        // The negated test also catches NaN, which t <= 0 would let through.
        return 0.0f;
    }
    if (t >= 1.0f) {
        return 1.0f;
    }
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::OutQuad:
            return 1.0f - (1.0f - t) * (1.0f - t);
        case Ease::InQuad:
            return t * t;
        case Ease::InOutQuad: {
            if (t < 0.5f) {
                return 2.0f * t * t;
            }
            const float u = -2.0f * t + 2.0f;
            // u falls from 1 to 0 over this half: t 0.75 gives u 0.5 and a result of 0.875.
            return 1.0f - u * u * 0.5f;
        }
        case Ease::OutBack: {
            constexpr float c1 = 1.70158f;
            constexpr float c3 = c1 + 1.0f;
            const float u = t - 1.0f;
            // Passes 1 before settling: t 0.5 gives about 1.088.
            return 1.0f + c3 * u * u * u + c1 * u * u;
        }
        case Ease::OutCubic: {
            const float u = 1.0f - t;
            return 1.0f - u * u * u;
        }
        case Ease::InOutSine:
            return -(std::cos(kPi * t) - 1.0f) * 0.5f;
        case Ease::OutElastic: {
            constexpr float c4 = 2.0f * kPi / 3.0f;
            return std::pow(2.0f, -10.0f * t) * std::sin((t * 10.0f - 0.75f) * c4) + 1.0f;
        }
    }
    return t;
}
