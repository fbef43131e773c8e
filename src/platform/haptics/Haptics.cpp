#include "platform/haptics/Haptics.h"

std::unique_ptr<HapticsBackend> Haptics::backend;
long Haptics::playedCount = 0;

void Haptics::Play(HapticType type) {
    ++playedCount;
    if (backend) {
        backend->Play(type);
    }
}

void Haptics::SetBackend(std::unique_ptr<HapticsBackend> newBackend) {
    backend = std::move(newBackend);
}

HapticsBackend* Haptics::GetBackend() {
    return backend.get();
}

long Haptics::PlayedCount() {
    return playedCount;
}
