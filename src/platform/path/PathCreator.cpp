#include "platform/path/PathCreator.h"

#include <utility>

#include "platform/engine/GameObject.h"

void PathCreator::SetControlPoints(std::vector<glm::vec3> points) {
    controlPoints = std::move(points);
    Refresh();
}

void PathCreator::Refresh() {
    Rebuild();
    pathUpdated.Raise();
}

void PathCreator::OnEnable() {
    // The object may have been placed or moved while it was inactive.
    if (!isBuilt) {
        Rebuild();
    } else if (GetTransform().LocalToWorld() != builtFrom) {
        Refresh();
    }
}

void PathCreator::Update() {
    // The kept matrix it was built from, still current: the same matrix, with nothing to compare.
    const std::uint64_t version = GetTransform().CurrentWorldVersion();
    if (version != 0 && version == builtVersion) {
        return;
    }
    // Exact comparison is right here: an object that did not move gives the same matrix.
    if (GetTransform().LocalToWorld() != builtFrom) {
        Refresh();
    }
}

void PathCreator::Rebuild() {
    builtFrom = GetTransform().LocalToWorld();
    // A matrix that is not a number differs from itself, so such a one is compared every frame.
    builtVersion = builtFrom == builtFrom ? GetTransform().CurrentWorldVersion() : 0;
    std::vector<glm::vec3> world;
    world.reserve(controlPoints.size());
    for (const glm::vec3& local : controlPoints) {
        world.push_back(glm::vec3(builtFrom * glm::vec4(local, 1.0f)));
    }
    path = VertexPath(world, isClosed, samplesPerSegment);
    isBuilt = true;
}
