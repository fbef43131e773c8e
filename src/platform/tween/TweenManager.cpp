#include "platform/tween/TweenManager.h"

#include <stdexcept>

namespace {
TweenManager* current = nullptr;
}

TweenManager::~TweenManager() = default;
TweenManager& TweenManager::Get() {
    if (current == nullptr) {
        throw std::logic_error("TweenManager used before the engine made one");
    }
    return *current;
}
TweenManager* TweenManager::GetCurrent() {
    return current;
}
void TweenManager::SetCurrent(TweenManager* manager) {
    current = manager;
}
TweenHandle TweenManager::Start(std::unique_ptr<TweenTrack> track, float, GameObject*) {
    track->Begin();
    track->Finish();
    return TweenHandle(this, ++lastId, true);
}
void TweenManager::Update(float, float) {}
void TweenManager::Clear() {
    entries.clear();
}
std::size_t TweenManager::CancelAll(GameObject&) {
    return 0;
}
std::size_t TweenManager::ActiveCount() const {
    return 0;
}
bool TweenManager::IsActive(std::uint64_t) const {
    return false;
}
void TweenManager::Cancel(std::uint64_t) {}
void TweenManager::SetEase(std::uint64_t, Ease) {}
void TweenManager::SetOnComplete(std::uint64_t, std::function<void()>) {}
void TweenManager::SetDelay(std::uint64_t, float) {}
void TweenManager::SetUnscaled(std::uint64_t, bool) {}
void TweenManager::LinkTo(std::uint64_t, GameObject&) {}
