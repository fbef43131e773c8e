/*
 * Turns control points into a polyline sampled from a smooth curve and answers questions about it
 * by distance travelled. The constructor fills three parallel arrays: sample points, the distance
 * along the path at each, and a tangent at each. A query first brings its distance into the path's
 * range with MapDistance, then LocateSegment finds the segment and the fraction within it, and
 * PointIn or DirectionIn blends the two samples there. Rotations are built from the blended
 * direction. Queries leave the path unchanged; what a caller wants remembered between calls is
 * kept in its Cursor.
 */
#include "platform/path/VertexPath.h"

#include <algorithm>
#include <cmath>

namespace {

// Consecutive control points this close or closer count as one.
constexpr float kSamePoint = 1e-5f;

// Centripetal Catmull-Rom between p1 and p2 (Barry and Goldman's pyramid); u in 0..1.
glm::vec3 CatmullRom(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2,
                     const glm::vec3& p3, float u) {
    auto knot = [](const glm::vec3& a, const glm::vec3& b) {
        // The knot interval is the square root of the distance, so points 4 apart are 2 apart in
        // t. The floor keeps the divisions below away from zero.
        return std::max(std::sqrt(glm::length(b - a)), 1e-4f);
    };
    const float t0 = 0.0f;
    const float t1 = t0 + knot(p0, p1);
    const float t2 = t1 + knot(p1, p2);
    const float t3 = t2 + knot(p2, p3);
    // Maps u onto the middle interval only: u = 0 gives exactly t1 and so p1, u = 1 gives p2. The
    // outer points p0 and p3 merely shape the bend.
    const float t = t1 + (t2 - t1) * u;
    // At every level the two weights add up to 1, so each step is a blend of its two neighbours:
    // four points become three, then two, then the result.
    const glm::vec3 a1 = (t1 - t) / (t1 - t0) * p0 + (t - t0) / (t1 - t0) * p1;
    const glm::vec3 a2 = (t2 - t) / (t2 - t1) * p1 + (t - t1) / (t2 - t1) * p2;
    const glm::vec3 a3 = (t3 - t) / (t3 - t2) * p2 + (t - t2) / (t3 - t2) * p3;
    const glm::vec3 b1 = (t2 - t) / (t2 - t0) * a1 + (t - t0) / (t2 - t0) * a2;
    const glm::vec3 b2 = (t3 - t) / (t3 - t1) * a2 + (t - t1) / (t3 - t1) * a3;
    return (t2 - t) / (t2 - t1) * b1 + (t - t1) / (t2 - t1) * b2;
}

glm::vec3 SafeNormalize(const glm::vec3& v, const glm::vec3& fallback) {
    const float len = glm::length(v);
    // A length that is NaN fails this comparison as well and yields the fallback.
    return len > 1e-12f ? v / len : fallback;
}

// glm::normalize(glm::quatLookAtLH(forward, up)), operation for operation and in glm's order (no
// fused multiply-add is allowed in this build), so the same bits; written out so that it is
// inlined, which glm's out-of-line helpers keep the compiler from doing, as this runs for every
// droplet on a path in every frame.
[[gnu::always_inline]] inline glm::quat LookRotation(const glm::vec3& forward,
                                                     const glm::vec3& up) {
    // The basis: right = cross(up, forward) scaled to length 1 (its squared length at least
    // 1e-5), then up again as cross(forward, right).
    const glm::vec3 right(up.y * forward.z - forward.y * up.z, up.z * forward.x - forward.z * up.x,
                          up.x * forward.y - forward.x * up.y);
    const float rightSquared = right.x * right.x + right.y * right.y + right.z * right.z;
    const float least = static_cast<float>(0.00001);
    // With up almost parallel to forward the cross product nears zero, and the lower bound keeps
    // the division finite. The right vector then comes out shorter than 1, which the final
    // normalization has to absorb.
    const float scale = 1.0f / std::sqrt(least < rightSquared ? rightSquared : least);
    const glm::vec3 m0 = right * scale;
    // Used as it comes, so the caller must pass a direction of length 1.
    const glm::vec3& m2 = forward;
    const glm::vec3 m1(m2.y * m0.z - m0.y * m2.z, m2.z * m0.x - m0.z * m2.x,
                       m2.x * m0.y - m0.x * m2.y);
    // quat_cast of the columns m0, m1, m2: from the largest of the four squared components.
    const float fourX = m0.x - m1.y - m2.z;
    const float fourY = m1.y - m0.x - m2.z;
    const float fourZ = m2.z - m0.x - m1.y;
    const float fourW = m0.x + m1.y + m2.z;
    int biggest = 0;
    float fourBiggest = fourW;
    // Strict comparisons: on a tie the earlier candidate stays, in the order w, x, y, z.
    if (fourX > fourBiggest) {
        fourBiggest = fourX;
        biggest = 1;
    }
    if (fourY > fourBiggest) {
        fourBiggest = fourY;
        biggest = 2;
    }
    if (fourZ > fourBiggest) {
        fourBiggest = fourZ;
        biggest = 3;
    }
    const float biggestValue = std::sqrt(fourBiggest + 1.0f) * 0.5f;
    // The sums and differences in the switch equal 4 times the biggest component times another
    // one, so this factor leaves just the other. Starting from the biggest keeps the divisor well
    // away from zero.
    const float mult = 0.25f / biggestValue;
    float w = 0.0f;
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    switch (biggest) {
        case 0:
            w = biggestValue;
            x = (m1.z - m2.y) * mult;
            y = (m2.x - m0.z) * mult;
            z = (m0.y - m1.x) * mult;
            break;
        case 1:
            w = (m1.z - m2.y) * mult;
            x = biggestValue;
            y = (m0.y + m1.x) * mult;
            z = (m2.x + m0.z) * mult;
            break;
        case 2:
            w = (m2.x - m0.z) * mult;
            x = (m0.y + m1.x) * mult;
            y = biggestValue;
            z = (m1.z + m2.y) * mult;
            break;
        default:
            w = (m0.y - m1.x) * mult;
            x = (m2.x + m0.z) * mult;
            y = (m1.z + m2.y) * mult;
            z = biggestValue;
            break;
    }
    // normalize: by one over the length, sqrt((w w + x x) + (y y + z z)).
    const float len = std::sqrt((w * w + x * x) + (y * y + z * z));
    if (len <= 0.0f) {
        return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    }
    const float oneOverLen = 1.0f / len;
    return glm::quat(w * oneOverLen, x * oneOverLen, y * oneOverLen, z * oneOverLen);
}

}  // namespace

