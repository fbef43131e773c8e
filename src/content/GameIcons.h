// The game's icons (droplet, coin, speed, size, income, play, close, star, lock, map, sound,
// music, vibration, shop, gear, check, and down for a list's arrow), drawn with vector shapes and
// filled into the engine's IconRegistry for the interface's images and the video clips.
#pragma once

#include <array>

namespace GameIcons {
inline constexpr std::array<const char*, 17> Names = {
    "droplet", "coin",  "speed", "size",      "income", "play", "close", "star", "lock",
    "map",     "sound", "music", "vibration", "shop",   "gear", "check", "down"};

// Registers every icon; registering again replaces them with the same drawings.
void Register();
}  // namespace GameIcons
