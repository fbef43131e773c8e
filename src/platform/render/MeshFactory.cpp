/*
 * Builds shapes from profiles, outlines and point lists, and reworks existing meshes by tiling or
 * cutting them. A builder lays down vertices with their outward normals, joins them into grids or
 * fans, and passes the result to Finish, which turns the triangles to match the normals; the order
 * of a triangle's corners therefore matters little there, but the normals must be right first.
 * Lathe is the base of the round shapes, and RoundedBox and Rock reshape a Sphere. Append clears
 * isClosed when an open part is joined, so builders that close a shape with caps set the flag
 * afterwards. BasinFootprint yields an outline in the form CutAway takes.
 */
#include "platform/render/MeshFactory.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <tuple>

namespace {

constexpr float Pi = 3.14159265f;
constexpr float TwoPi = 6.2831853f;

// The index the next added vertex will get, so it is read before the vertices it is to name are
// added.
std::uint32_t Index(const Mesh& mesh) {
    return static_cast<std::uint32_t>(mesh.positions.size());
}

void AddVertex(Mesh& mesh, const glm::vec3& p, const glm::vec3& n) {
    mesh.positions.push_back(p);
    mesh.normals.push_back(n);
}

void AddTriangle(Mesh& mesh, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    mesh.indices.push_back(a);
    mesh.indices.push_back(b);
    mesh.indices.push_back(c);
}

// The corners must follow one another round the quad, because it is split along the diagonal from
// a to c.
void AddQuad(Mesh& mesh, std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    AddTriangle(mesh, a, b, c);
    AddTriangle(mesh, a, c, d);
}

// A grid of rows x columns vertices (both at least 2) made into quads.
void AddGrid(Mesh& mesh, std::uint32_t first, int rows, int columns) {
    for (int r = 0; r + 1 < rows; ++r) {
        for (int c = 0; c + 1 < columns; ++c) {
            // Vertices lie row by row from `first`. With 4 columns, row 1 and column 2 give a =
            // first + 6, and the quad is 6, 7, 11, 10 counted from `first`.
            const std::uint32_t a = first + static_cast<std::uint32_t>(r * columns + c);
            AddQuad(mesh, a, a + 1, a + 1 + static_cast<std::uint32_t>(columns),
                    a + static_cast<std::uint32_t>(columns));
        }
    }
}

// The winding is repaired from the vertex normals, so a builder that rewrites normals after a call
// to Lathe has to come through here again.
Mesh Finish(Mesh mesh) {
    mesh.FixWinding();
    mesh.RecalculateBounds();
    return mesh;
}

// A hash-based smooth value in [-1, 1] over directions, for lumpy rocks.
float Lumps(const glm::vec3& d, std::uint32_t seed) {
    float sum = 0.0f;
    float amplitude = 1.0f;
    float frequency = 1.7f;
    std::uint32_t s = seed * 747796405u + 2891336453u;
    // Three layers of waves with weights 1, 0.5 and 0.25, each about twice as fine as the one
    // before. The phases come from the seed alone, so a seed gives the same lumps each time.
    for (int octave = 0; octave < 3; ++octave) {
        s = s * 747796405u + 2891336453u;
        // The masked value runs from 0 to 1023, so the phase runs from 0 to about 6.28, one full
        // turn.
        const float px = static_cast<float>((s >> 8) & 1023u) / 163.0f;
        s = s * 747796405u + 2891336453u;
        const float py = static_cast<float>((s >> 8) & 1023u) / 163.0f;
        sum += amplitude * std::sin(d.x * frequency + px) * std::cos(d.z * frequency + py) *
               std::sin(d.y * frequency * 0.8f + px + py);
        amplitude *= 0.5f;
        frequency *= 2.1f;
    }
    return sum;
}

// A continuous closed outline of a rounded rectangle, with its outward 2D normals (x, z).
void RoundedRectOutline(const glm::vec2& size, float radius, int cornerSegments,
                        std::vector<glm::vec2>& points, std::vector<glm::vec2>& normals) {
    // The radius may not pass half the shorter side, or the corner centres would cross over. At
    // exactly half, that side's straight part shrinks to nothing.
    radius = std::clamp(radius, 0.0f, std::min(size.x, size.y) * 0.5f);
    const glm::vec2 half = size * 0.5f - glm::vec2(radius);
    const glm::vec2 centres[4] = {
        {half.x, half.y}, {-half.x, half.y}, {-half.x, -half.y}, {half.x, -half.y}};
    const int steps = std::max(1, cornerSegments);
    for (int corner = 0; corner < 4; ++corner) {
        // Both ends of every corner are included, so the straight sides need no points of their
        // own: they are the gaps between one corner's last point and the next corner's first. With
        // 4 corner segments the loop has 4 * 5 = 20 points, and the first is not repeated at the
        // end. Points are appended, so the lists should come in empty.
        for (int s = 0; s <= steps; ++s) {
            const float angle =
                (static_cast<float>(corner) + static_cast<float>(s) / steps) * (Pi * 0.5f);
            const glm::vec2 n{std::cos(angle), std::sin(angle)};
            points.push_back(centres[corner] + n * radius);
            normals.push_back(n);
        }
    }
}

// Parallel-transported frames along a polyline: for each point a side and an up vector.
void SweepFrames(const std::vector<glm::vec3>& points, std::vector<glm::vec3>& tangents,
                 std::vector<glm::vec3>& sides, std::vector<glm::vec3>& ups) {
    // Needs at least one point: tangents[0] is read below, and n - 1 would wrap round at zero.
    const std::size_t n = points.size();
    tangents.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        // A point's tangent runs from its neighbour behind to its neighbour ahead, so a bend is
        // shared evenly between its two sides. The end points have one neighbour and use the
        // single segment.
        const glm::vec3 ahead = points[std::min(i + 1, n - 1)];
        const glm::vec3 behind = points[i == 0 ? 0 : i - 1];
        glm::vec3 t = ahead - behind;
        const float len = glm::length(t);
        tangents[i] = len > 1e-6f ? t / len : glm::vec3(0.0f, 0.0f, 1.0f);
    }
    sides.resize(n);
    ups.resize(n);
    glm::vec3 up{0.0f, 1.0f, 0.0f};
    // Within about 18 degrees of vertical the cross product with Y would be short and unsteady, so
    // the X axis starts the frame instead.
    if (std::abs(glm::dot(up, tangents[0])) > 0.95f) {
        up = {1.0f, 0.0f, 0.0f};
    }
    for (std::size_t i = 0; i < n; ++i) {
        // `up` is carried from point to point and only straightened against each new tangent,
        // which keeps the rings of a tube from twisting against each other along the path.
        glm::vec3 side = glm::cross(up, tangents[i]);
        if (glm::length(side) < 1e-6f) {
            // Here `up` has fallen along the tangent. The previous side is at right angles to that
            // same `up`, so it still serves as a side for this point.
            side = i > 0 ? sides[i - 1] : glm::vec3(1.0f, 0.0f, 0.0f);
        }
        side = glm::normalize(side);
        up = glm::normalize(glm::cross(tangents[i], side));
        sides[i] = side;
        ups[i] = up;
    }
}

