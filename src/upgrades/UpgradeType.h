// The three upgrades the player can buy; the values are part of the saved and shown state.
#pragma once

#include <cstdint>

enum class UpgradeType : std::int32_t { Speed = 0, Size = 1, Income = 2 };
