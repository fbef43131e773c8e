// The kinds of haptic pulse the game asks for.
#pragma once

enum class HapticType {
    Selection,
    Success,
    Warning,
    Failure,
    LightImpact,
    MediumImpact,
    HeavyImpact,
    RigidImpact,
    SoftImpact
};

// The kind's name, for logs and recordings ("MediumImpact").
const char* HapticTypeName(HapticType type);