// A vertex of a triangle being cut, with everything the mesh keeps per vertex.
struct CutVertex {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec4 color;
    glm::vec2 uv;
};

// Where the edge (a, b) crosses a line, given the two ends' signed distances to it. The ends are
// taken in a fixed order, so that the triangles on either side of an edge put the cut at the
// same point and leave no crack.
CutVertex CutEdge(const CutVertex& a, float da, const CutVertex& b, float db) {
    const bool swap = std::tie(a.position.x, a.position.z, a.position.y) >
                      std::tie(b.position.x, b.position.z, b.position.y);
    const CutVertex& p = swap ? b : a;
    const CutVertex& q = swap ? a : b;
    const float dp = swap ? db : da;
    const float dq = swap ? da : db;
    // The two distances must have strictly opposite signs, which also keeps the divisor from being
    // zero. Distances -1 and 3 give t = -1 / -4 = 0.25, a quarter of the way from p to q.
    const float t = dp / (dp - dq);
    CutVertex v;
    v.position = glm::mix(p.position, q.position, t);
    v.normal = glm::mix(p.normal, q.normal, t);
    const float len = glm::length(v.normal);
    // Opposite normals can cancel out halfway; the first end's normal is used then.
    v.normal = len > 0.0f ? v.normal / len : p.normal;
    v.color = glm::mix(p.color, q.color, t);
    v.uv = glm::mix(p.uv, q.uv, t);
    return v;
}

}  // namespace

std::shared_ptr<const Mesh> MeshFactory::Share(Mesh mesh) {
    // Shadows and sorting read the bounds: a hand-built mesh may not have set them.
    mesh.RecalculateBounds();
    return std::make_shared<const Mesh>(std::move(mesh));
}

// Turns a profile of (distance from the axis, height) points about the Y axis. The profile should
// run upward along the outside, since the normals are taken from its direction; one running
// downward gets normals facing the axis, and Finish turns the triangles to agree with them. Fewer
// than two points give an empty mesh.
Mesh MeshFactory::Lathe(const std::vector<glm::vec2>& profile, int segments) {
    Mesh mesh;
    // One column more than there are segments: the last repeats the first at a full turn, so the
    // grid closes without wrapping its indices.
    const int columns = std::max(3, segments) + 1;
    const int rows = static_cast<int>(profile.size());
    if (rows < 2) {
        return mesh;
    }
    for (int r = 0; r < rows; ++r) {
        const glm::vec2 before = profile[static_cast<std::size_t>(std::max(0, r - 1))];
        const glm::vec2 after = profile[static_cast<std::size_t>(std::min(rows - 1, r + 1))];
        const glm::vec2 tangent = after - before;
        // The tangent turned a quarter turn to the right. A cone of radius 3 and height 4 has the
        // tangent (-3, 4), hence the normal (4, 3) / 5 = (0.8, 0.6), out and up.
        glm::vec2 n2{tangent.y, -tangent.x};
        const float len = glm::length(n2);
        n2 = len > 1e-6f ? n2 / len : glm::vec2(1.0f, 0.0f);
        const glm::vec2 p = profile[static_cast<std::size_t>(r)];
        for (int c = 0; c < columns; ++c) {
            const float angle = TwoPi * static_cast<float>(c) / static_cast<float>(columns - 1);
            const float cs = std::cos(angle);
            const float sn = std::sin(angle);
            AddVertex(mesh, {p.x * cs, p.y, p.x * sn},
                      glm::normalize(glm::vec3(n2.x * cs, n2.y, n2.x * sn)));
        }
    }
    AddGrid(mesh, 0, rows, columns);
    // Both ends on the axis close the surface.
    mesh.isClosed = profile.front().x <= 0.0f && profile.back().x <= 0.0f;
    return Finish(std::move(mesh));
}

Mesh MeshFactory::Sphere(float radius, int segments, int rings) {
    std::vector<glm::vec2> profile;
    const int n = std::max(3, rings);
    for (int i = 0; i <= n; ++i) {
        // From -90 to 90 degrees, bottom to top, the direction in which Lathe makes normals that
        // face outward.
        const float a = Pi * static_cast<float>(i) / static_cast<float>(n) - Pi * 0.5f;
        profile.push_back({radius * std::cos(a), radius * std::sin(a)});
    }
    // The poles' normals point straight along Y.
    Mesh mesh = Lathe(profile, segments);
    const int columns = std::max(3, segments) + 1;
    for (int c = 0; c < columns; ++c) {
        mesh.normals[static_cast<std::size_t>(c)] = {0.0f, -1.0f, 0.0f};
        mesh.normals[mesh.normals.size() - 1 - static_cast<std::size_t>(c)] = {0.0f, 1.0f, 0.0f};
    }
    // On a ball about the origin a vertex's direction is its normal, which is smoother than what
    // Lathe takes from neighbouring profile points. RoundedBox and Rock rely on these normals as
    // unit directions.
    for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
        const float len = glm::length(mesh.positions[i]);
        if (len > 0.0f) {
            mesh.normals[i] = mesh.positions[i] / len;
        }
    }
    return Finish(std::move(mesh));
}

