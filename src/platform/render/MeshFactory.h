// Procedural meshes for content: primitives and the game's friendly shapes. Every builder centres
// its shape as documented, with +Y up, and gives smooth normals. Share() wraps a mesh for
// MeshRenderer (and sets its bounds).
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "platform/render/Mesh.h"

class MeshFactory {
public:
    static std::shared_ptr<const Mesh> Share(Mesh mesh);

    // Centred on the origin.
    static Mesh Sphere(float radius, int segments = 24, int rings = 16);
    // A lens around Y, centred: a rim of `segments` in the XZ plane, a point below at -radius and
    // one above at topReach * radius. A small ball's stand-in: its outline seen along Y from a
    // few big triangles where a ball has many thin ones.
    static Mesh Lens(float radius, int segments = 8, float topReach = 1.0f);
    // Along Y, centred; height is the whole length including the round ends.
    static Mesh Capsule(float radius, float height, int segments = 20, int rings = 8);
    // Along Y, from y = 0 to height.
    static Mesh Cylinder(float radius, float height, int segments = 20, bool isCapped = true);
    // Along Y, base at y = 0, tip at height.
    static Mesh Cone(float radius, float height, int segments = 20, bool isCapped = true);
    static Mesh Box(const glm::vec3& size);
    // A flat triangle seen from both sides: the face (a, b, c) and its reverse (a flag, a wing).
    static Mesh TwoSidedTriangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c);
    // A box with rounded edges (bevel radius), for friendly crates, benches and signs.
    static Mesh RoundedBox(const glm::vec3& size, float radius, int bevelSegments = 3);
    // In the XZ plane facing +Y, centred, with a grid of subdivisions per side.
    static Mesh Plane(const glm::vec2& size, int subdivisions = 1);
    // A flat disc in the XZ plane facing +Y.
    static Mesh Disc(float radius, int segments = 32);
    // Around Y in the XZ plane.
    static Mesh Torus(float majorRadius, float minorRadius, int segments = 32, int sides = 12);
    // A tube of the given radius swept along the points (at least 2), with closed ends.
    static Mesh Tube(const std::vector<glm::vec3>& points, float radius, int sides = 12,
                     bool isCapped = true);
    // A flat strip of the given width and thickness along the points, its top at the points.
    static Mesh Ribbon(const std::vector<glm::vec3>& points, float width, float thickness);
    // A surface of revolution around Y: profile points are (radius, height), bottom to top.
    static Mesh Lathe(const std::vector<glm::vec2>& profile, int segments = 24);
    // A pool basin of a rounded rectangle (inner size on X and Z) standing on y = 0: floor, walls
    // of the given thickness and height, and a rounded rim. Sub-mesh 0 walls, 1 rim, 2 floor.
    static Mesh Basin(const glm::vec2& innerSize, float cornerRadius, float wallThickness,
                      float depth, int cornerSegments = 8);
    // What hides the ground under a Basin of these measures, in its X and Z around its centre: a
    // convex outline (counter-clockwise from +X towards +Z) that holds the whole floor and keeps
    // within the walls' outer face, of few edges.
    static std::vector<glm::vec2> BasinFootprint(const glm::vec2& innerSize, float cornerRadius,
                                                 float wallThickness);
    // The mesh with what lies inside a convex outline in X and Z cut away: triangles wholly inside
    // are left out, those across the outline are split along it (the pieces keep the triangle's
    // plane, winding and interpolated attributes) and the rest are kept as they are.
    static Mesh CutAway(const Mesh& mesh, const std::vector<glm::vec2>& convexOutline);
    // A lumpy low rock around the origin, resting on y = 0; the seed picks its shape.
    static Mesh Rock(float radius, std::uint32_t seed, int segments = 12, int rings = 8);
    // The mesh cut into across x deep tiles over its bounds in X and Z, each triangle going to the
    // tile its centre lies in (each tile keeps only the vertices it uses; one sub-mesh). Empty
    // tiles are left out. A wide mesh in tiles lets the renderer skip what lies out of view.
    static std::vector<Mesh> Tiles(const Mesh& mesh, int across, int deep);
    // A tuft of blades rising from y = 0 in a circle of the given radius.
    static Mesh GrassTuft(float radius, float height, int blades, std::uint32_t seed);
};
