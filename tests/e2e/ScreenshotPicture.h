// A screenshot loaded as RGBA pixels, read the way the game places things: in screen pixels with
// the origin at the bottom left. Reads outside the picture take its nearest edge.
#pragma once

#include <stb_image.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/ui/Rect.h"

struct ScreenshotPicture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;

    // Loads a PNG; false (and an empty picture) when it cannot be read.
    bool Load(const std::string& path) {
        int channels = 0;
        unsigned char* data = stbi_load(path.c_str(), &width, &height, &channels, 4);
        if (data == nullptr) {
            width = height = 0;
            rgba.clear();
            return false;
        }
        rgba.assign(data, data + static_cast<std::size_t>(width) * height * 4);
        stbi_image_free(data);
        return true;
    }

    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    glm::vec3 At(int x, int yFromBottom) const {
        const int column = std::clamp(x, 0, width - 1);
        const int row = height - 1 - std::clamp(yFromBottom, 0, height - 1);
        const std::size_t i = (static_cast<std::size_t>(row) * width + column) * 4;
        return {rgba[i] / 255.0f, rgba[i + 1] / 255.0f, rgba[i + 2] / 255.0f};
    }
    glm::vec3 At(glm::vec2 point) const {
        return At(static_cast<int>(point.x), static_cast<int>(point.y));
    }

    // The pixels of a rectangle inside the picture, every `step` pixels, `inset` in from its edges.
    std::vector<glm::vec3> Samples(const Rect& r, float inset, float step) const {
        std::vector<glm::vec3> out;
        for (float y = r.y + inset; y < r.y + r.height - inset; y += step) {
            for (float x = r.x + inset; x < r.x + r.width - inset; x += step) {
                if (Inside(static_cast<int>(x), static_cast<int>(y))) {
                    out.push_back(At(static_cast<int>(x), static_cast<int>(y)));
                }
            }
        }
        return out;
    }
    // How many of those pass `test`.
    template <class Test>
    int CountIn(const Rect& r, Test&& test, float step = 1.0f, float inset = 0.0f) const {
        int count = 0;
        for (const glm::vec3& c : Samples(r, inset, step)) {
            count += test(c) ? 1 : 0;
        }
        return count;
    }
};
