// The pieces of droplet equipment the shop offers; stored by value in the save.
#pragma once

#include <cstdint>

enum class DropletEquipmentType : std::int32_t { Shoes = 0, Sunglasses = 1, Backpack = 2 };