VertexPath::VertexPath(const std::vector<glm::vec3>& controlPoints, bool closed,
                       int samplesPerSegment)
    : isClosed(closed) {
    // Repeated points would make zero-length knots; they add nothing to the curve.
    std::vector<glm::vec3> control;
    control.reserve(controlPoints.size());
    for (const glm::vec3& point : controlPoints) {
        // Compared with the last point kept, not the last one read, so small steps add up: with
        // points 6e-6 apart the second is dropped, but the third, 1.2e-5 from the first, is kept.
        if (control.empty() || glm::length(point - control.back()) > kSamePoint) {
            control.push_back(point);
        }
    }
    // The closing leg is added further down, so a list that already repeats its first point at the
    // end would get a leg of no length.
    if (isClosed && control.size() > 1 &&
        glm::length(control.front() - control.back()) <= kSamePoint) {
        control.pop_back();
    }
    // No segment can be made from none or one. The queries check for fewer than two points before
    // they look up a segment.
    if (control.size() < 2) {
        isClosed = false;
        points = control;
        cumulative.assign(points.size(), 0.0f);
        tangents.assign(points.size(), glm::vec3(0.0f, 0.0f, 1.0f));
        return;
    }

    const int n = static_cast<int>(control.size());
    // Zero or a negative count becomes 1, which gives straight legs between the control points.
    const int samples = std::max(samplesPerSegment, 1);
    auto at = [&](int i) -> glm::vec3 {
        if (isClosed) {
            // The second modulo handles negative indices, for which % gives a negative result:
            // with n = 4, -1 becomes 3 and 5 becomes 1.
            return control[static_cast<std::size_t>(((i % n) + n) % n)];
        }
        // Open ends continue the first and last legs straight on.
        if (i < 0) {
            // Mirrors the second point through the first: with points at 0 and 2, the one before
            // the start lies at -2.
            return 2.0f * control[0] - control[1];
        }
        if (i >= n) {
            return 2.0f * control[static_cast<std::size_t>(n - 1)] -
                   control[static_cast<std::size_t>(n - 2)];
        }
        return control[static_cast<std::size_t>(i)];
    };
    const int segmentCount = isClosed ? n : n - 1;
    // Three open points with 16 samples give 2 * 16 + 1 = 33 points; closed, they give 3 * 16 + 1
    // = 49.
    points.reserve(static_cast<std::size_t>(segmentCount * samples + 1));
    for (int segment = 0; segment < segmentCount; ++segment) {
        // Control points go in as given rather than through the curve formula, so the path meets
        // them without rounding; that is why k starts at 1.
        points.push_back(at(segment));
        for (int k = 1; k < samples; ++k) {
            const float u = static_cast<float>(k) / static_cast<float>(samples);
            points.push_back(
                CatmullRom(at(segment - 1), at(segment), at(segment + 1), at(segment + 2), u));
        }
    }
    // A closed path stores its first point again at the end, so that the closing leg is an
    // ordinary segment and counts in the length.
    points.push_back(isClosed ? control.front() : control.back());

    cumulative.resize(points.size());
    cumulative[0] = 0.0f;
    for (std::size_t i = 1; i < points.size(); ++i) {
        // Adds up straight chords between samples, so distances are those along the polyline,
        // slightly shorter than the true curve on bends.
        cumulative[i] = cumulative[i - 1] + glm::length(points[i] - points[i - 1]);
    }
    length = cumulative.back();

    tangents.resize(points.size());
    const std::size_t last = points.size() - 1;
    for (std::size_t i = 0; i <= last; ++i) {
        // The tangent points from the previous sample to the next. On a closed path the first and
        // last samples both use points[last - 1] and points[1], so the direction does not jump at
        // the seam; open ends use their one neighbour.
        glm::vec3 before = i > 0 ? points[i - 1] : (isClosed ? points[last - 1] : points[i]);
        glm::vec3 after = i < last ? points[i + 1] : (isClosed ? points[1] : points[i]);
        // Stands in when the two neighbours coincide, as where the path doubles back. The last
        // sample has no segment after it and takes the one before.
        const glm::vec3 segmentDirection =
            SafeNormalize(points[std::min(i + 1, last)] - points[i == last ? i - 1 : i],
                          glm::vec3(0.0f, 0.0f, 1.0f));
        tangents[i] = SafeNormalize(after - before, segmentDirection);
    }
}

