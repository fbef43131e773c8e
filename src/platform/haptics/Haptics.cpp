/*
 * Holds one process-wide pointer to the published service, without owning it, and counts each
 * pulse before passing it to the backend.
 */
#include "platform/haptics/Haptics.h"

#include <stdexcept>

namespace {
Haptics* current = nullptr;
}

Haptics::Haptics(std::unique_ptr<HapticsBackend> newBackend) : backend(std::move(newBackend)) {
    if (!backend) {
        throw std::invalid_argument("the haptics service needs a device");
    }
}

Haptics::~Haptics() {
    // A service that was replaced by a later SetCurrent leaves its successor published.
    if (current == this) {
        current = nullptr;
    }
}

Haptics& Haptics::Get() {
    if (current == nullptr) {
        throw std::logic_error("haptics used with no service published");
    }
    return *current;
}

void Haptics::SetCurrent(Haptics* service) {
    current = service;
}

void Haptics::Pulse(HapticType type) {
    ++playedCount;
    backend->Play(type);
}
