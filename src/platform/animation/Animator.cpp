#include "platform/animation/Animator.h"

void Animator::SetTrigger(const std::string&) {}
void Animator::ResetTrigger(const std::string&) {}
bool Animator::IsTriggerSet(const std::string&) const {
    return false;
}
bool Animator::ConsumeTrigger(const std::string&) {
    return false;
}
void Animator::SetBool(const std::string&, bool) {}
bool Animator::GetBool(const std::string&) const {
    return false;
}
void Animator::SetInteger(const std::string&, int) {}
int Animator::GetInteger(const std::string&) const {
    return 0;
}
void Animator::Play(const std::string& state) {
    currentState = state;
    stateTime = 0.0f;
    ++stateEpoch;
}
void Animator::OnEnable() {}
void Animator::LateUpdate() {}