// Two cones set base to base, the lower one `radius` deep and the upper one `radius * topReach`
// high. The radius must be above zero, as the rim normals are normalised from the rim's positions.
Mesh MeshFactory::Lens(float radius, int segments, float topReach) {
    Mesh mesh = Lathe({{0.0f, -radius}, {radius, 0.0f}, {0.0f, radius * topReach}}, segments);
    // As a ball's: the points face straight along Y, the rim straight out.
    const std::size_t columns = mesh.positions.size() / 3;
    for (std::size_t c = 0; c < columns; ++c) {
        mesh.normals[c] = {0.0f, -1.0f, 0.0f};
        mesh.normals[columns + c] = glm::normalize(
            glm::vec3(mesh.positions[columns + c].x, 0.0f, mesh.positions[columns + c].z));
        mesh.normals[2 * columns + c] = {0.0f, 1.0f, 0.0f};
    }
    return Finish(std::move(mesh));
}

Mesh MeshFactory::Capsule(float radius, float height, int segments, int rings) {
    // Half the straight part's length. The height includes both round ends: height 2 and radius
    // 0.5 give 0.5, so the shape reaches from -1 to 1. A height under twice the radius leaves a
    // ball.
    const float half = std::max(0.0f, height * 0.5f - radius);
    std::vector<glm::vec2> profile;
    const int n = std::max(2, rings);
    for (int i = 0; i <= n; ++i) {
        const float a = -Pi * 0.5f + (Pi * 0.5f) * static_cast<float>(i) / static_cast<float>(n);
        profile.push_back({radius * std::cos(a), -half + radius * std::sin(a)});
    }
    // The equator is added a second time, higher up; the band between the two equal rows is the
    // straight side.
    for (int i = 0; i <= n; ++i) {
        const float a = (Pi * 0.5f) * static_cast<float>(i) / static_cast<float>(n);
        profile.push_back({radius * std::cos(a), half + radius * std::sin(a)});
    }
    return Lathe(profile, segments);
}

// Stands on y = 0 rather than being centred on it. The caps bring their own rim vertices, which
// keeps the edge between side and cap sharp under smooth shading.
Mesh MeshFactory::Cylinder(float radius, float height, int segments, bool isCapped) {
    Mesh mesh = Lathe({{radius, 0.0f}, {radius, height}}, segments);
    for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
        mesh.normals[i] = glm::normalize(glm::vec3(mesh.positions[i].x, 0.0f, mesh.positions[i].z));
    }
    if (isCapped) {
        Mesh caps = Disc(radius, segments);
        mesh.Append(caps, glm::translate(glm::mat4(1.0f), {0.0f, height, 0.0f}));
        // Half a turn about X makes the upward-facing disc face down for the bottom. Append turns
        // its normals along with it.
        mesh.Append(caps, glm::rotate(glm::mat4(1.0f), Pi, {1.0f, 0.0f, 0.0f}));
        // Discs are open, so each Append has cleared the flag; it can be set only once both caps
        // are on.
        mesh.isClosed = true;
    }
    return Finish(std::move(mesh));
}

Mesh MeshFactory::Cone(float radius, float height, int segments, bool isCapped) {
    // The top row has radius zero, so its vertices all meet at the tip, but each keeps the normal
    // of its own column and the slope stays smoothly shaded round the cone.
    Mesh mesh = Lathe({{radius, 0.0f}, {0.0f, height}}, segments);
    if (isCapped) {
        mesh.Append(Disc(radius, segments), glm::rotate(glm::mat4(1.0f), Pi, {1.0f, 0.0f, 0.0f}));
        mesh.isClosed = true;
    }
    return Finish(std::move(mesh));
}

// Two copies of the triangle with opposite normals and opposite winding, so that each side is lit
// by its own normal and shows when back faces are skipped. The corners must not lie in one line,
// which would leave no normal to normalise.
Mesh MeshFactory::TwoSidedTriangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) {
    Mesh mesh;
    const glm::vec3 n = glm::normalize(glm::cross(b - a, c - a));
    for (int side = 0; side < 2; ++side) {
        const auto base = static_cast<std::uint32_t>(mesh.positions.size());
        for (const glm::vec3& p : {a, b, c}) {
            mesh.positions.push_back(p);
            mesh.normals.push_back(side == 0 ? n : -n);
        }
        if (side == 0) {
            mesh.indices.insert(mesh.indices.end(), {base, base + 1, base + 2});
        } else {
            mesh.indices.insert(mesh.indices.end(), {base, base + 2, base + 1});
        }
    }
    mesh.RecalculateBounds();
    return mesh;
}

Mesh MeshFactory::Box(const glm::vec3& size) {
    Mesh mesh;
    const glm::vec3 h = size * 0.5f;
    const glm::vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int axis = 0; axis < 3; ++axis) {
        for (float sign : {-1.0f, 1.0f}) {
            const glm::vec3 n = axes[axis] * sign;
            // The two other axes span the face. Going round with k, (su, sv) runs (-1, -1), (1,
            // -1), (1, 1), (-1, 1), an order AddQuad can split. The four corners belong to this
            // face alone, 24 vertices in all, so the edges stay sharp.
            const glm::vec3 u = axes[(axis + 1) % 3];
            const glm::vec3 v = axes[(axis + 2) % 3];
            const std::uint32_t first = Index(mesh);
            for (int k = 0; k < 4; ++k) {
                const float su = (k == 1 || k == 2) ? 1.0f : -1.0f;
                const float sv = (k >= 2) ? 1.0f : -1.0f;
                AddVertex(mesh, (n + u * su + v * sv) * h, n);
            }
            AddQuad(mesh, first, first + 1, first + 2, first + 3);
        }
    }
    mesh.isClosed = true;
    return Finish(std::move(mesh));
}

Mesh MeshFactory::RoundedBox(const glm::vec3& size, float radius, int bevelSegments) {
    // A sphere split into octants and pushed out to the box's corners.
    radius = std::clamp(radius, 0.0f, std::min({size.x, size.y, size.z}) * 0.5f);
    // The box of corner-ball centres. With size 2 and radius 0.25 it reaches to 0.75, and a vertex
    // facing +X lands at 0.75 + 0.25 = 1, the face of the box.
    const glm::vec3 inner = size * 0.5f - glm::vec3(radius);
    // An odd number of rings leaves no row of vertices at the equator. One bevel segment gives 3
    // rings, with rows at -90, -30, 30 and 90 degrees, and the band from -30 to 30 is stretched
    // into the upright sides.
    const int steps = std::max(1, bevelSegments) * 2 + 1;
    Mesh sphere = Sphere(1.0f, steps * 2, steps);
    for (std::size_t i = 0; i < sphere.positions.size(); ++i) {
        const glm::vec3 d = sphere.normals[i];
        // The sphere's seam has its points twice, one a hair below zero: both must go to the same
        // side, or the box has a slit along the seam.
        constexpr float Seam = -1e-4f;
        const glm::vec3 offset{d.x >= Seam ? inner.x : -inner.x, d.y >= Seam ? inner.y : -inner.y,
                               d.z >= Seam ? inner.z : -inner.z};
        // Only positions move; the ball's normals are kept, and they are right for the rounded
        // edges and corners.
        sphere.positions[i] = offset + d * radius;
    }
    return Finish(std::move(sphere));
}

