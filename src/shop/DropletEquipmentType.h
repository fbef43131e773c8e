// The pieces of droplet equipment the shop offers; stored by value in the save.
#pragma once

#include <cstdint>

enum class DropletEquipmentType : std::int32_t { Shoes = 0, Sunglasses = 1, Backpack = 2 };

// The enumerator's name, letter for letter ("Shoes"); "" for a value outside the enumeration.
inline const char* DropletEquipmentTypeName(DropletEquipmentType type) {
    switch (type) {
        case DropletEquipmentType::Shoes:
            return "Shoes";
        case DropletEquipmentType::Sunglasses:
            return "Sunglasses";
        case DropletEquipmentType::Backpack:
            return "Backpack";
    }
    return "";
}
