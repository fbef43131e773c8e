#include "platform/tween/TweenHandle.h"

#include "platform/tween/TweenManager.h"

bool TweenHandle::IsActive() const {
    return manager != nullptr && manager->IsActive(id);
}
void TweenHandle::Cancel() {}
TweenHandle& TweenHandle::SetEase(Ease) {
    return *this;
}
TweenHandle& TweenHandle::OnComplete(std::function<void()> callback) {
    if (hasCompletedAtOnce && callback) {
        callback();
    }
    return *this;
}
TweenHandle& TweenHandle::SetDelay(float) {
    return *this;
}
TweenHandle& TweenHandle::SetUnscaled(bool) {
    return *this;
}
TweenHandle& TweenHandle::LinkTo(GameObject&) {
    return *this;
}
