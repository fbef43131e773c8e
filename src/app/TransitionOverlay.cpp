#include "app/TransitionOverlay.h"

#include <algorithm>
#include <string>

#include "platform/ui/Image.h"

// Rises in 1.2 s, drains in 0.9 s: both finish before the step that follows them.
const TransitionOverlay::Tuning TransitionOverlay::Default{1.2f, 0.9f, 0.85f};

namespace {

float SmoothStep(float t) {
    const float x = std::clamp(t, 0.0f, 1.0f);
    return x * x * (3.0f - 2.0f * x);
}

}  // namespace

float TransitionOverlay::CoverAt(const std::string& state, float stateTime, const Tuning& tuning) {
    if (state == CoveringState) {
        return tuning.coverSeconds > 0.0f ? SmoothStep(stateTime / tuning.coverSeconds) : 1.0f;
    }
    if (state == UncoveringState) {
        return tuning.uncoverSeconds > 0.0f ? 1.0f - SmoothStep(stateTime / tuning.uncoverSeconds)
                                            : 0.0f;
    }
    return 0.0f;
}

Animator::Motion TransitionOverlay::WaterWipe(Image& water, const Tuning& tuning) {
    water.fillMethod = Image::FillMethod::Vertical;
    water.fillOrigin = Image::kOriginBottom;
    water.SetFillAmount(0.0f);
    Image* image = &water;
    const float solidAlpha = water.color.a;
    return [image, tuning, solidAlpha](Animator& animator, float /*dt*/) {
        if (animator.ConsumeTrigger("startTransition")) {
            animator.Play(CoveringState);
        }
        if (animator.ConsumeTrigger("endTransition")) {
            animator.Play(UncoveringState);
        }
        const float cover = CoverAt(animator.currentState, animator.stateTime, tuning);
        image->SetFillAmount(cover);
        // Moving water is a little see-through; still water hides the scene completely.
        const bool isMoving = cover > 0.0f && cover < 1.0f;
        image->color.a =
            isMoving ? std::min(solidAlpha, tuning.crestAlpha + (1.0f - tuning.crestAlpha) * cover)
                     : solidAlpha;
    };
}

void TransitionOverlay::AttachDefault(Animator& animator, Image& water) {
    if (!animator.motion) {
        animator.motion = WaterWipe(water);
    }
}
