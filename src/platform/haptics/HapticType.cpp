/*
 * Maps each haptic kind to a fixed string literal, which the caller must not free.
 */
#include "platform/haptics/HapticType.h"

const char* HapticTypeName(HapticType type) {
    switch (type) {
        case HapticType::Selection:
            return "Selection";
        case HapticType::Success:
            return "Success";
        case HapticType::Warning:
            return "Warning";
        case HapticType::Failure:
            return "Failure";
        case HapticType::LightImpact:
            return "LightImpact";
        case HapticType::MediumImpact:
            return "MediumImpact";
        case HapticType::HeavyImpact:
            return "HeavyImpact";
        case HapticType::RigidImpact:
            return "RigidImpact";
        case HapticType::SoftImpact:
            return "SoftImpact";
    }
    // Reached only by a value outside the enumerators, such as a cast integer; without a default
    // case, compilers can warn about an unnamed kind.
    return "Unknown";
}
