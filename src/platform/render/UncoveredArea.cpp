#include "platform/render/UncoveredArea.h"

#include <algorithm>
#include <cstddef>

void UncoveredArea::CutToPixels(const std::vector<glm::vec4>& parts, const glm::vec4& bounds,
                                std::vector<glm::ivec4>& out) {
    out.clear();
    // A part's pixels are those whose centre lies in it (parts that meet share their edge, so
    // each pixel has one); the bounds' run from the pixel its start lies in to its end's.
    const glm::vec2 reachFrom = glm::floor(glm::vec2(bounds.x, bounds.y));
    const glm::vec2 reachTo = glm::floor(glm::vec2(bounds.z, bounds.w)) + glm::vec2(1.0f);
    for (const glm::vec4& part : parts) {
        const glm::ivec2 from{glm::max(glm::ceil(glm::vec2(part.x, part.y) - 0.5f), reachFrom)};
        const glm::ivec2 to{glm::min(glm::ceil(glm::vec2(part.z, part.w) - 0.5f), reachTo)};
        if (to.x > from.x && to.y > from.y) {
            out.push_back({from.x, from.y, to.x - from.x, to.y - from.y});
        }
    }
}

void UncoveredArea::Find(const glm::vec4& area, const std::vector<glm::vec4>& holes,
                         std::vector<glm::vec4>& out) {
    out.clear();
    if (area.z <= area.x || area.w <= area.y) {
        return;
    }
    // The holes cut to the area; those left empty drop out.
    std::vector<glm::vec4> cut;
    for (const glm::vec4& h : holes) {
        const glm::vec4 c{std::max(h.x, area.x), std::max(h.y, area.y), std::min(h.z, area.z),
                          std::min(h.w, area.w)};
        if (c.z > c.x && c.w > c.y) {
            cut.push_back(c);
        }
    }
    // A grid on every hole's edges: each cell is wholly inside a hole or wholly outside all.
    std::vector<float> xs{area.x, area.z};
    std::vector<float> ys{area.y, area.w};
    for (const glm::vec4& c : cut) {
        xs.insert(xs.end(), {c.x, c.z});
        ys.insert(ys.end(), {c.y, c.w});
    }
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
    // Row by row, runs of open cells; a run as wide as one that ended just below grows it.
    std::vector<std::size_t> below;  // rectangles that reach the current row's bottom
    std::vector<std::size_t> reaching;
    for (std::size_t j = 0; j + 1 < ys.size(); ++j) {
        reaching.clear();
        std::size_t i = 0;
        while (i + 1 < xs.size()) {
            auto isOpen = [&](std::size_t column) {
                for (const glm::vec4& c : cut) {
                    if (c.x <= xs[column] && xs[column + 1] <= c.z && c.y <= ys[j] &&
                        ys[j + 1] <= c.w) {
                        return false;
                    }
                }
                return true;
            };
            if (!isOpen(i)) {
                ++i;
                continue;
            }
            std::size_t end = i + 1;
            while (end + 1 < xs.size() && isOpen(end)) {
                ++end;
            }
            const float x0 = xs[i];
            const float x1 = xs[end];
            auto grown = std::find_if(below.begin(), below.end(), [&](std::size_t k) {
                return out[k].x == x0 && out[k].z == x1;
            });
            if (grown != below.end()) {
                out[*grown].w = ys[j + 1];
                reaching.push_back(*grown);
            } else {
                out.push_back({x0, ys[j], x1, ys[j + 1]});
                reaching.push_back(out.size() - 1);
            }
            i = end;
        }
        below.swap(reaching);
    }
}
