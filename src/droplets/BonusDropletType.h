// The kinds of special droplet that join the run and offer a boost when tapped.
#pragma once

#include <cstdint>

enum class BonusDropletType : std::int32_t {
    GoldenDroplet = 0,
    DoubleSpeedDroplet = 1,
    BigDroplet = 2
};
