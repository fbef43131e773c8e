// A curve through control points (centripetal Catmull-Rom), sampled into a polyline with an
// arc-length table, so that things can be placed by distance along it. A plain value: copy it,
// rebuild it. With 0 points its length is 0 and every query gives the origin; with 1 point, that
// point.
#pragma once

#include <cstddef>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

// What a distance beyond either end means.
enum class EndOfPathInstruction {
    Loop,     // wraps around to the start
    Reverse,  // goes back and forth
    Stop      // clamps to the ends
};

class VertexPath {
public:
    VertexPath() = default;
    // samplesPerSegment: polyline points between two control points (at least 1).
    explicit VertexPath(const std::vector<glm::vec3>& controlPoints, bool isClosed = false,
                        int samplesPerSegment = 16);

    float GetLength() const { return length; }
    bool IsClosed() const { return isClosed; }

    glm::vec3 GetPointAtDistance(float distance,
                                 EndOfPathInstruction end = EndOfPathInstruction::Loop) const;
    // Unit tangent in the direction of increasing distance (+Z when the path has no length).
    glm::vec3 GetDirectionAtDistance(float distance,
                                     EndOfPathInstruction end = EndOfPathInstruction::Loop) const;
    // Turns an object's forward (+Z) along the tangent, with +Y up.
    glm::quat GetRotationAtDistance(float distance,
                                    EndOfPathInstruction end = EndOfPathInstruction::Loop) const;
    // Where the last lookup through it was: a distance that moves on a little from there is found
    // at once. Any cursor, even a fresh one or one of another path, gives the same answers.
    struct Cursor {
        std::size_t sample = 0;
    };
    // GetPointAtDistance and GetRotationAtDistance in one lookup.
    void GetPoseAtDistance(float distance, EndOfPathInstruction end, Cursor& cursor,
                           glm::vec3& point, glm::quat& rotation) const;
    // The same by the fraction 0..1 of the length.
    glm::vec3 GetPointAtTime(float t, EndOfPathInstruction end = EndOfPathInstruction::Loop) const;

    // Distance along the path of the point of the path nearest to worldPoint.
    float GetClosestDistanceAlongPath(const glm::vec3& worldPoint) const;
    glm::vec3 GetClosestPointOnPath(const glm::vec3& worldPoint) const;

    // The sampled polyline, for drawing; it passes through every control point.
    const std::vector<glm::vec3>& GetPoints() const { return points; }
    // Distance along the path of each sampled point.
    const std::vector<float>& GetCumulativeLengths() const { return cumulative; }

private:
    float MapDistance(float distance, EndOfPathInstruction end) const;
    // Index of the segment holding the distance and the fraction along it; the search starts at
    // the hint.
    std::size_t LocateSegment(float distance, float& fraction, std::size_t hint = 0) const;
    glm::vec3 PointIn(std::size_t segment, float fraction) const;
    glm::vec3 DirectionIn(std::size_t segment, float fraction) const;
    static glm::quat RotationAlong(const glm::vec3& direction);

    std::vector<glm::vec3> points;
    std::vector<glm::vec3> tangents;
    std::vector<float> cumulative;
    float length = 0.0f;
    bool isClosed = false;
};