// Sorts whole triangles into a grid over X and Z and makes a mesh of each filled cell. Triangles
// are not cut, so a tile's bounds may reach over its cell. The bounds of the source mesh must be
// up to date, and it needs a normal for every vertex. Sub-meshes and isClosed are not carried
// over.
std::vector<Mesh> MeshFactory::Tiles(const Mesh& mesh, int across, int deep) {
    across = std::max(across, 1);
    deep = std::max(deep, 1);
    // Each triangle goes to the tile under its centre, in the mesh's order.
    std::vector<std::vector<std::size_t>> triangles(static_cast<std::size_t>(across) *
                                                    static_cast<std::size_t>(deep));
    const glm::vec3 extent = glm::max(mesh.boundsMax - mesh.boundsMin, glm::vec3(1e-6f));
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const glm::vec3 centre =
            (mesh.positions[mesh.indices[i]] + mesh.positions[mesh.indices[i + 1]] +
             mesh.positions[mesh.indices[i + 2]]) /
            3.0f;
        // With bounds from 0 to 8 and 4 tiles across, a centre at x = 5 gives 5 / 8 * 4 = 2.5, so
        // tile 2. The clamp brings a centre on the far edge, which would give 4, back to tile 3.
        const int x = std::clamp(
            static_cast<int>((centre.x - mesh.boundsMin.x) / extent.x * across), 0, across - 1);
        const int z = std::clamp(static_cast<int>((centre.z - mesh.boundsMin.z) / extent.z * deep),
                                 0, deep - 1);
        triangles[static_cast<std::size_t>(z) * across + static_cast<std::size_t>(x)].push_back(i);
    }
    const bool hasColors = mesh.colors.size() == mesh.positions.size();
    const bool hasUvs = mesh.uvs.size() == mesh.positions.size();
    // One vertex map serves every tile in turn: only the entries a tile set are cleared after it,
    // so a finely tiled large mesh needs no map per tile.
    std::vector<std::uint32_t> map(mesh.positions.size(), UINT32_MAX);
    std::vector<Mesh> out;
    for (const std::vector<std::size_t>& inTile : triangles) {
        // Cells without triangles are left out, so a tile's place in the result does not tell
        // which cell it came from.
        if (inTile.empty()) {
            continue;
        }
        Mesh tile;
        for (const std::size_t i : inTile) {
            for (int k = 0; k < 3; ++k) {
                const std::uint32_t v = mesh.indices[i + static_cast<std::size_t>(k)];
                // UINT32_MAX marks a vertex this tile has not copied yet. Triangles of one tile go
                // on sharing vertices, while a vertex used by two tiles is copied into both.
                if (map[v] == UINT32_MAX) {
                    map[v] = static_cast<std::uint32_t>(tile.positions.size());
                    tile.positions.push_back(mesh.positions[v]);
                    tile.normals.push_back(mesh.normals[v]);
                    if (hasColors) {
                        tile.colors.push_back(mesh.colors[v]);
                    }
                    if (hasUvs) {
                        tile.uvs.push_back(mesh.uvs[v]);
                    }
                }
                tile.indices.push_back(map[v]);
            }
        }
        for (const std::size_t i : inTile) {
            for (int k = 0; k < 3; ++k) {
                map[mesh.indices[i + static_cast<std::size_t>(k)]] = UINT32_MAX;
            }
        }
        tile.RecalculateBounds();
        out.push_back(std::move(tile));
    }
    return out;
}

Mesh MeshFactory::Plane(const glm::vec2& size, int subdivisions) {
    Mesh mesh;
    // Vertices along a side, one more than the cells. This also keeps n - 1, the divisor below, at
    // 1 or more.
    const int n = std::max(1, subdivisions) + 1;
    for (int r = 0; r < n; ++r) {
        for (int c = 0; c < n; ++c) {
            const float x = (static_cast<float>(c) / static_cast<float>(n - 1) - 0.5f) * size.x;
            const float z = (static_cast<float>(r) / static_cast<float>(n - 1) - 0.5f) * size.y;
            AddVertex(mesh, {x, 0.0f, z}, {0.0f, 1.0f, 0.0f});
            mesh.uvs.push_back({static_cast<float>(c) / static_cast<float>(n - 1),
                                static_cast<float>(r) / static_cast<float>(n - 1)});
        }
    }
    AddGrid(mesh, 0, n, n);
    return Finish(std::move(mesh));
}

Mesh MeshFactory::Disc(float radius, int segments) {
    Mesh mesh;
    const int n = std::max(3, segments);
    AddVertex(mesh, {0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f});
    // The rim's first point is repeated at the end, so the fan's last triangle can use i + 2 like
    // the others: with 3 segments the rim is vertices 1 to 4 and the last triangle is 0, 3, 4.
    for (int i = 0; i <= n; ++i) {
        const float a = TwoPi * static_cast<float>(i) / static_cast<float>(n);
        AddVertex(mesh, {radius * std::cos(a), 0.0f, radius * std::sin(a)}, {0.0f, 1.0f, 0.0f});
    }
    for (int i = 0; i < n; ++i) {
        AddTriangle(mesh, 0, static_cast<std::uint32_t>(i + 1), static_cast<std::uint32_t>(i + 2));
    }
    return Finish(std::move(mesh));
}

