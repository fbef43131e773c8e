/*
 * Passes calls about a tween to its manager by id. With a null manager a handle reports inactive
 * and the other calls do nothing, except that OnComplete may still run its callback. Setters
 * return the same handle either way, so chains need no checks.
 */
#include "platform/tween/TweenHandle.h"

#include "platform/tween/TweenManager.h"

bool TweenHandle::IsActive() const {
    return manager != nullptr && manager->IsActive(id);
}

void TweenHandle::Cancel() {
    if (manager != nullptr) {
        manager->Cancel(id);
    }
}

TweenHandle& TweenHandle::SetEase(Ease ease) {
    if (manager != nullptr) {
        manager->SetEase(id, ease);
    }
    return *this;
}

TweenHandle& TweenHandle::OnComplete(std::function<void()> callback) {
    // The tween has already ended, so the callback runs here, before OnComplete returns, instead
    // of being stored.
    if (hasCompletedAtOnce) {
        if (callback) {
            callback();
        }
    } else if (manager != nullptr) {
        manager->SetOnComplete(id, std::move(callback));
    }
    return *this;
}

TweenHandle& TweenHandle::SetDelay(float seconds) {
    if (manager != nullptr) {
        manager->SetDelay(id, seconds);
    }
    return *this;
}

TweenHandle& TweenHandle::SetUnscaled(bool isUnscaled) {
    if (manager != nullptr) {
        manager->SetUnscaled(id, isUnscaled);
    }
    return *this;
}

TweenHandle& TweenHandle::LinkTo(GameObject& owner) {
    if (manager != nullptr) {
        manager->LinkTo(id, owner);
    }
    return *this;
}
