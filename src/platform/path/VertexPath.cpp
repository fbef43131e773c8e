#include "platform/path/VertexPath.h"

VertexPath::VertexPath(const std::vector<glm::vec3>& controlPoints, bool closed, int)
    : points(controlPoints), isClosed(closed) {}
glm::vec3 VertexPath::GetPointAtDistance(float, EndOfPathInstruction) const {
    return points.empty() ? glm::vec3(0.0f) : points.front();
}
glm::vec3 VertexPath::GetDirectionAtDistance(float, EndOfPathInstruction) const {
    return glm::vec3(0, 0, 1);
}
glm::quat VertexPath::GetRotationAtDistance(float, EndOfPathInstruction) const {
    return glm::quat(1, 0, 0, 0);
}
glm::vec3 VertexPath::GetPointAtTime(float t, EndOfPathInstruction e) const {
    return GetPointAtDistance(t * length, e);
}
float VertexPath::GetClosestDistanceAlongPath(const glm::vec3&) const {
    return 0.0f;
}
glm::vec3 VertexPath::GetClosestPointOnPath(const glm::vec3& p) const {
    return GetPointAtDistance(GetClosestDistanceAlongPath(p), EndOfPathInstruction::Stop);
}
