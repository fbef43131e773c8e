#include "platform/animation/ProceduralMotions.h"

Animator::Motion Motions::Bulge(GameObject&, std::string, float, float) {
    return {};
}
Animator::Motion Motions::Pulse(GameObject&, float, float) {
    return {};
}
Animator::Motion Motions::Pop(GameObject&, std::string, float, float) {
    return {};
}
Animator::Motion Motions::Combine(std::vector<Animator::Motion>) {
    return {};
}
