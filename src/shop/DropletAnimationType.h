// The extra jump animations the shop offers; stored by value in the save.
#pragma once

#include <cstdint>

enum class DropletAnimationType : std::int32_t { Backflip = 0, Pirouette = 1, Frontflip = 2 };
