// The one seeded random source of the game, so that a run with the same seed replays.
#pragma once

#include <cstdint>
#include <random>

class Random {
public:
    static void Seed(std::uint64_t seed);
    // Uniform integer in [minInclusive, maxExclusive); returns minInclusive when the range is
    // empty.
    static int Range(int minInclusive, int maxExclusive);
    // Uniform float in [minInclusive, maxInclusive].
    static float Range(float minInclusive, float maxInclusive);
    static float Value();  // [0, 1]

private:
    static std::mt19937_64 engine;
};
