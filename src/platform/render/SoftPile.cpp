#include "platform/render/SoftPile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>

namespace {

// Per pile: its first blob, the sums its blob is averaged from, and what shows through it.
struct Sums {
    SoftPile::Blob first;
    glm::vec3 centre{0.0f};
    glm::vec2 radii{0.0f};
    float through = 1.0f;
    int count = 0;
    int nextInCell = -1;  // the pile before it in its cell of the search grid
};

std::int64_t CellKey(glm::ivec3 cell) {
    const auto part = [](int v) { return static_cast<std::int64_t>(v) & 0x1fffff; };
    return part(cell.x) | (part(cell.y) << 21) | (part(cell.z) << 42);
}

}  // namespace

void SoftPile::Gather(const std::vector<Blob>& blobs, float tolerance, std::vector<Pile>& out) {
    out.clear();
    // The piles' first blobs are found through a grid of cells as wide as the farthest any pile
    // reaches, so that a blob looks only in the cells around its own.
    float widest = 0.0f;
    for (const Blob& blob : blobs) {
        widest = std::max(widest, std::min(blob.radii.x, blob.radii.y) * tolerance);
    }
    const float cell = std::max(widest, 1e-4f);
    std::vector<Sums> sums;
    std::unordered_map<std::int64_t, int> lastInCell;
    for (const Blob& blob : blobs) {
        const glm::ivec3 at{glm::floor(blob.centre / cell)};
        int home = -1;
        for (int dz = -1; dz <= 1; ++dz) {
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    const auto found = lastInCell.find(CellKey(at + glm::ivec3(dx, dy, dz)));
                    for (int i = found != lastInCell.end() ? found->second : -1; i >= 0;
                         i = sums[static_cast<std::size_t>(i)].nextInCell) {
                        // The first pile it fits is its home.
                        if (home >= 0 && i > home) {
                            continue;
                        }
                        const Blob& first = sums[static_cast<std::size_t>(i)].first;
                        const float reach = std::min(first.radii.x, first.radii.y) * tolerance;
                        const glm::vec3 apart = glm::abs(blob.centre - first.centre);
                        const glm::vec2 grown = glm::abs(blob.radii - first.radii);
                        if (glm::vec3(blob.color) == glm::vec3(first.color) &&
                            std::max({apart.x, apart.y, apart.z, grown.x, grown.y}) <= reach) {
                            home = i;
                        }
                    }
                }
            }
        }
        if (home < 0) {
            home = static_cast<int>(sums.size());
            Sums fresh;
            fresh.first = blob;
            int& last = lastInCell.try_emplace(CellKey(at), -1).first->second;
            fresh.nextInCell = last;
            last = home;
            sums.push_back(fresh);
        }
        Sums& s = sums[static_cast<std::size_t>(home)];
        s.centre += blob.centre;
        s.radii += blob.radii;
        s.through *= 1.0f - blob.color.a;
        ++s.count;
    }
    for (const Sums& s : sums) {
        if (s.count == 1) {
            out.push_back({s.first.centre, s.first.radii, s.first.color, 1.0f});
            continue;
        }
        const float n = static_cast<float>(s.count);
        // Each layer's alpha such that the layers together leave what the blobs left.
        const float alpha = 1.0f - std::pow(std::max(s.through, 0.0f), 1.0f / n);
        out.push_back({s.centre / n, s.radii / n, glm::vec4(glm::vec3(s.first.color), alpha), n});
    }
}
