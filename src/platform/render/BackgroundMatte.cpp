/*
 * Works out for each pixel how much of the change from black to white background shows through,
 * and derives the coverage and the undiluted colour from that.
 */
#include "platform/render/BackgroundMatte.h"

#include <algorithm>
#include <cmath>

bool BackgroundMatte::Combine(const std::vector<std::uint8_t>& overBlack,
                              const std::vector<std::uint8_t>& overWhite,
                              std::vector<std::uint8_t>& rgba) {
    if (overBlack.size() != overWhite.size() || overBlack.size() % 4 != 0) {
        return false;
    }
    rgba.assign(overBlack.size(), 0);
    for (std::size_t i = 0; i < overBlack.size(); i += 4) {
        // Over black a pixel shows coverage * colour, over white that plus (1 - coverage).
        float seenThrough = 0.0f;
        for (std::size_t c = 0; c < 3; ++c) {
            seenThrough +=
                static_cast<float>(overWhite[i + c]) - static_cast<float>(overBlack[i + c]);
        }
        // A half covered pure red reads about (128, 0, 0) over black and (255, 128, 128) over
        // white. The differences add up to 383 of 765, so coverage is about 0.5, and 128 / 0.5
        // brings red back to 255 after the cap below.
        const float coverage = std::clamp(1.0f - seenThrough / (3.0f * 255.0f), 0.0f, 1.0f);
        const float alpha = std::round(coverage * 255.0f);
        // Leaves the pixel at the zeros set by assign and keeps a coverage of 0 out of the
        // division.
        if (alpha < 1.0f) {
            continue;
        }
        for (std::size_t c = 0; c < 3; ++c) {
            const float colour = static_cast<float>(overBlack[i + c]) / coverage;
            rgba[i + c] = static_cast<std::uint8_t>(std::round(std::min(colour, 255.0f)));
        }
        rgba[i + 3] = static_cast<std::uint8_t>(alpha);
    }
    return true;
}