Mesh MeshFactory::Torus(float majorRadius, float minorRadius, int segments, int sides) {
    std::vector<glm::vec2> profile;
    const int n = std::max(3, sides);
    for (int i = 0; i <= n; ++i) {
        // Starts at the bottom of the tube and goes out, up and back in, which suits the direction
        // Lathe expects.
        const float a = TwoPi * static_cast<float>(i) / static_cast<float>(n) - Pi * 0.5f;
        profile.push_back({majorRadius + minorRadius * std::cos(a), minorRadius * std::sin(a)});
    }
    Mesh mesh = Lathe(profile, segments);
    // Lathe's normals follow the profile; a torus's follow its tube.
    for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
        const glm::vec3 p = mesh.positions[i];
        // The nearest point on the circle through the tube's middle. With radii 2 and 0.5, the
        // vertex (2.5, 0, 0) has the ring point (2, 0, 0) and the normal (1, 0, 0). This holds
        // while the tube stays clear of the axis, so minorRadius must be below majorRadius.
        const glm::vec3 ring = glm::normalize(glm::vec3(p.x, 0.0f, p.z)) * majorRadius;
        mesh.normals[i] = glm::normalize(p - ring);
    }
    mesh.isClosed = true;  // the profile's ends meet
    return Finish(std::move(mesh));
}

Mesh MeshFactory::Tube(const std::vector<glm::vec3>& points, float radius, int sides,
                       bool isCapped) {
    Mesh mesh;
    if (points.size() < 2) {
        return mesh;
    }
    std::vector<glm::vec3> tangents, sideVectors, ups;
    SweepFrames(points, tangents, sideVectors, ups);
    const int columns = std::max(3, sides) + 1;
    for (std::size_t i = 0; i < points.size(); ++i) {
        for (int c = 0; c < columns; ++c) {
            const float a = TwoPi * static_cast<float>(c) / static_cast<float>(columns - 1);
            // The side and up vectors are unit length and at right angles, so their mix by cosine
            // and sine is already a unit normal.
            const glm::vec3 n = sideVectors[i] * std::cos(a) + ups[i] * std::sin(a);
            AddVertex(mesh, points[i] + n * radius, n);
        }
    }
    AddGrid(mesh, 0, static_cast<int>(points.size()), columns);
    if (isCapped) {
        // Each cap has its own centre and rim vertices with a flat normal along the path,
        // backwards at the start and forwards at the end. Sharing the tube's last ring would blur
        // the edge.
        for (int end = 0; end < 2; ++end) {
            const std::size_t i = end == 0 ? 0 : points.size() - 1;
            const glm::vec3 n = tangents[i] * (end == 0 ? -1.0f : 1.0f);
            const std::uint32_t centre = Index(mesh);
            AddVertex(mesh, points[i], n);
            for (int c = 0; c < columns; ++c) {
                const float a = TwoPi * static_cast<float>(c) / static_cast<float>(columns - 1);
                AddVertex(
                    mesh,
                    points[i] + (sideVectors[i] * std::cos(a) + ups[i] * std::sin(a)) * radius, n);
            }
            for (int c = 0; c + 1 < columns; ++c) {
                AddTriangle(mesh, centre, centre + 1 + static_cast<std::uint32_t>(c),
                            centre + 2 + static_cast<std::uint32_t>(c));
            }
        }
    }
    mesh.isClosed = isCapped;
    return Finish(std::move(mesh));
}

Mesh MeshFactory::Ribbon(const std::vector<glm::vec3>& points, float width, float thickness) {
    Mesh mesh;
    if (points.size() < 2) {
        return mesh;
    }
    std::vector<glm::vec3> tangents, sides, ups;
    // Keep the strip level across: its side stays horizontal whatever the slope.
    tangents.resize(points.size());
    sides.resize(points.size());
    ups.resize(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        const glm::vec3 ahead = points[std::min(i + 1, points.size() - 1)];
        const glm::vec3 behind = points[i == 0 ? 0 : i - 1];
        glm::vec3 t = ahead - behind;
        t = glm::length(t) > 1e-6f ? glm::normalize(t) : glm::vec3(0.0f, 0.0f, 1.0f);
        // Crossing with world up at every point, instead of carrying a frame along as SweepFrames
        // does, is what stops the strip from banking in a bend. Where the path runs straight up or
        // down there is no such side, and X stands in.
        glm::vec3 side = glm::cross(glm::vec3(0.0f, 1.0f, 0.0f), t);
        side = glm::length(side) > 1e-6f ? glm::normalize(side) : glm::vec3(1.0f, 0.0f, 0.0f);
        glm::vec3 up = glm::normalize(glm::cross(t, side));
        if (up.y < 0.0f) {
            up = -up;
        }
        tangents[i] = t;
        sides[i] = side;
        ups[i] = up;
    }
    const float hw = width * 0.5f;
    // Four faces, each a strip of two vertices per point with its own normal.
    struct Face {
        float sideA, upA, sideB, upB;
        int normalKind;  // 0 up, 1 down, 2 +side, 3 -side
    };
    // Each row gives two edges as multiples of half the width and of the thickness. An up value of
    // 0 is the height of the points themselves and -1 lies one thickness below, so the path runs
    // along the top surface and the body hangs under it.
    const Face faces[4] = {
        {-1, 0, 1, 0, 0}, {1, -1, -1, -1, 1}, {1, 0, 1, -1, 2}, {-1, -1, -1, 0, 3}};
    for (const Face& f : faces) {
        const std::uint32_t first = Index(mesh);
        for (std::size_t i = 0; i < points.size(); ++i) {
            glm::vec3 n = f.normalKind == 0   ? ups[i]
                          : f.normalKind == 1 ? -ups[i]
                          : f.normalKind == 2 ? sides[i]
                                              : -sides[i];
            AddVertex(mesh, points[i] + sides[i] * (f.sideA * hw) + ups[i] * (f.upA * thickness),
                      n);
            AddVertex(mesh, points[i] + sides[i] * (f.sideB * hw) + ups[i] * (f.upB * thickness),
                      n);
        }
        AddGrid(mesh, first, static_cast<int>(points.size()), 2);
    }
    // Both ends closed, so that it is watertight and its back faces need not be drawn.
    for (int end = 0; end < 2; ++end) {
        const std::size_t i = end == 0 ? 0 : points.size() - 1;
        const glm::vec3 n = tangents[i] * (end == 0 ? -1.0f : 1.0f);
        const std::uint32_t first = Index(mesh);
        // Round the cross-section in order: top left, top right, bottom right, bottom left, as
        // AddQuad needs.
        for (const glm::vec2& corner :
             {glm::vec2(-1, 0), glm::vec2(1, 0), glm::vec2(1, -1), glm::vec2(-1, -1)}) {
            AddVertex(mesh,
                      points[i] + sides[i] * (corner.x * hw) + ups[i] * (corner.y * thickness), n);
        }
        AddQuad(mesh, first, first + 1, first + 2, first + 3);
    }
    mesh.isClosed = true;
    return Finish(std::move(mesh));
}

