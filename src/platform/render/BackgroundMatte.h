// Recovers a picture with transparency from two renders of the same view, one over a black and
// one over a white background: whatever lets the background through differs between the two.
#pragma once

#include <cstdint>
#include <vector>

class BackgroundMatte {
public:
    // RGBA pixels of the same count in (their own alpha ignored), straight RGBA out: colour as
    // seen over black divided by the coverage. Returns false when the two differ in size.
    static bool Combine(const std::vector<std::uint8_t>& overBlack,
                        const std::vector<std::uint8_t>& overWhite,
                        std::vector<std::uint8_t>& rgba);
};
