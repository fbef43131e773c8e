#include "platform/path/PathCreator.h"

const VertexPath& PathCreator::GetPath() {
    if (!isBuilt) {
        Rebuild();
    }
    return path;
}
void PathCreator::SetControlPoints(std::vector<glm::vec3> newPoints) {
    controlPoints = std::move(newPoints);
    Refresh();
}
void PathCreator::Refresh() {
    Rebuild();
    pathUpdated.Raise();
}
void PathCreator::OnEnable() {
    Rebuild();
}
void PathCreator::Update() {}
void PathCreator::Rebuild() {
    path = VertexPath(controlPoints, isClosed, samplesPerSegment);
    isBuilt = true;
}