std::vector<glm::vec2> MeshFactory::BasinFootprint(const glm::vec2& innerSize, float cornerRadius,
                                                   float wallThickness) {
    // Clamped as in RoundedRectOutline, so the footprint's corners share their centres with those
    // of the basin's walls.
    const float radius = std::clamp(cornerRadius, 0.0f, std::min(innerSize.x, innerSize.y) * 0.5f);
    const float wall = std::max(wallThickness, 0.0f);
    const glm::vec2 half = innerSize * 0.5f - glm::vec2(radius);
    // The corners' points stand a little inside the outer face, so that the cut edge tucks under
    // the wall; each corner has as few chords as keep clear of the floor's rounded edge.
    const float out = radius + wall * 0.9f;
    const float clear = radius + wall * 0.2f;
    // The middle of a chord lies closer to the corner's centre than its ends, at out * cos(half
    // its angle). This is the largest half angle that keeps the middle at `clear` or beyond.
    const float halfStep = out > 0.0f ? std::acos(std::clamp(clear / out, 0.0f, 1.0f)) : 0.0f;
    // A quarter turn divided by twice the half angle, rounded up. Radius 1 and wall 0.2 give out =
    // 1.18, clear = 1.04 and a half angle of about 0.49, so 1.6 becomes 2 chords, whose middles
    // lie at 1.09. A single chord would come in to 0.83. Without a wall the half angle is zero and
    // 16 is used.
    const int steps = halfStep > 1e-4f
                          ? std::clamp(static_cast<int>(std::ceil(Pi * 0.25f / halfStep)), 1, 16)
                          : 16;
    const glm::vec2 centres[4] = {
        {half.x, half.y}, {-half.x, half.y}, {-half.x, -half.y}, {half.x, -half.y}};
    std::vector<glm::vec2> outline;
    for (int corner = 0; corner < 4; ++corner) {
        for (int s = 0; s <= steps; ++s) {
            const float angle =
                (static_cast<float>(corner) + static_cast<float>(s) / steps) * (Pi * 0.5f);
            const glm::vec2 point =
                centres[corner] + glm::vec2(std::cos(angle), std::sin(angle)) * out;
            // Repeated points arise where a straight side has no length, or where radius and wall
            // are both zero and a whole corner falls on one point. They must go, because CutAway
            // normalises every edge of the outline.
            if (outline.empty() || glm::length(point - outline.back()) > 1e-6f) {
                outline.push_back(point);
            }
        }
    }
    if (outline.size() > 1 && glm::length(outline.front() - outline.back()) <= 1e-6f) {
        outline.pop_back();
    }
    return outline;
}

