// Easing curves for tweens: map the linear progress 0..1 of a tween to the progress of its value.
#pragma once

enum class Ease { Linear, OutQuad, InQuad, InOutQuad, OutBack, OutCubic, InOutSine, OutElastic };

// The eased progress; t is clamped to 0..1, and every curve gives exactly 0 at 0 and 1 at 1
// (OutBack and OutElastic overshoot in between).
float ApplyEase(Ease ease, float t);
