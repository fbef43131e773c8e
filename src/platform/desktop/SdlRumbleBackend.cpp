/*
 * Turns each haptic pulse into a rumble on one open game controller. The constructor and Refresh
 * pick the controller and hold its handle, Play looks up two motor strengths and a length for the
 * pulse and sends them, and the destructor closes the handle.
 */
#include "platform/desktop/SdlRumbleBackend.h"

#include <SDL.h>

namespace {
struct Rumble {
    Uint16 low;
    Uint16 high;
    Uint32 milliseconds;
};

Rumble RumbleFor(HapticType type) {
    switch (type) {
        case HapticType::Selection:
            return {0x1800, 0x3000, 25};
        case HapticType::LightImpact:
        case HapticType::SoftImpact:
            return {0x2800, 0x4000, 40};
        case HapticType::MediumImpact:
            return {0x5000, 0x6000, 60};
        case HapticType::HeavyImpact:
        case HapticType::RigidImpact:
            return {0x9000, 0x9000, 90};
        case HapticType::Success:
            return {0x4000, 0x8000, 120};
        case HapticType::Warning:
            return {0x7000, 0x5000, 150};
        case HapticType::Failure:
            return {0xA000, 0x6000, 200};
    }
    // Covers a value with no case above, which would otherwise run off the end of the function.
    return {0x3000, 0x3000, 50};
}
}  // namespace

SdlRumbleBackend::SdlRumbleBackend() {
    Refresh();
}

SdlRumbleBackend::~SdlRumbleBackend() {
    if (controller != nullptr) {
        SDL_GameControllerClose(controller);
    }
}

void SdlRumbleBackend::Refresh() {
    if (controller != nullptr && SDL_GameControllerGetAttached(controller) == SDL_TRUE) {
        return;
    }
    // A handle still held here belongs to a detached controller. Clearing it before the search
    // means that a search that opens nothing leaves null, and Play then does nothing.
    if (controller != nullptr) {
        SDL_GameControllerClose(controller);
        controller = nullptr;
    }
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (SDL_IsGameController(i) == SDL_TRUE) {
            controller = SDL_GameControllerOpen(i);
            if (controller != nullptr) {
                return;
            }
        }
    }
}

void SdlRumbleBackend::Play(HapticType type) {
    if (controller == nullptr) {
        return;
    }
    const Rumble r = RumbleFor(type);
    SDL_GameControllerRumble(controller, r.low, r.high, r.milliseconds);
}