// Cuts a hole through the mesh at every height, since only X and Z are compared with the outline.
// The inside is what lies within all edges at once, so the outline must be convex and free of
// repeated points. Fewer than three points return the mesh unchanged; otherwise the result is
// marked open, as a hole can show its back faces.
Mesh MeshFactory::CutAway(const Mesh& mesh, const std::vector<glm::vec2>& convexOutline) {
    const std::size_t edges = convexOutline.size();
    if (edges < 3) {
        return mesh;
    }
    // Inside is to the left of every edge going round counter-clockwise; a clockwise outline
    // is turned round.
    std::vector<glm::vec2> outline = convexOutline;
    // Twice the signed area, positive when the points go counter-clockwise in (x, z).
    float area = 0.0f;
    for (std::size_t i = 0; i < edges; ++i) {
        const glm::vec2 a = outline[i];
        const glm::vec2 b = outline[(i + 1) % edges];
        area += a.x * b.y - b.x * a.y;
    }
    if (area < 0.0f) {
        std::reverse(outline.begin(), outline.end());
    }
    glm::vec2 low = outline.front();
    glm::vec2 high = outline.front();
    for (const glm::vec2& p : outline) {
        low = glm::min(low, p);
        high = glm::max(high, p);
    }
    // Signed distance from an edge's line, positive on the inner side. Tiny values become exactly
    // zero, so a corner on the line counts for both sides and no sliver is cut beside it.
    const auto side = [&](std::size_t edge, const glm::vec3& p) {
        const glm::vec2 a = outline[edge];
        const glm::vec2 b = outline[(edge + 1) % edges];
        const glm::vec2 along = glm::normalize(b - a);
        const float d = along.x * (p.z - a.y) - along.y * (p.x - a.x);
        return std::fabs(d) < 1e-6f ? 0.0f : d;
    };

    const bool hasColors = mesh.colors.size() == mesh.positions.size();
    const bool hasUvs = mesh.uvs.size() == mesh.positions.size();
    Mesh cut;
    std::vector<std::uint32_t> kept(mesh.positions.size(), UINT32_MAX);
    // Copies a source vertex the first time it is used and reuses it later, so untouched triangles
    // go on sharing their vertices.
    const auto keep = [&](std::uint32_t v) {
        if (kept[v] == UINT32_MAX) {
            kept[v] = Index(cut);
            AddVertex(cut, mesh.positions[v], mesh.normals[v]);
            if (hasColors) {
                cut.colors.push_back(mesh.colors[v]);
            }
            if (hasUvs) {
                cut.uvs.push_back(mesh.uvs[v]);
            }
        }
        cut.indices.push_back(kept[v]);
    };
    // Adds a cut piece with vertices of its own as a fan from its first corner. That covers it
    // exactly because a triangle cut by straight lines stays convex.
    const auto emit = [&](const std::vector<CutVertex>& piece) {
        const std::uint32_t first = Index(cut);
        for (const CutVertex& v : piece) {
            AddVertex(cut, v.position, v.normal);
            if (hasColors) {
                cut.colors.push_back(v.color);
            }
            if (hasUvs) {
                cut.uvs.push_back(v.uv);
            }
        }
        for (std::size_t k = 1; k + 1 < piece.size(); ++k) {
            AddTriangle(cut, first, first + static_cast<std::uint32_t>(k),
                        first + static_cast<std::uint32_t>(k + 1));
        }
    };

    std::vector<SubMesh> ranges = mesh.subMeshes;
    if (ranges.empty()) {
        ranges.push_back({0, static_cast<std::uint32_t>(mesh.indices.size())});
    }
    std::vector<CutVertex> piece, inside, outside;
    std::vector<float> distance;
    for (const SubMesh& range : ranges) {
        // Where this range starts in the new index list. A range cut away completely still gets an
        // entry with count 0, so later sub-meshes keep their place and with it their material.
        const std::uint32_t start = static_cast<std::uint32_t>(cut.indices.size());
        const std::size_t end = std::min<std::size_t>(
            mesh.indices.size(), std::size_t{range.firstIndex} + range.indexCount);
        for (std::size_t i = range.firstIndex; i + 3 <= end; i += 3) {
            const std::uint32_t corner[3] = {mesh.indices[i], mesh.indices[i + 1],
                                             mesh.indices[i + 2]};
            glm::vec3 tLow = mesh.positions[corner[0]];
            glm::vec3 tHigh = tLow;
            for (const std::uint32_t v : corner) {
                tLow = glm::min(tLow, mesh.positions[v]);
                tHigh = glm::max(tHigh, mesh.positions[v]);
            }
            // Triangles whose bounds miss the outline's, or only touch them, are kept whole at
            // once and spared the edge loop.
            if (tHigh.x <= low.x || tLow.x >= high.x || tHigh.z <= low.y || tLow.z >= high.y) {
                for (const std::uint32_t v : corner) {
                    keep(v);
                }
                continue;
            }
            piece.clear();
            for (const std::uint32_t v : corner) {
                piece.push_back({mesh.positions[v], mesh.normals[v],
                                 hasColors ? mesh.colors[v] : glm::vec4(1.0f),
                                 hasUvs ? mesh.uvs[v] : glm::vec2(0.0f)});
            }
            // Each edge in turn: what lies outside it is kept, what lies inside goes on to the
            // next; what is inside them all is cut away.
            bool isCut = false;
            bool isOutside = false;
            for (std::size_t e = 0; e < edges && !isOutside; ++e) {
                distance.clear();
                bool anyOut = false;
                bool anyIn = false;
                for (const CutVertex& v : piece) {
                    distance.push_back(side(e, v.position));
                    anyOut = anyOut || distance.back() < 0.0f;
                    anyIn = anyIn || distance.back() > 0.0f;
                }
                // Wholly within this edge, so the next edge decides. A piece lying along the line
                // also counts as within.
                if (!anyOut) {
                    continue;
                }
                if (!anyIn) {
                    isOutside = true;
                    break;
                }
                // From here on `piece` is smaller than the source triangle, so its corners can no
                // longer be taken over with keep.
                isCut = true;
                inside.clear();
                outside.clear();
                for (std::size_t k = 0; k < piece.size(); ++k) {
                    const std::size_t next = (k + 1) % piece.size();
                    const float d = distance[k];
                    const float dn = distance[next];
                    // With distances -1, 1, 1 the outside gets the first corner and two cut
                    // points, a triangle, and the inside gets two corners and the same two cut
                    // points. A corner at exactly zero goes to both, and no cut is made beside it.
                    if (d <= 0.0f) {
                        outside.push_back(piece[k]);
                    }
                    if (d >= 0.0f) {
                        inside.push_back(piece[k]);
                    }
                    if ((d < 0.0f && dn > 0.0f) || (d > 0.0f && dn < 0.0f)) {
                        const CutVertex v = CutEdge(piece[k], d, piece[next], dn);
                        outside.push_back(v);
                        inside.push_back(v);
                    }
                }
                if (outside.size() >= 3) {
                    emit(outside);
                }
                // The inner part goes on to the next edge; what was emitted is finished, so no
                // area is added twice.
                piece.swap(inside);
            }
            // What is left lies wholly outside an edge (kept: the triangle itself when nothing
            // was cut from it) or inside them all (left out).
            if (isOutside && !isCut) {
                for (const std::uint32_t v : corner) {
                    keep(v);
                }
            } else if (isOutside && piece.size() >= 3) {
                emit(piece);
            }
        }
        if (!mesh.subMeshes.empty()) {
            cut.subMeshes.push_back(
                {start, static_cast<std::uint32_t>(cut.indices.size()) - start});
        }
    }
    cut.RecalculateBounds();
    return cut;
}

