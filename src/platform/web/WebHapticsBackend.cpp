/*
 * Turns a haptic type into a list of pulse and pause lengths and hands it to the browser's
 * vibration API.
 */
#include "platform/web/WebHapticsBackend.h"

#include <emscripten/html5.h>

std::vector<int> WebHapticsBackend::PatternFor(HapticType type) {
    switch (type) {
        case HapticType::Selection:
            return {10};
        case HapticType::LightImpact:
        case HapticType::SoftImpact:
            return {20};
        case HapticType::MediumImpact:
            return {35};
        case HapticType::HeavyImpact:
        case HapticType::RigidImpact:
            return {60};
        case HapticType::Success:
            // Two pulses of 30 ms with 60 ms of rest between them, 120 ms in all.
            return {30, 60, 30};
        case HapticType::Warning:
            return {60, 80, 60};
        case HapticType::Failure:
            return {90, 60, 90, 60, 90};
    }
    // Reached only by a value that none of the cases names; it still gives one short pulse.
    return {30};
}

void WebHapticsBackend::Play(HapticType type) {
    std::vector<int> pattern = PatternFor(type);
    // Without the vibration API (desktop browsers, some phones) this answers "not supported".
    emscripten_vibrate_pattern(pattern.data(), static_cast<int>(pattern.size()));
}
