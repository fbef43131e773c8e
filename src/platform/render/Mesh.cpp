/*
 * Joins, paints and repairs triangle meshes in place. The per-vertex lists run in step: normals
 * match the positions one for one, while colours and UVs are either empty or just as long, and the
 * methods index them without checking. Winding and normals depend on each other:
 * RecalculateNormals and MakeFlatShaded trust the triangles' order, whereas FixWinding trusts the
 * normals, so one of the two must be right before the other is rebuilt.
 */
#include "platform/render/Mesh.h"

#include <algorithm>

// An index past the end gives the last sub-mesh, so with two sub-meshes index 5 gives the second;
// without sub-meshes the whole index list is returned for every index.
SubMesh Mesh::GetSubMesh(std::size_t index) const {
    if (subMeshes.empty()) {
        return {0, static_cast<std::uint32_t>(indices.size())};
    }
    return subMeshes[std::min(index, subMeshes.size() - 1)];
}

void Mesh::Append(const Mesh& other, const glm::mat4& transform, bool asNewSubMesh) {
    // Worked out before any vertex is added, because an empty mesh counts as closed here: the
    // first closed part appended to it leaves it closed.
    isClosed = (positions.empty() || isClosed) && other.isClosed;
    const auto base = static_cast<std::uint32_t>(positions.size());
    // The inverse transpose keeps normals at right angles to the surface under uneven scaling. It
    // changes their length, so each is normalised again below.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
    const bool hadColors = !colors.empty();
    const bool otherHasColors = !other.colors.empty();
    // When only the other mesh has colours, the vertices already here get white first; otherwise
    // the list would be shorter than the positions and every new colour would land on the wrong
    // vertex.
    if (!hadColors && otherHasColors) {
        colors.assign(positions.size(), glm::vec4(1.0f));
    }
    const bool hadUvs = !uvs.empty();
    const bool otherHasUvs = !other.uvs.empty();
    if (!hadUvs && otherHasUvs) {
        uvs.assign(positions.size(), glm::vec2(0.0f));
    }
    for (std::size_t i = 0; i < other.positions.size(); ++i) {
        positions.push_back(glm::vec3(transform * glm::vec4(other.positions[i], 1.0f)));
        const glm::vec3 n = i < other.normals.size() ? other.normals[i] : glm::vec3(0, 1, 0);
        const glm::vec3 moved = normalMatrix * n;
        const float len = glm::length(moved);
        normals.push_back(len > 0.0f ? moved / len : glm::vec3(0.0f, 1.0f, 0.0f));
        if (hadColors || otherHasColors) {
            colors.push_back(otherHasColors ? other.colors[i] : glm::vec4(1.0f));
        }
        if (hadUvs || otherHasUvs) {
            uvs.push_back(otherHasUvs ? other.uvs[i] : glm::vec2(0.0f));
        }
    }
    const auto firstIndex = static_cast<std::uint32_t>(indices.size());
    // A mirroring transform turns the triangles inside out; keep them facing out.
    const bool isMirrored = glm::determinant(glm::mat3(transform)) < 0.0f;
    for (std::size_t i = 0; i + 2 < other.indices.size(); i += 3) {
        indices.push_back(base + other.indices[i]);
        indices.push_back(base + other.indices[isMirrored ? i + 2 : i + 1]);
        indices.push_back(base + other.indices[isMirrored ? i + 1 : i + 2]);
    }
    const auto added = static_cast<std::uint32_t>(indices.size()) - firstIndex;
    if (asNewSubMesh) {
        // Triangles added so far were an implied single sub-mesh. They are written down as one
        // before the new range joins, or they would belong to no sub-mesh.
        if (subMeshes.empty() && firstIndex > 0) {
            subMeshes.push_back({0, firstIndex});
        }
        subMeshes.push_back({firstIndex, added});
    } else if (!subMeshes.empty()) {
        subMeshes.back().indexCount += added;
    }
    RecalculateBounds();
}

void Mesh::SetColor(const glm::vec4& color) {
    colors.assign(positions.size(), color);
}