[[gnu::always_inline]] inline float VertexPath::MapDistance(float distance,
                                                            EndOfPathInstruction end) const {
    // Written as a negation so that a NaN length is caught too. Without this, fmod below would
    // divide by zero.
    if (!(length > 0.0f) || std::isnan(distance)) {
        return 0.0f;
    }
    switch (end) {
        case EndOfPathInstruction::Stop:
            return std::clamp(distance, 0.0f, length);
        case EndOfPathInstruction::Loop: {
            float wrapped = std::fmod(distance, length);
            // fmod keeps the sign of the distance, hence the correction: on a length of 10, 23
            // gives 3 and -3 gives 7. Exactly 10 gives 0, the start.
            return wrapped < 0.0f ? wrapped + length : wrapped;
        }
        case EndOfPathInstruction::Reverse: {
            float wrapped = std::fmod(distance, 2.0f * length);
            if (wrapped < 0.0f) {
                wrapped += 2.0f * length;
            }
            // One round trip is twice the length, and its second half runs backwards: on a length
            // of 10, 13 gives 7, and -3 becomes 17, then 3.
            return wrapped > length ? 2.0f * length - wrapped : wrapped;
        }
    }
    return 0.0f;
}

[[gnu::always_inline]] inline std::size_t VertexPath::LocateSegment(float distance, float& fraction,
                                                                    std::size_t hint) const {
    // The last sample at or before the distance; the segment runs from it to the next one. A hint
    // at or just before it walks there; any other is bisected from scratch.
    std::size_t index = 0;
    bool isFound = false;
    if (hint < cumulative.size() && cumulative[hint] <= distance) {
        // Four tries reach at most three segments ahead, as the last one is needed to confirm:
        // from hint 5, a distance in segment 8 is found, one in segment 9 goes to the search
        // below.
        for (int step = 0; step < 4 && !isFound; ++step) {
            if (hint + 1 < cumulative.size() && cumulative[hint + 1] <= distance) {
                ++hint;
            } else {
                index = hint;
                isFound = true;
            }
        }
    }
    if (!isFound) {
        // Finds the first sample beyond the distance and steps back one: with samples at 0, 2 and
        // 5, distance 3 gives index 1. Among equal entries both this and the walk settle on the
        // last, so the hint does not alter the answer.
        auto after = std::upper_bound(cumulative.begin(), cumulative.end(), distance);
        index = after == cumulative.begin()
                    ? 0
                    : static_cast<std::size_t>(after - cumulative.begin()) - 1;
    }
    // At the full length the index is the last sample, which has no next one; pulling it back
    // makes the fraction 1 instead. Needs at least two points, or the subtraction would wrap
    // round.
    index = std::min(index, points.size() - 2);
    const float segmentLength = cumulative[index + 1] - cumulative[index];
    fraction = segmentLength > 0.0f
                   ? std::clamp((distance - cumulative[index]) / segmentLength, 0.0f, 1.0f)
                   : 0.0f;
    return index;
}

[[gnu::always_inline]] inline glm::vec3 VertexPath::PointIn(std::size_t segment,
                                                            float fraction) const {
    if (fraction >= 1.0f) {
        return points[segment + 1];
    }
    return points[segment] * (1.0f - fraction) + points[segment + 1] * fraction;
}

