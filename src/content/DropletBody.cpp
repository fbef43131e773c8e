#include "content/DropletBody.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/MeshFactory.h"

namespace DropletBody {

namespace {

constexpr float Pi = 3.14159265f;
// Width of the droplet's profile at t (pi at the bottom, 0 at the tip), before scaling.
float DropletProfileRadius(float t) {
    return std::sin(t) * std::pow(std::sin(t * 0.5f), 1.3f);
}
float DropletProfileHeight(float t) {
    return (1.0f + std::cos(t)) * 0.5f;
}

// How far the mesh between rings at a and b strays from the true profile, in the profile's own
// units (a height of 1, the widest point at `across`), as a share of what it may: inside the
// curve by `error`, outside it by a quarter of that, for what sits on the body (eyes, a smile, a
// hat) must not sink into it.
float ChordStray(float a, float b, float across, float error) {
    const glm::vec2 from{DropletProfileRadius(a) * across, DropletProfileHeight(a)};
    const glm::vec2 to{DropletProfileRadius(b) * across, DropletProfileHeight(b)};
    const glm::vec2 chord = to - from;
    const float length = std::max(glm::length(chord), 1e-6f);
    // Out of the body from the chord, which runs upwards.
    const glm::vec2 out = glm::vec2(chord.y, -chord.x) / length;
    float worst = 0.0f;
    for (int k = 1; k < 32; ++k) {
        const float t = a + (b - a) * static_cast<float>(k) / 32.0f;
        const glm::vec2 p{DropletProfileRadius(t) * across, DropletProfileHeight(t)};
        const float beyond = glm::dot(p - from, out);  // > 0: the mesh lies inside the curve
        worst = std::max(worst, beyond >= 0.0f ? beyond / error : -beyond / (error * 0.25f));
    }
    return worst;
}

// The profile's parameters from the bottom (pi) to the tip (0), each ring reaching as far up as
// the mesh keeps within `error` of the curve.
std::vector<float> RingsWithin(float error, float across) {
    std::vector<float> ts{Pi};
    float from = Pi;
    while (from > 0.0f && ts.size() < 64) {
        if (ChordStray(from, 0.0f, across, error) <= 1.0f) {
            break;
        }
        float lo = 0.0f, hi = from;  // hi keeps within the error
        for (int i = 0; i < 30; ++i) {
            const float mid = (lo + hi) * 0.5f;
            (ChordStray(from, mid, across, error) <= 1.0f ? hi : lo) = mid;
        }
        from = hi;
        ts.push_back(from);
    }
    ts.push_back(0.0f);
    return ts;
}
}  // namespace

float RadiusAt(float radius, float height, float y) {
    float widest = 0.0f;
    for (int i = 0; i <= 200; ++i) {
        widest = std::max(widest, DropletProfileRadius(Pi * static_cast<float>(i) / 200.0f));
    }
    // The height falls as t rises, so bisect on t.
    const float target = std::clamp(y / std::max(height, 1e-6f), 0.0f, 1.0f);
    float lo = 0.0f, hi = Pi;
    for (int i = 0; i < 40; ++i) {
        const float mid = (lo + hi) * 0.5f;
        if (DropletProfileHeight(mid) > target) {
            lo = mid;
        } else {
            hi = mid;
        }
    }
    return radius * DropletProfileRadius((lo + hi) * 0.5f) / widest;
}

Mesh Make(float radius, float height, int segments, int rings) {
    return Make(
        radius, height,
        Detail{segments, rings, std::max(6, segments * 12 / 28), std::max(4, rings * 8 / 20)});
}

Mesh Make(float radius, float height, const Detail& detail) {
    const int segments = detail.segments;
    const int rings = detail.rings;
    // Normalise the teardrop curve so that its widest point is the radius.
    float widest = 0.0f;
    float widestT = Pi;
    for (int i = 0; i <= 200; ++i) {
        const float t = Pi * static_cast<float>(i) / 200.0f;
        if (DropletProfileRadius(t) > widest) {
            widest = DropletProfileRadius(t);
            widestT = t;
        }
    }
    std::vector<float> ts;
    if (detail.ringError > 0.0f) {
        ts = RingsWithin(detail.ringError, radius / widest / std::max(height, 1e-6f));
    } else {
        const int n = std::max(6, rings);
        for (int i = 0; i <= n; ++i) {
            ts.push_back(Pi * (1.0f - static_cast<float>(i) / static_cast<float>(n)));
        }
    }
    std::vector<glm::vec2> profile;
    for (const float t : ts) {
        float r = radius * DropletProfileRadius(t) / widest;
        // A slightly flattened bottom so the body stands on its feet.
        if (t > widestT) {
            r = std::max(r, radius * 0.0f);
        }
        profile.push_back({r, height * DropletProfileHeight(t)});
    }
    profile.front().x = 0.0f;
    profile.back().x = 0.0f;
    Mesh body = MeshFactory::Lathe(profile, segments);
    if (detail.ringError > 0.0f) {
        // Rings far apart: the normals come from the curve itself, not from the neighbours.
        const std::size_t columns = body.positions.size() / profile.size();
        for (std::size_t row = 1; row + 1 < profile.size(); ++row) {
            const float t = ts[row];
            const float dt = 1e-3f;
            const float dr =
                radius / widest * (DropletProfileRadius(t + dt) - DropletProfileRadius(t - dt));
            const float dh = height * (DropletProfileHeight(t + dt) - DropletProfileHeight(t - dt));
            // Up the profile t falls: its outward normal is (-dh, dr) turned around the axis.
            const glm::vec2 n2 = glm::normalize(glm::vec2(-dh, dr));
            for (std::size_t c = 0; c < columns; ++c) {
                const glm::vec3 p = body.positions[row * columns + c];
                const float around = std::sqrt(p.x * p.x + p.z * p.z);
                const glm::vec2 out =
                    around > 1e-6f ? glm::vec2(p.x, p.z) / around : glm::vec2(1.0f, 0.0f);
                body.normals[row * columns + c] =
                    glm::normalize(glm::vec3(out.x * n2.x, n2.y, out.y * n2.x));
            }
        }
    }

    // Accent: two round feet in front and two rosy cheeks on the face (+Z).
    Mesh accent;
    const int partSegments = detail.partSegments;
    const int partRings = detail.partRings;
    const Mesh foot = MeshFactory::Sphere(radius * 0.28f, partSegments, partRings);
    for (float side : {-1.0f, 1.0f}) {
        glm::mat4 m = glm::translate(glm::mat4(1.0f),
                                     {side * radius * 0.42f, radius * 0.08f, radius * 0.35f});
        m = glm::scale(m, {1.0f, 0.55f, 1.3f});
        accent.Append(foot, m);
    }
    const float cheekY = height * 0.30f;
    // The body's radius at the cheeks' height, found on the profile.
    float bodyR = radius;
    for (std::size_t i = 1; i < profile.size(); ++i) {
        if (profile[i - 1].y <= cheekY && profile[i].y >= cheekY) {
            const float f =
                (cheekY - profile[i - 1].y) / std::max(profile[i].y - profile[i - 1].y, 1e-6f);
            bodyR = profile[i - 1].x + (profile[i].x - profile[i - 1].x) * f;
        }
    }
    Mesh cheek;
    if (detail.hasLensCheeks) {
        // Fuller on the outer side, like a ball's half, which is all that shows of a cheek.
        cheek.Append(MeshFactory::Lens(radius * 0.16f, detail.lensSegments, 1.5f),
                     glm::rotate(glm::mat4(1.0f), Pi * 0.5f, {1.0f, 0.0f, 0.0f}));
    } else {
        cheek = MeshFactory::Sphere(radius * 0.16f, partSegments, partRings);
    }
    for (float side : {-1.0f, 1.0f}) {
        const float angle = glm::radians(90.0f - side * 42.0f);
        const glm::vec3 at{std::cos(angle) * bodyR * 0.97f, cheekY,
                           std::sin(angle) * bodyR * 0.97f};
        glm::mat4 m = glm::translate(glm::mat4(1.0f), at);
        m = glm::rotate(m, std::atan2(at.x, at.z), {0.0f, 1.0f, 0.0f});
        m = glm::scale(m, {1.0f, 0.7f, 0.35f});
        accent.Append(cheek, m);
    }
    body.subMeshes.push_back({0, static_cast<std::uint32_t>(body.indices.size())});
    body.Append(accent, glm::mat4(1.0f), true);
    return body;
}

}  // namespace DropletBody