void Mesh::PaintVerticalGradient(const glm::vec4& bottom, const glm::vec4& top) {
    RecalculateBounds();
    // The floor on the span avoids dividing by zero on a flat mesh, which gets the bottom colour
    // throughout. With heights 0 to 2, a vertex at 0.5 has t = 0.25.
    const float span = std::max(boundsMax.y - boundsMin.y, 1e-6f);
    colors.resize(positions.size());
    for (std::size_t i = 0; i < positions.size(); ++i) {
        const float t = std::clamp((positions[i].y - boundsMin.y) / span, 0.0f, 1.0f);
        colors[i] = bottom + (top - bottom) * t;
    }
}

void Mesh::RecalculateBounds() {
    if (positions.empty()) {
        boundsMin = boundsMax = glm::vec3(0.0f);
        return;
    }
    boundsMin = boundsMax = positions.front();
    for (const glm::vec3& p : positions) {
        boundsMin = glm::min(boundsMin, p);
        boundsMax = glm::max(boundsMax, p);
    }
}

void Mesh::RecalculateNormals() {
    normals.assign(positions.size(), glm::vec3(0.0f));
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        const glm::vec3& a = positions[indices[i]];
        const glm::vec3& b = positions[indices[i + 1]];
        const glm::vec3& c = positions[indices[i + 2]];
        // Left at its full length, which is twice the triangle's area, so larger triangles pull a
        // shared vertex's normal harder. Vertices at one place but with different indices are not
        // smoothed together.
        const glm::vec3 face = glm::cross(b - a, c - a);
        for (int k = 0; k < 3; ++k) {
            normals[indices[i + k]] += face;
        }
    }
    for (glm::vec3& n : normals) {
        const float len = glm::length(n);
        n = len > 0.0f ? n / len : glm::vec3(0.0f, 1.0f, 0.0f);
    }
}

// Swaps two corners where the face looks away from the sum of its vertex normals; a face with no
// area, or at right angles to that sum, is left alone.
void Mesh::FixWinding() {
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        const glm::vec3& a = positions[indices[i]];
        const glm::vec3& b = positions[indices[i + 1]];
        const glm::vec3& c = positions[indices[i + 2]];
        const glm::vec3 wanted =
            normals[indices[i]] + normals[indices[i + 1]] + normals[indices[i + 2]];
        if (glm::dot(glm::cross(b - a, c - a), wanted) < 0.0f) {
            std::swap(indices[i + 1], indices[i + 2]);
        }
    }
}

void Mesh::MakeFlatShaded() {
    Mesh flat;
    const bool hasColors = !colors.empty();
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        const glm::vec3& a = positions[indices[i]];
        const glm::vec3& b = positions[indices[i + 1]];
        const glm::vec3& c = positions[indices[i + 2]];
        glm::vec3 face = glm::cross(b - a, c - a);
        const float len = glm::length(face);
        face = len > 0.0f ? face / len : glm::vec3(0.0f, 1.0f, 0.0f);
        for (int k = 0; k < 3; ++k) {
            flat.indices.push_back(static_cast<std::uint32_t>(flat.positions.size()));
            flat.positions.push_back(positions[indices[i + k]]);
            flat.normals.push_back(face);
            if (hasColors) {
                flat.colors.push_back(colors[indices[i + k]]);
            }
            if (!uvs.empty()) {
                flat.uvs.push_back(uvs[indices[i + k]]);
            }
        }
    }
    // Each index is replaced by one new index at the same place in the list, so the old ranges
    // still cover the same triangles.
    flat.subMeshes = subMeshes;
    flat.isClosed = isClosed;
    *this = std::move(flat);
    RecalculateBounds();
}

bool Mesh::IsValid() const {
    if (indices.size() % 3 != 0 || normals.size() != positions.size()) {
        return false;
    }
    if (!colors.empty() && colors.size() != positions.size()) {
        return false;
    }
    if (!uvs.empty() && uvs.size() != positions.size()) {
        return false;
    }
    for (std::uint32_t index : indices) {
        if (index >= positions.size()) {
            return false;
        }
    }
    for (const SubMesh& sub : subMeshes) {
        if (sub.firstIndex + sub.indexCount > indices.size() || sub.indexCount % 3 != 0) {
            return false;
        }
    }
    return true;
}
