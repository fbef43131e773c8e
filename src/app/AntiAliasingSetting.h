// The player's choice of edge smoothing, kept in the save under "antiAliasing" (the
// Renderer::AntiAliasing order: 0 auto, 1 off, 2 smooth, 3 multisample): an --anti-aliasing flag
// at launch replaces it and is kept for the launches after.
#pragma once

#include <optional>
#include <string>

#include "platform/render/Renderer.h"

class SaveStore;

class AntiAliasingSetting {
public:
    static constexpr const char* Key = "antiAliasing";

    // The mode to draw with: the flag's when given (then saved), else the saved one, else Auto
    // (also for a saved value out of range, which is left for a later flag to replace).
    static Renderer::AntiAliasing Resolve(const std::optional<std::string>& flag, SaveStore& store);
};
