// A curved path placed in the scene: control points local to its object, turned into a world-space
// VertexPath. The path is rebuilt, and pathUpdated raised, when the points change or the object
// moves (checked once per frame).
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/path/VertexPath.h"

class PathCreator : public Component {
public:
    // Local to this object. After changing them directly, call Refresh (or use SetControlPoints).
    std::vector<glm::vec3> controlPoints;
    bool isClosed = false;
    int samplesPerSegment = 16;

    Event<> pathUpdated;

    // The world-space path, built on first use. Inline: every droplet on a path asks each frame.
    const VertexPath& GetPath() {
        if (!isBuilt) {
            Rebuild();
        }
        return path;
    }
    void SetControlPoints(std::vector<glm::vec3> points);
    // Rebuilds from the current points and pose and raises pathUpdated.
    void Refresh();

    void OnEnable() override;
    void Update() override;

private:
    void Rebuild();

    VertexPath path;
    glm::mat4 builtFrom{0.0f};
    std::uint64_t builtVersion = 0;  // the world version of builtFrom; 0: compare the matrices
    bool isBuilt = false;
};
