/*
 * Turns an animator's state and state time into water that rises over the screen and drains away.
 * CoverAt maps the two to a covered share; the motion built by WaterWipe first turns pending
 * triggers into states, then places the fill edge, crests and bubbles from that share and the
 * time. Positions are computed afresh on each call, so none drift or need resetting.
 */
#include "app/TransitionOverlay.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

// Rises in 1.2 s, drains in 0.9 s: both finish before the step that follows them.
const TransitionOverlay::Tuning TransitionOverlay::Default{1.2f, 0.9f, 260.0f};

namespace {

// The clamp holds the end value once the time runs past the duration, and the curve starts and
// stops with zero speed.
float SmoothStep(float t) {
    const float x = std::clamp(t, 0.0f, 1.0f);
    return x * x * (3.0f - 2.0f * x);
}

}  // namespace

float TransitionOverlay::CoverAt(const std::string& state, float stateTime, const Tuning& tuning) {
    if (state == CoveringState) {
        // With 1.2 s to cover, 0.3 s gives t = 0.25 and a cover of 0.156; 0.6 s gives 0.5. A zero
        // duration jumps straight to the end value instead of dividing by zero.
        return tuning.coverSeconds > 0.0f ? SmoothStep(stateTime / tuning.coverSeconds) : 1.0f;
    }
    if (state == UncoveringState) {
        return tuning.uncoverSeconds > 0.0f ? 1.0f - SmoothStep(stateTime / tuning.uncoverSeconds)
                                            : 0.0f;
    }
    // Any other state counts as dry, so an idle overlay shows no water.
    return 0.0f;
}

Animator::Motion TransitionOverlay::WaterWipe(Image& water, const Tuning& tuning) {
    water.fillMethod = Image::FillMethod::Vertical;
    water.fillOrigin = Image::kOriginBottom;
    water.SetFillAmount(0.0f);
    // The motion keeps raw pointers to the image and to the children found now; children added
    // later are not moved.
    Image* image = &water;
    std::vector<RectTransform*> waves;
    std::vector<RectTransform*> bubbles;
    for (Transform* child : water.GetTransform().GetChildren()) {
        RectTransform* rect = child->GetGameObject().GetComponent<RectTransform>();
        if (rect == nullptr) {
            continue;
        }
        if (child->GetGameObject().name == WaveName) {
            waves.push_back(rect);
        } else if (child->GetGameObject().name == BubbleName) {
            bubbles.push_back(rect);
        }
    }
    struct Ids {
        // The triggers' ids in the animator they were looked up in.
        const Animator* idsOf = nullptr;
        Animator::ParameterId startTransition, endTransition;
    };
    // Held by pointer because the lambda's own captures are const; copies of the motion share this
    // cache.
    auto ids = std::make_shared<Ids>();
    return [image, tuning, waves, bubbles, ids](Animator& animator, float /*dt*/) {
        // Ids are looked up again whenever a different animator runs the motion.
        if (ids->idsOf != &animator) {
            ids->idsOf = &animator;
            ids->startTransition = animator.TriggerId("startTransition");
            ids->endTransition = animator.TriggerId("endTransition");
        }
        if (animator.ConsumeTrigger(ids->startTransition)) {
            animator.Play(CoveringState);
        }
        // Checked second, so with both triggers pending the last state played is the draining one.
        if (animator.ConsumeTrigger(ids->endTransition)) {
            animator.Play(UncoveringState);
        }
        const float cover = CoverAt(animator.GetCurrentState(), animator.stateTime, tuning);
        image->SetFillAmount(cover);
        const float time = animator.stateTime;
        // The water fills the rectangle it is drawn in (the whole screen, insets and all); the
        // crests and bubbles are placed from the bottom left of its layout rectangle.
        float left = 0.0f;
        float bottom = 0.0f;
        glm::vec2 shownSize{RectTransform::kCanvasWidth, RectTransform::kCanvasHeight};
        if (const auto* rect = image->GetGameObject().GetComponent<RectTransform>()) {
            const RectTransform::Frame frame = rect->GetFrame();
            const Rect shown = rect->ShownRectIn(frame);
            const glm::vec2 shownMin = frame.ToLocal(shown.Min()) - frame.localRect.Min();
            left = shownMin.x;
            bottom = shownMin.y;
            shownSize = frame.ToLocal(shown.Max()) - frame.ToLocal(shown.Min());
        }
        const float depth = cover * shownSize.y;
        const float level = bottom + depth;
        const bool isShown = cover > 0.0f;
        // Crests a little apart, travelling sideways and bobbing, their middles on the edge.
        const float spacing = shownSize.x / static_cast<float>(WaveCount - 2);
        // At a width of 800 the spacing is 100 and the span 1000: x runs from -100 to 900, so a
        // crest wraps around beyond the screen's edges.
        const float span = spacing * static_cast<float>(WaveCount);
        for (std::size_t i = 0; i < waves.size(); ++i) {
            const float x =
                std::fmod(static_cast<float>(i) * spacing + time * tuning.waveSpeed, span) -
                spacing;
            const float bob = 14.0f * std::sin(time * 5.0f + static_cast<float>(i) * 1.3f);
            waves[i]->anchoredPosition = {left + x, level + bob};
            waves[i]->GetGameObject().SetActive(isShown);
        }
        // Bubbles rise through the water at their own speeds and start again at the bottom.
        for (std::size_t i = 0; i < bubbles.size(); ++i) {
            const float k = static_cast<float>(i);
            const float x = std::fmod(97.0f + k * 263.0f, std::max(shownSize.x, 1.0f));
            const float speed = 300.0f + 37.0f * static_cast<float>(i % 7);
            // Wraps at the current depth; the minimum of 1 avoids fmod by zero, which would give
            // NaN.
            const float y = std::fmod(k * 431.0f + time * speed, std::max(depth, 1.0f));
            bubbles[i]->anchoredPosition = {left + x + 18.0f * std::sin(time * 3.0f + k),
                                            bottom + y};
            // Bubbles hide in the top 40 units, so they don't poke through the moving edge.
            bubbles[i]->GetGameObject().SetActive(isShown && y < depth - 40.0f);
        }
    };
}

void TransitionOverlay::AttachDefault(Animator& animator, Image& water) {
    if (!animator.motion) {
        animator.motion = WaterWipe(water);
    }
}
