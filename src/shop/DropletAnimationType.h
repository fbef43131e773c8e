// The extra jump animations the shop offers; stored by value in the save.
#pragma once

#include <cstdint>

enum class DropletAnimationType : std::int32_t { Backflip = 0, Pirouette = 1, Frontflip = 2 };

// The enumerator's name, letter for letter ("Backflip"); "" for a value outside the enumeration.
inline const char* DropletAnimationTypeName(DropletAnimationType type) {
    switch (type) {
        case DropletAnimationType::Backflip:
            return "Backflip";
        case DropletAnimationType::Pirouette:
            return "Pirouette";
        case DropletAnimationType::Frontflip:
            return "Frontflip";
    }
    return "";
}
