/*
 * Checks the geometry of generated meshes and the operations that join, facet, tile and cut them.
 * A table of builders, each with its expected traits, feeds the general tests on validity, outward
 * faces and watertightness, so a new shape is covered by adding a row. Other tests compare single
 * shapes with known measurements, or build meshes by hand to break one rule at a time. The cutting
 * test looks at the ground from above, using small helpers that sample heights and add up areas,
 * and compares the mesh before and after the cut.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <glm/gtc/matrix_transform.hpp>
#include <map>
#include <set>
#include <string>

#include "content/DropletBody.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFactory.h"

namespace {

// One row of the shape table: how to make the mesh and what must hold for it. The mesh is built
// anew in each test, so no test sees another's changes.
struct Builder {
    std::string name;
    std::function<Mesh()> build;
    // False for shapes such as the torus, whose inner faces rightly look toward the middle, and
    // for those with no inside.
    bool isClosedConvexish;  // every face should look away from the middle
    std::size_t subMeshes;
    bool isClosed;  // marked watertight: the renderer skips its back faces
};

std::vector<Builder> Builders() {
    return {
        {"Sphere", [] { return MeshFactory::Sphere(1.0f); }, true, 1, true},
        {"Capsule", [] { return MeshFactory::Capsule(0.5f, 2.0f); }, true, 1, true},
        {"Cylinder", [] { return MeshFactory::Cylinder(0.5f, 2.0f); }, true, 1, true},
        {"Cone", [] { return MeshFactory::Cone(0.5f, 1.0f); }, true, 1, true},
        {"Lens", [] { return MeshFactory::Lens(0.5f, 8, 1.5f); }, true, 1, true},
        {"Box",
         [] {
             return MeshFactory::Box({1.0f, 2.0f, 3.0f});
         },
         true, 1, true},
        {"RoundedBox",
         [] {
             return MeshFactory::RoundedBox({1.0f, 2.0f, 3.0f}, 0.2f);
         },
         true, 1, true},
        {"DropletBody", [] { return DropletBody::Make(0.4f, 1.0f); }, false, 2, true},
        // The plainer body that droplets seen small wear.
        {"DistantDropletBody", [] { return DropletBody::Make(0.4f, 1.0f, 16, 12); }, false, 2,
         true},
        // And the one with its rings placed along the curve.
        {"PlainDropletBody",
         [] {
             return DropletBody::Make(0.4f, 1.0f, DropletBody::Detail{12, 0, 6, 4, 0.015f});
         },
         false, 2, true},
        {"Plane",
         [] {
             return MeshFactory::Plane({2.0f, 3.0f}, 4);
         },
         false, 1, false},
        {"Disc", [] { return MeshFactory::Disc(1.0f); }, false, 1, false},
        {"Torus", [] { return MeshFactory::Torus(1.0f, 0.25f); }, false, 1, true},
        {"Tube",
         [] {
             return MeshFactory::Tube({{0, 0, 0}, {1, 0.5f, 1}, {2, 0, 3}}, 0.2f);
         },
         false, 1, true},
        {"Ribbon",
         [] {
             return MeshFactory::Ribbon({{0, 0, 0}, {1, 0, 1}, {3, 0.5f, 1}}, 0.8f, 0.1f);
         },
         false, 1, true},
        {"Lathe",
         [] {
             // The profile starts and ends at radius 0, so turning it closes both ends. The open
             // lathe further down keeps a radius at both ends and so has two holes.
             return MeshFactory::Lathe({{0.0f, 0.0f}, {1.0f, 0.5f}, {0.0f, 1.0f}});
         },
         true, 1, true},
        {"Basin",
         [] {
             return MeshFactory::Basin({4.0f, 3.0f}, 1.0f, 0.3f, 1.0f);
         },
         false, 3, true},
        {"Rock", [] { return MeshFactory::Rock(0.5f, 7); }, false, 1, true},
        {"OpenCylinder", [] { return MeshFactory::Cylinder(0.5f, 2.0f, 12, false); }, false, 1,
         false},
        {"OpenLathe",
         [] {
             return MeshFactory::Lathe({{0.5f, 0.0f}, {1.0f, 1.0f}});
         },
         false, 1, false},
        {"GrassTuft", [] { return MeshFactory::GrassTuft(0.2f, 0.4f, 7, 3); }, false, 1, true},
    };
}

}  // namespace

TEST(MeshFactoryTest, EveryBuilderMakesValidGeometryWithUnitNormals) {
    for (const Builder& b : Builders()) {
        SCOPED_TRACE(b.name);
        const Mesh mesh = b.build();
        ASSERT_TRUE(mesh.IsValid());
        ASSERT_FALSE(mesh.indices.empty());
        EXPECT_EQ(mesh.SubMeshCount(), b.subMeshes);
        for (const glm::vec3& n : mesh.normals) {
            ASSERT_NEAR(glm::length(n), 1.0f, 1e-3f);
        }
        // Sub-meshes cover the index list without gaps or overlaps.
        std::uint32_t next = 0;
        for (std::size_t s = 0; s < mesh.SubMeshCount(); ++s) {
            // Each range must start where the last one ended; together with the final count this
            // leaves no index undrawn or drawn twice.
            EXPECT_EQ(mesh.GetSubMesh(s).firstIndex, next);
            next += mesh.GetSubMesh(s).indexCount;
        }
        EXPECT_EQ(next, mesh.indices.size());
    }
}

TEST(MeshFactoryTest, ClosedShapesFaceOutward) {
    for (const Builder& b : Builders()) {
        if (!b.isClosedConvexish) {
            continue;
        }
        SCOPED_TRACE(b.name);
        const Mesh mesh = b.build();
        // The middle of the bounds stands in for a point inside the shape, which is why only
        // roughly convex shapes can be tested this way.
        const glm::vec3 middle = (mesh.boundsMin + mesh.boundsMax) * 0.5f;
        int inward = 0;
        for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
            const glm::vec3 a = mesh.positions[mesh.indices[i]];
            const glm::vec3 bb = mesh.positions[mesh.indices[i + 1]];
            const glm::vec3 c = mesh.positions[mesh.indices[i + 2]];
            // The winding decides the direction: for a = (1,0,0), b = (1,1,0), c = (1,0,1) the
            // cross product is (1,0,0), which points away from an origin inside the shape. Its
            // length is twice the triangle's area, so slivers come out near zero and have no
            // dependable direction.
            const glm::vec3 face = glm::cross(bb - a, c - a);
            if (glm::length(face) < 1e-8f) {
                continue;  // pole slivers
            }
            // The small negative limit keeps rounding from counting a face that is almost edge-on
            // to the middle.
            if (glm::dot(face, (a + bb + c) / 3.0f - middle) < -1e-6f) {
                ++inward;
            }
        }
        EXPECT_EQ(inward, 0);
    }
}

// A mesh marked closed loses its back faces on screen: it must have no hole to look through and
// no triangle facing the wrong way, or the picture shows through it.
TEST(MeshFactoryTest, MeshesMarkedClosedAreWatertightAndTheOpenOnesAreNot) {
    for (const Builder& b : Builders()) {
        SCOPED_TRACE(b.name);
        const Mesh mesh = b.build();
        EXPECT_EQ(mesh.isClosed, b.isClosed);
        // Points closer than a tenth of a millimetre are one (the seams of a lathe).
        std::map<std::array<long, 3>, std::uint32_t> welded;
        std::vector<std::uint32_t> id(mesh.positions.size());
        for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
            // Rounding to a grid makes near-equal positions share a key: 0.5 and 0.50001 both
            // become 5000.
            const glm::vec3 p = mesh.positions[i] * 1e4f;
            const std::array<long, 3> key = {std::lround(p.x), std::lround(p.y), std::lround(p.z)};
            // An already known key keeps its first id, because emplace does not overwrite. A new
            // one gets the map's size before insertion, so ids run 0, 1, 2 and so on.
            id[i] = welded.emplace(key, static_cast<std::uint32_t>(welded.size())).first->second;
        }
        // Every edge runs once each way: once in each of the two triangles that share it.
        std::map<std::pair<std::uint32_t, std::uint32_t>, int> edges;
        for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
            const std::uint32_t t[3] = {id[mesh.indices[i]], id[mesh.indices[i + 1]],
                                        id[mesh.indices[i + 2]]};
            // Once welded, such a triangle has no area, and counting it would add an edge from a
            // point to itself.
            if (t[0] == t[1] || t[1] == t[2] || t[2] == t[0]) {
                continue;  // slivers at a pole
            }
            for (int k = 0; k < 3; ++k) {
                // The direction is part of the key, so neighbours wound the same way add opposite
                // edges, while a flipped triangle repeats an edge its neighbour already has.
                ++edges[{t[k], t[(k + 1) % 3]}];
            }
        }
        bool isWatertight = true;
        for (const auto& [edge, count] : edges) {
            const auto back = edges.find({edge.second, edge.first});
            // A border edge has no partner running back, and a flipped or doubled triangle gives a
            // count of 2; either one clears the flag.
            isWatertight = isWatertight && count == 1 && back != edges.end() && back->second == 1;
        }
        // Compared both ways: an open shape must really show a hole, so a mark left off a
        // watertight mesh fails as well.
        EXPECT_EQ(isWatertight, b.isClosed);
    }
    // Joining keeps the mark only while every part is closed.
    Mesh joined = MeshFactory::Sphere(1.0f);
    joined.Append(MeshFactory::Box({1.0f, 1.0f, 1.0f}));
    EXPECT_TRUE(joined.isClosed);
    joined.Append(MeshFactory::Disc(1.0f));
    EXPECT_FALSE(joined.isClosed);
    // Faceting splits vertices but leaves the surface as it was, so it must neither restore a lost
    // mark nor drop a valid one.
    joined.MakeFlatShaded();
    EXPECT_FALSE(joined.isClosed);
    Mesh faceted = MeshFactory::Sphere(1.0f);
    faceted.MakeFlatShaded();
    EXPECT_TRUE(faceted.isClosed);
}

TEST(MeshFactoryTest, ShapesSitWhereTheirDocumentsSay) {
    const Mesh droplet = DropletBody::Make(0.4f, 1.0f);
    // The body's own sub-mesh stands on y = 0 and reaches its tip height.
    float lowest = 1e9f, highest = -1e9f, widest = 0.0f;
    // Measured through the index range, as a sub-mesh is a run of indices and the position list
    // also holds the other sub-mesh's vertices.
    const SubMesh body = droplet.GetSubMesh(0);
    for (std::uint32_t i = body.firstIndex; i < body.firstIndex + body.indexCount; ++i) {
        const glm::vec3 p = droplet.positions[droplet.indices[i]];
        lowest = std::min(lowest, p.y);
        highest = std::max(highest, p.y);
        widest = std::max(widest, glm::length(glm::vec2(p.x, p.z)));
    }
    EXPECT_NEAR(lowest, 0.0f, 1e-4f);
    EXPECT_NEAR(highest, 1.0f, 1e-4f);
    // The limit is looser than for the heights because only vertices are measured, and the widest
    // point of the curve may lie between two rings.
    EXPECT_NEAR(widest, 0.4f, 0.01f);
    EXPECT_NEAR(DropletBody::RadiusAt(0.4f, 1.0f, 1.0f), 0.0f, 1e-3f);
    EXPECT_GT(DropletBody::RadiusAt(0.4f, 1.0f, 0.3f), 0.3f);

    const Mesh cylinder = MeshFactory::Cylinder(0.5f, 2.0f);
    // The cylinder stands on y = 0 and is not centred on it, so its height of 2 is also its upper
    // bound.
    EXPECT_NEAR(cylinder.boundsMin.y, 0.0f, 1e-5f);
    EXPECT_NEAR(cylinder.boundsMax.y, 2.0f, 1e-5f);
    EXPECT_NEAR(cylinder.boundsMax.x, 0.5f, 1e-4f);

    const Mesh basin = MeshFactory::Basin({4.0f, 3.0f}, 1.0f, 0.3f, 1.0f);
    // Half the inner width, the wall and a further term give 2 + 0.3 + 0.093 = 2.393; anything
    // within 0.2 of that passes.
    EXPECT_NEAR(basin.boundsMax.x, 2.0f + 0.3f + 0.3f * 0.62f * 0.5f, 0.2f);
    const SubMesh floor = basin.GetSubMesh(2);
    for (std::uint32_t i = floor.firstIndex; i < floor.firstIndex + floor.indexCount; ++i) {
        // Exact equality is intended: the floor is flat at zero, not merely close to it.
        EXPECT_EQ(basin.positions[basin.indices[i]].y, 0.0f);
    }
}

TEST(MeshTest, AppendKeepsSubMeshesAndFacesThroughAMirror) {
    Mesh mesh = MeshFactory::Box(glm::vec3(1.0f));
    const std::size_t boxIndices = mesh.indices.size();
    Mesh mirrored = mesh;
    // Scaling x by -1 reverses the winding of each triangle, so the join has to swap corners back
    // or the copy would be inside out. The last argument keeps the added part as a sub-mesh of its
    // own.
    mesh.Append(mirrored, glm::scale(glm::mat4(1.0f), {-1.0f, 1.0f, 1.0f}), true);
    ASSERT_TRUE(mesh.IsValid());
    ASSERT_EQ(mesh.SubMeshCount(), 2u);
    EXPECT_EQ(mesh.GetSubMesh(0).indexCount, boxIndices);
    EXPECT_EQ(mesh.GetSubMesh(1).firstIndex, boxIndices);
    // Every face of the mirrored copy still looks away from its centre.
    for (std::size_t i = boxIndices; i < mesh.indices.size(); i += 3) {
        const glm::vec3 a = mesh.positions[mesh.indices[i]];
        const glm::vec3 b = mesh.positions[mesh.indices[i + 1]];
        const glm::vec3 c = mesh.positions[mesh.indices[i + 2]];
        // The centroid serves directly as the outward direction because the origin lies inside the
        // box, mirrored or not.
        EXPECT_GT(glm::dot(glm::cross(b - a, c - a), (a + b + c) / 3.0f), 0.0f);
    }
    // Colours added by one part are filled in white for the other.
    Mesh painted = MeshFactory::Box(glm::vec3(1.0f));
    painted.SetColor({1.0f, 0.0f, 0.0f, 1.0f});
    Mesh plain = MeshFactory::Box(glm::vec3(1.0f));
    plain.Append(painted);
    ASSERT_TRUE(plain.IsValid());
    // The appended vertices come last, so the front colour belongs to the unpainted box and the
    // back one to the painted box.
    EXPECT_EQ(plain.colors.front(), glm::vec4(1.0f));
    EXPECT_EQ(plain.colors.back(), glm::vec4(1.0f, 0.0f, 0.0f, 1.0f));
}

TEST(MeshTest, FlatShadingKeepsSubMeshRangesAndValidityCatchesBadIndices) {
    Mesh mesh = DropletBody::Make(0.4f, 1.0f);
    // Copied before faceting, so the old range is still there to compare with.
    const SubMesh accent = mesh.GetSubMesh(1);
    mesh.MakeFlatShaded();
    ASSERT_TRUE(mesh.IsValid());
    EXPECT_EQ(mesh.GetSubMesh(1).firstIndex, accent.firstIndex);
    EXPECT_EQ(mesh.GetSubMesh(1).indexCount, accent.indexCount);
    // Each index gets a vertex of its own, since corners shared between faces could not carry one
    // normal per face.
    EXPECT_EQ(mesh.positions.size(), mesh.indices.size());

    Mesh broken = MeshFactory::Box(glm::vec3(1.0f));
    // This index is one past the last vertex, the smallest invalid value. The two valid ones after
    // it complete the triangle, so the range check alone can reject the mesh.
    broken.indices.push_back(static_cast<std::uint32_t>(broken.positions.size()));
    broken.indices.push_back(0);
    broken.indices.push_back(1);
    EXPECT_FALSE(broken.IsValid());
    Mesh ragged = MeshFactory::Box(glm::vec3(1.0f));
    // All remaining indices are in range, but their count is no longer a multiple of three.
    ragged.indices.pop_back();
    EXPECT_FALSE(ragged.IsValid());
}

TEST(MeshTest, SharingAHandBuiltMeshSetsItsBounds) {
    Mesh mesh;
    mesh.positions = {{-1.0f, 0.0f, 2.0f}, {3.0f, 1.0f, 2.0f}, {0.0f, 5.0f, -2.0f}};
    mesh.normals.assign(3, glm::vec3(0.0f, 0.0f, 1.0f));
    mesh.indices = {0, 1, 2};
    // The bounds were never set by hand, so they must come from the positions, axis by axis: the
    // lowest y is the first vertex's and the lowest z the third's.
    const auto shared = MeshFactory::Share(mesh);
    EXPECT_EQ(shared->boundsMin, glm::vec3(-1.0f, 0.0f, -2.0f));
    EXPECT_EQ(shared->boundsMax, glm::vec3(3.0f, 5.0f, 2.0f));
}

TEST(MeshFactoryTest, TilesKeepEveryTriangleOnceAndEachTileToItsPart) {
    // Eight cells each way over 8 by 6 make cells of 1 by 0.75, the allowance used in the tile
    // limits below.
    Mesh plane = MeshFactory::Plane({8.0f, 6.0f}, 8);
    plane.colors.assign(plane.positions.size(), glm::vec4(0.5f));
    plane.MakeFlatShaded();
    // Every triangle as its three corners, in order, with its colour.
    auto triangles = [](const Mesh& m) {
        // A multiset keeps duplicates, so a triangle handed to two tiles shows up as an extra
        // entry. Floats are compared exactly and corners in order, so tiling must copy vertices
        // unchanged and not rotate a triangle's corners.
        std::multiset<std::array<float, 10>> out;
        for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
            std::array<float, 10> t{};
            for (int k = 0; k < 3; ++k) {
                const glm::vec3& p = m.positions[m.indices[i + static_cast<std::size_t>(k)]];
                t[static_cast<std::size_t>(k) * 3] = p.x;
                t[static_cast<std::size_t>(k) * 3 + 1] = p.y;
                t[static_cast<std::size_t>(k) * 3 + 2] = p.z;
            }
            t[9] = m.colors[m.indices[i]].r;
            out.insert(t);
        }
        return out;
    };
    for (int across : {1, 3, 4}) {
        SCOPED_TRACE(across);
        const std::vector<Mesh> tiles = MeshFactory::Tiles(plane, across, 2);
        EXPECT_EQ(tiles.size(), static_cast<std::size_t>(across) * 2);
        std::multiset<std::array<float, 10>> joined;
        for (const Mesh& tile : tiles) {
            EXPECT_TRUE(tile.IsValid());
            EXPECT_EQ(tile.colors.size(), tile.positions.size());
            // A tile reaches no further than a cell past its own part of the plane.
            EXPECT_LE(tile.boundsMax.x - tile.boundsMin.x, 8.0f / across + 1.0f + 1e-4f);
            // Two rows over a depth of 6 give 3 each, plus one cell of 0.75 for triangles that
            // cross the border.
            EXPECT_LE(tile.boundsMax.z - tile.boundsMin.z, 3.0f + 0.75f + 1e-4f);
            const auto part = triangles(tile);
            joined.insert(part.begin(), part.end());
        }
        EXPECT_EQ(joined, triangles(plane));
    }
    // A tile with no triangle is left out.
    Mesh strip = MeshFactory::Plane({8.0f, 1.0f}, 1);
    // One cell has two triangles, so at most two of the five requested tiles can hold anything.
    EXPECT_EQ(MeshFactory::Tiles(strip, 1, 5).size(), 2u);
}

namespace {

// The heights at (x, z) of every triangle of the mesh over that point, seen from above.
std::vector<float> HeightsOver(const Mesh& mesh, float x, float z) {
    std::vector<float> heights;
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const glm::vec3& a = mesh.positions[mesh.indices[i]];
        const glm::vec3& b = mesh.positions[mesh.indices[i + 1]];
        const glm::vec3& c = mesh.positions[mesh.indices[i + 2]];
        // Twice the signed area seen from above; it is near zero for upright or degenerate
        // triangles, which cover no ground and would cause a division by zero.
        const float det = (b.x - a.x) * (c.z - a.z) - (c.x - a.x) * (b.z - a.z);
        if (std::fabs(det) < 1e-12f) {
            continue;
        }
        // u and v are the weights of b and c at the point. With a = (0,2,0), b = (2,4,0), c =
        // (0,2,2) and the point (1, 0.5), det is 4, u is 0.5, v is 0.25 and the height is 3.
        const float u = ((x - a.x) * (c.z - a.z) - (c.x - a.x) * (z - a.z)) / det;
        const float v = ((b.x - a.x) * (z - a.z) - (x - a.x) * (b.z - a.z)) / det;
        // The slack lets a point on a shared edge count for both triangles, so the list may hold
        // the same height twice but does not miss the point.
        if (u >= -1e-5f && v >= -1e-5f && u + v <= 1.0f + 1e-5f) {
            heights.push_back(a.y + u * (b.y - a.y) + v * (c.y - a.y));
        }
    }
    return heights;
}

// The area the mesh covers seen from above, each triangle counted in full.
float AreaFromAbove(const Mesh& mesh) {
    float area = 0.0f;
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const glm::vec3& a = mesh.positions[mesh.indices[i]];
        const glm::vec3& b = mesh.positions[mesh.indices[i + 1]];
        const glm::vec3& c = mesh.positions[mesh.indices[i + 2]];
        area += std::fabs((b.x - a.x) * (c.z - a.z) - (c.x - a.x) * (b.z - a.z)) * 0.5f;
    }
    return area;
}

// Area by the shoelace sum, with the modulo joining the last point to the first. The unit square
// sums to 2 and gives 1. The sign depends on the winding and is dropped, so either direction gives
// the same area.
float OutlineArea(const std::vector<glm::vec2>& outline) {
    float area = 0.0f;
    for (std::size_t i = 0; i < outline.size(); ++i) {
        const glm::vec2 a = outline[i];
        const glm::vec2 b = outline[(i + 1) % outline.size()];
        area += a.x * b.y - b.x * a.y;
    }
    return std::fabs(area) * 0.5f;
}

// Distance outside a rounded rectangle centred at the origin (negative inside).
float OutsideRoundedRect(const glm::vec2& p, const glm::vec2& size, float radius) {
    // Symmetry folds the point into one quarter, then measures from the rectangle shrunk by the
    // radius.
    const glm::vec2 q = glm::abs(p) - (size * 0.5f - glm::vec2(radius));
    // For size (4, 3), radius 1.2 and the point (2, 0), q is (1.2, -0.3) and the result is 1.2 + 0
    // - 1.2 = 0, on the edge. At the centre it is -0.3 - 1.2 = -1.5, the distance to the nearest
    // side.
    return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

// A faceted, lumpy field of coloured cells much wider than a pool, as the ground is.
Mesh LumpyField() {
    Mesh field = MeshFactory::Plane({16.0f, 16.0f}, 5);
    for (std::size_t i = 0; i < field.positions.size(); ++i) {
        // Heights follow from the vertex number, so the lumps are uneven yet the same on each run,
        // within 0.03 of level.
        field.positions[i].y = std::sin(static_cast<float>(i) * 1.7f) * 0.03f;
    }
    field.colors.resize(field.positions.size());
    for (std::size_t i = 0; i < field.positions.size(); ++i) {
        field.colors[i] = glm::vec4(static_cast<float>(i % 7) / 7.0f, 0.5f, 0.5f, 1.0f);
    }
    // Faceting has to come last: with corners already split, those meant to meet would have
    // different numbers, hence different heights, and the field would tear open.
    field.MakeFlatShaded();
    return field;
}

}  // namespace

TEST(MeshFactoryTest, CuttingAwayABasinsFootprintLeavesTheGroundAroundItWholeAndNoneUnderIt) {
    const glm::vec2 inner{4.0f, 3.0f};
    const float radius = 1.2f;
    const float wall = 0.28f;
    const std::vector<glm::vec2> footprint = MeshFactory::BasinFootprint(inner, radius, wall);
    ASSERT_GE(footprint.size(), 4u);
    // Between the floor's edge and the walls' outer face.
    for (const glm::vec2& p : footprint) {
        EXPECT_GT(OutsideRoundedRect(p, inner, radius), 0.0f);
        // Growing the size by twice the wall moves each side out by one wall, and the radius grows
        // with it: 4.56 by 3.56 with radius 1.48.
        EXPECT_LE(OutsideRoundedRect(p, inner + glm::vec2(2.0f * wall), radius + wall), 1e-5f);
    }
    const Mesh field = LumpyField();
    // The field's cells (3.2 wide) are bigger than the basin: none lies wholly inside it.
    for (bool isClockwise : {false, true}) {
        SCOPED_TRACE(isClockwise);
        std::vector<glm::vec2> outline = footprint;
        if (isClockwise) {
            // The cut must not depend on the direction in which the outline runs.
            std::reverse(outline.begin(), outline.end());
        }
        const Mesh cut = MeshFactory::CutAway(field, outline);
        ASSERT_TRUE(cut.IsValid());
        ASSERT_EQ(cut.colors.size(), cut.positions.size());
        // The footprint lies wholly within the field, so exactly its area must go. Pieces that
        // overlap would be counted twice and show up here.
        EXPECT_NEAR(AreaFromAbove(cut), AreaFromAbove(field) - OutlineArea(footprint), 1e-3f);
        for (std::size_t i = 0; i + 2 < cut.indices.size(); i += 3) {
            const glm::vec3& a = cut.positions[cut.indices[i]];
            const glm::vec3 face = glm::cross(cut.positions[cut.indices[i + 1]] - a,
                                              cut.positions[cut.indices[i + 2]] - a);
            // Pieces cut from a triangle must keep its winding so that they still face up; zero is
            // allowed for slivers.
            EXPECT_GE(face.y, 0.0f) << "a piece turned over";
        }
        // The samples reach well past the basin's outer face, at 2.28 and 1.78, but stay inside
        // the field, which ends at 8. The uneven steps keep them from lining up with the cell
        // borders.
        for (float z = -4.0f; z <= 4.0f; z += 0.0731f) {
            for (float x = -4.0f; x <= 4.0f; x += 0.0693f) {
                const std::vector<float> before = HeightsOver(field, x, z);
                const std::vector<float> after = HeightsOver(cut, x, z);
                ASSERT_FALSE(before.empty());
                // Ground is required outside the walls and forbidden over the floor. In the band
                // between, either is accepted, as the footprint's edge runs there.
                if (OutsideRoundedRect({x, z}, inner + glm::vec2(2.0f * wall), radius + wall) >
                    0.0f) {
                    ASSERT_FALSE(after.empty()) << "a gap at " << x << ", " << z;
                }
                if (OutsideRoundedRect({x, z}, inner, radius) < 0.0f) {
                    ASSERT_TRUE(after.empty()) << "ground under the floor at " << x << ", " << z;
                }
                for (float h : after) {
                    // A cut piece stays in the plane of its triangle, so its new corners must take
                    // their heights from it. On a shared edge both triangles agree, so the first
                    // height is enough.
                    EXPECT_NEAR(h, before.front(), 1e-5f) << x << ", " << z;
                }
            }
        }
    }
    // Sub-mesh ranges follow their triangles; an outline of fewer than three points cuts nothing.
    Mesh two = MeshFactory::Plane({2.0f, 2.0f}, 1);
    // One cell makes two triangles, and each becomes a sub-mesh of three indices.
    two.subMeshes = {{0, 3}, {3, 3}};
    // The outline's long side runs along x + z = 0, a diagonal of the square, so half of its area
    // of 4 is cut and 2 remains.
    const Mesh half = MeshFactory::CutAway(two, {{-2.0f, -2.0f}, {2.0f, -2.0f}, {-2.0f, 2.0f}});
    ASSERT_EQ(half.subMeshes.size(), 2u);
    EXPECT_EQ(half.subMeshes[0].firstIndex, 0u);
    // Cutting changes how many indices a part has, so the later start has to be worked out again;
    // the old value of 3 may no longer fit.
    EXPECT_EQ(half.subMeshes[1].firstIndex, half.subMeshes[0].indexCount);
    EXPECT_EQ(half.subMeshes[1].firstIndex + half.subMeshes[1].indexCount, half.indices.size());
    EXPECT_NEAR(AreaFromAbove(half), 2.0f, 1e-4f);
    EXPECT_EQ(MeshFactory::CutAway(two, {{0.0f, 0.0f}, {1.0f, 0.0f}}).indices, two.indices);
}