[[gnu::always_inline]] inline glm::vec3 VertexPath::DirectionIn(std::size_t segment,
                                                                float fraction) const {
    // Blending the tangents lets the direction turn gradually along a segment, where the segment's
    // own direction would jump at each sample.
    const glm::vec3 blend =
        tangents[segment] * (1.0f - fraction) + tangents[segment + 1] * fraction;
    const float len = glm::length(blend);
    if (len > 1e-12f) {
        return blend / len;
    }
    // Opposite tangents cancel out: the segment's own direction, which only then is worked out.
    return SafeNormalize(points[segment + 1] - points[segment], glm::vec3(0.0f, 0.0f, 1.0f));
}

[[gnu::always_inline]] inline glm::quat VertexPath::RotationAlong(const glm::vec3& direction) {
    glm::vec3 up(0.0f, 1.0f, 0.0f);
    // Within about 0.8 degrees of vertical the world's up is nearly parallel to the direction and
    // gives no usable right vector. For (0, 1, 0) up becomes (0, 0, -1).
    if (std::abs(direction.y) > 0.9999f) {
        // Straight up or down: pitch from facing +Z, so the object's top faces away from the turn.
        up = glm::vec3(0.0f, 0.0f, direction.y > 0.0f ? -1.0f : 1.0f);
    }
    return LookRotation(direction, up);
}

glm::vec3 VertexPath::GetPointAtDistance(float distance, EndOfPathInstruction end) const {
    if (points.size() < 2) {
        return points.empty() ? glm::vec3(0.0f) : points.front();
    }
    float fraction = 0.0f;
    const std::size_t i = LocateSegment(MapDistance(distance, end), fraction);
    return PointIn(i, fraction);
}

glm::vec3 VertexPath::GetDirectionAtDistance(float distance, EndOfPathInstruction end) const {
    if (points.size() < 2) {
        return glm::vec3(0.0f, 0.0f, 1.0f);
    }
    float fraction = 0.0f;
    const std::size_t i = LocateSegment(MapDistance(distance, end), fraction);
    return DirectionIn(i, fraction);
}

glm::quat VertexPath::GetRotationAtDistance(float distance, EndOfPathInstruction end) const {
    return RotationAlong(GetDirectionAtDistance(distance, end));
}

void VertexPath::GetPoseAtDistance(float distance, EndOfPathInstruction end, Cursor& cursor,
                                   glm::vec3& point, glm::quat& rotation) const {
    if (points.size() < 2) {
        point = GetPointAtDistance(distance, end);
        rotation = GetRotationAtDistance(distance, end);
        return;
    }
    float fraction = 0.0f;
    // The cursor only saves time. After a loop wraps to the start, the old sample lies beyond the
    // new distance, so it is rejected and the segment is searched for.
    const std::size_t i = LocateSegment(MapDistance(distance, end), fraction, cursor.sample);
    cursor.sample = i;
    point = PointIn(i, fraction);
    rotation = RotationAlong(DirectionIn(i, fraction));
}

glm::vec3 VertexPath::GetPointAtTime(float t, EndOfPathInstruction end) const {
    // Here t is a share of the length, so 0.5 is halfway by distance; values outside 0 to 1 are
    // left to the end rule.
    return GetPointAtDistance(t * length, end);
}

float VertexPath::GetClosestDistanceAlongPath(const glm::vec3& worldPoint) const {
    if (points.size() < 2) {
        return 0.0f;
    }
    float bestDistanceSq = INFINITY;
    float bestAlong = 0.0f;
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        const glm::vec3 segment = points[i + 1] - points[i];
        const float segmentLengthSq = glm::dot(segment, segment);
        // Projects the point onto the segment and clamps to its ends: for a segment from x = 0 to
        // 4 and a point at x = 1, f is 4 / 16 = 0.25.
        float f = segmentLengthSq > 0.0f
                      ? std::clamp(glm::dot(worldPoint - points[i], segment) / segmentLengthSq,
                                   0.0f, 1.0f)
                      : 0.0f;
        const glm::vec3 offset = points[i] + segment * f - worldPoint;
        const float distanceSq = glm::dot(offset, offset);
        // Strict, so of several equally near places the earliest along the path wins.
        if (distanceSq < bestDistanceSq) {
            bestDistanceSq = distanceSq;
            bestAlong = cumulative[i] + (cumulative[i + 1] - cumulative[i]) * f;
        }
    }
    return bestAlong;
}

glm::vec3 VertexPath::GetClosestPointOnPath(const glm::vec3& worldPoint) const {
    // Stop is needed here: Loop would turn a result equal to the full length into the start of the
    // path.
    return GetPointAtDistance(GetClosestDistanceAlongPath(worldPoint), EndOfPathInstruction::Stop);
}
