// Triangle geometry kept on the CPU: positions, normals, optional vertex colours and sub-meshes.
// A renderer's material i paints sub-mesh i, so one body can carry a main colour and an accent.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

struct SubMesh {
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
};

struct Mesh {
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;  // one per position
    // Empty, or one per position; multiplies the material colour (white leaves it unchanged).
    std::vector<glm::vec4> colors;
    // Empty, or one per position: where a material's texture is sampled (0..1).
    std::vector<glm::vec2> uvs;
    // Triangles (a, b, c) with cross(b - a, c - a) pointing out of the surface.
    std::vector<std::uint32_t> indices;
    // Empty means one sub-mesh made of every index.
    std::vector<SubMesh> subMeshes;
    // Watertight with every triangle facing out, so its back faces never show and the renderer
    // skips them. Set by the builders of closed shapes; kept by Append only while both are closed.
    bool isClosed = false;
    glm::vec3 boundsMin{0.0f};
    glm::vec3 boundsMax{0.0f};

    std::size_t VertexCount() const { return positions.size(); }
    std::size_t SubMeshCount() const { return subMeshes.empty() ? 1 : subMeshes.size(); }
    SubMesh GetSubMesh(std::size_t index) const;

    // Adds another mesh moved by the transform. With asNewSubMesh its triangles become a sub-mesh
    // of their own (painted by the next material); otherwise they join the last sub-mesh.
    void Append(const Mesh& other, const glm::mat4& transform = glm::mat4(1.0f),
                bool asNewSubMesh = false);
    // Paints every vertex (fills colors).
    void SetColor(const glm::vec4& color);
    // Paints by height: bottom colour at boundsMin.y, top colour at boundsMax.y.
    void PaintVerticalGradient(const glm::vec4& bottom, const glm::vec4& top);
    void RecalculateBounds();
    // Smooth normals from the triangles (area weighted).
    void RecalculateNormals();
    // Turns every triangle so that its face normal agrees with its vertex normals.
    void FixWinding();
    // Gives every triangle its own vertices and its face normal: a faceted, low-poly look.
    void MakeFlatShaded();
    // The triangle count must be whole and every index in range.
    bool IsValid() const;
};