Mesh MeshFactory::Basin(const glm::vec2& innerSize, float cornerRadius, float wallThickness,
                        float depth, int cornerSegments) {
    std::vector<glm::vec2> loop, loopNormals;
    RoundedRectOutline(innerSize, cornerRadius, cornerSegments, loop, loopNormals);
    const std::size_t n = loop.size();
    Mesh walls;
    // Inner wall faces the water, outer wall faces out; the top joins them.
    for (int side = 0; side < 3; ++side) {
        const std::uint32_t first = Index(walls);
        // Runs one step past the end, with i % n returning to the first point, so the strip closes
        // on itself. Each of the three surfaces has its own vertices, which keeps the edges
        // between them sharp.
        for (std::size_t i = 0; i <= n; ++i) {
            const glm::vec2 p = loop[i % n];
            const glm::vec2 nn = loopNormals[i % n];
            const glm::vec2 outer = p + nn * wallThickness;
            if (side == 0) {
                AddVertex(walls, {p.x, 0.0f, p.y}, {-nn.x, 0.0f, -nn.y});
                AddVertex(walls, {p.x, depth, p.y}, {-nn.x, 0.0f, -nn.y});
            } else if (side == 1) {
                AddVertex(walls, {outer.x, depth, outer.y}, {nn.x, 0.0f, nn.y});
                AddVertex(walls, {outer.x, -0.05f, outer.y}, {nn.x, 0.0f, nn.y});
            } else {
                AddVertex(walls, {p.x, depth, p.y}, {0.0f, 1.0f, 0.0f});
                AddVertex(walls, {outer.x, depth, outer.y}, {0.0f, 1.0f, 0.0f});
            }
        }
        AddGrid(walls, first, static_cast<int>(n) + 1, 2);
    }
    walls.FixWinding();
    // A round lip along the middle of the wall's top.
    // It starts and ends halfway along a straight side, where its two ends meet square.
    std::vector<glm::vec3> rimPoints;
    const glm::vec2 lipOffset{wallThickness * 0.5f, 0.0f};
    // The outline begins and ends on the straight side facing +X, so the middle of its last and
    // first points lies on that side, and the way out to the middle of the wall is along +X.
    const glm::vec2 seam = (loop.back() + loop.front()) * 0.5f + lipOffset;
    rimPoints.push_back({seam.x, depth, seam.y});
    for (std::size_t i = 0; i < n; ++i) {
        const glm::vec2 p = loop[i] + loopNormals[i] * (wallThickness * 0.5f);
        rimPoints.push_back({p.x, depth, p.y});
    }
    rimPoints.push_back(rimPoints.front());
    // The lip's radius is more than half the wall, so it hangs over on both sides: a wall of 0.5
    // has a lip of radius 0.31 and shows 0.06 of it on either side. It needs no caps because the
    // path returns to its start.
    const Mesh rim = Tube(rimPoints, wallThickness * 0.62f, 10, false);
    Mesh floor;
    AddVertex(floor, {0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f});
    for (std::size_t i = 0; i <= n; ++i) {
        AddVertex(floor, {loop[i % n].x, 0.0f, loop[i % n].y}, {0.0f, 1.0f, 0.0f});
    }
    // A fan from the middle covers the floor because the rounded outline is convex; the bottom
    // below is made the same way.
    for (std::size_t i = 0; i < n; ++i) {
        AddTriangle(floor, 0, static_cast<std::uint32_t>(i + 1), static_cast<std::uint32_t>(i + 2));
    }
    floor.FixWinding();
    // Underneath, out of sight in the ground, a bottom from the outer wall's foot closes the
    // basin: watertight, its back faces need not be drawn.
    const std::uint32_t bottom = Index(walls);
    AddVertex(walls, {0.0f, -0.05f, 0.0f}, {0.0f, -1.0f, 0.0f});
    for (std::size_t i = 0; i <= n; ++i) {
        const glm::vec2 outer = loop[i % n] + loopNormals[i % n] * wallThickness;
        AddVertex(walls, {outer.x, -0.05f, outer.y}, {0.0f, -1.0f, 0.0f});
    }
    for (std::size_t i = 0; i < n; ++i) {
        AddTriangle(walls, bottom, bottom + static_cast<std::uint32_t>(i + 1),
                    bottom + static_cast<std::uint32_t>(i + 2));
    }
    walls.FixWinding();
    Mesh mesh = walls;
    // The order settles which material paints what: 0 the walls with their top and bottom, 1 the
    // lip, 2 the floor.
    mesh.subMeshes.push_back({0, static_cast<std::uint32_t>(mesh.indices.size())});
    mesh.Append(rim, glm::mat4(1.0f), true);
    mesh.Append(floor, glm::mat4(1.0f), true);
    // The walls with their top and bottom, the rim's loop and the floor meet the walls' inner
    // foot: closed, though built in parts.
    mesh.isClosed = true;
    return mesh;
}

Mesh MeshFactory::Rock(float radius, std::uint32_t seed, int segments, int rings) {
    Mesh mesh = Sphere(1.0f, segments, rings);
    // The top four bits of the product give 0 to 15, so the squash runs from 0.55 to 0.8. Seed 1
    // gives 9, hence 0.55 + 0.25 * 9 / 15 = 0.7.
    const float squash = 0.55f + 0.25f * static_cast<float>((seed * 2654435761u) >> 28) / 15.0f;
    for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
        const glm::vec3 d = mesh.normals[i];
        const float r = radius * (1.0f + 0.28f * Lumps(d, seed));
        glm::vec3 p = d * r;
        // Everything below a twentieth of the radius under the centre is flattened to that height,
        // and the next line lifts the rock by the same amount, so its flat underside rests on y =
        // 0.
        p.y = std::max(p.y * squash, -radius * 0.05f);
        mesh.positions[i] = p + glm::vec3(0.0f, radius * 0.05f, 0.0f);
    }
    // The normals are still the ball's and no longer fit the moved surface; this replaces them
    // with face normals and updates the bounds.
    mesh.MakeFlatShaded();
    return mesh;
}

Mesh MeshFactory::GrassTuft(float radius, float height, int blades, std::uint32_t seed) {
    Mesh mesh;
    // The + 1 makes seed 0 start from 1: a state of zero would stay zero through the shifts and
    // give every blade the same numbers.
    std::uint32_t s = seed * 2654435761u + 1u;
    auto next = [&s]() {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        // The upper 24 bits divided by 2 to the 24th, so the result is at least 0 and always below
        // 1. Each call moves the state on, so reordering the calls below changes the tuft that a
        // seed gives.
        return static_cast<float>(s >> 8) / 16777216.0f;
    };
    // Capped, though the bases stand in the ground: the tuft is closed and its back faces skipped.
    const Mesh blade = Cone(1.0f, 1.0f, 4);
    for (int i = 0; i < blades; ++i) {
        // Each blade has its own share of the circle and strays over at most 0.6 of it. With 5
        // blades a share is 72 degrees and the shift stays under 43, so two blades never take the
        // same direction.
        const float turn =
            TwoPi * (static_cast<float>(i) + next() * 0.6f) / static_cast<float>(blades);
        const float dist = radius * (0.2f + 0.8f * next());
        const float h = height * (0.6f + 0.4f * next());
        glm::mat4 m =
            glm::translate(glm::mat4(1.0f), {std::cos(turn) * dist, 0.0f, std::sin(turn) * dist});
        // Lean outward a little, like a real tuft.
        m = glm::rotate(m, 0.25f + 0.3f * next(),
                        glm::normalize(glm::vec3(std::sin(turn), 0.0f, -std::cos(turn))));
        // Applied to the blade first, before the lean and the move: the unit cone gets its height
        // and a flattened base while it still stands upright at the origin.
        m = glm::scale(m, {height * 0.09f, h, height * 0.05f});
        mesh.Append(blade, m);
    }
    // Painted after the last blade, because the gradient spans the bounds of the whole tuft;
    // painted one by one, short blades would be as bright at the tip as tall ones.
    mesh.PaintVerticalGradient({0.75f, 0.75f, 0.75f, 1.0f}, {1.15f, 1.15f, 1.05f, 1.0f});
    return mesh;
}
