#include "platform/render/Renderer.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <map>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "platform/engine/Camera.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Screen.h"
#include "platform/grass/GrassBend.h"
#include "platform/grass/GrassPhysics.h"
#include "platform/render/FontAtlas.h"
#include "platform/render/GlFunctions.h"
#include "platform/render/HeldLayer.h"
#include "platform/render/InstanceBatches.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/ProgramCache.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/ScenePicture.h"
#include "platform/render/ShaderDialect.h"
#include "platform/render/ShaderSources.h"
#include "platform/render/SoftCover.h"
#include "platform/render/SoftPile.h"
#include "platform/render/UiPainter.h"
#include "platform/render/UncoveredArea.h"
#include "platform/render/WaterSurface.h"
#include "platform/video/VideoClipLibrary.h"
#include "platform/video/VideoPlayer.h"

namespace {

struct Program {
    GLuint id = 0;
    std::unordered_map<std::string, GLint> uniforms;
};

struct GpuMesh {
    std::weak_ptr<const Mesh> source;
    GLuint vao = 0, vbo = 0, ibo = 0;
    long lastUsedFrame = 0;
};

// One grass field's blades on the GPU, one instance each.
struct GpuGrass {
    std::weak_ptr<const std::vector<GrassPhysics::Blade>> source;
    GLuint vao = 0, vbo = 0;
    GLsizei count = 0;
    long lastUsedFrame = 0;
    glm::vec3 boundsMin{0.0f}, boundsMax{0.0f};  // the blades', bent any way, in the field's space
};

// The blade every grass instance draws: two columns of points up to a single tip, as (across,
// along) pairs, and its five triangles.
constexpr float BladeStrip[] = {-1.0f, 0.0f,  1.0f, 0.0f, -1.0f, 0.35f, 1.0f,
                                0.35f, -1.0f, 0.7f, 1.0f, 0.7f,  0.0f,  1.0f};
constexpr std::uint16_t BladeTriangles[] = {0, 1, 2, 1, 3, 2, 2, 3, 4, 3, 5, 4, 4, 5, 6};

struct Target {
    GLuint fbo = 0, texture = 0;
    GLuint depth = 0;  // made for scene pictures only
    int width = 0, height = 0;
    bool hasStill = false;
};

// Opaque interface panels narrower than this, in pixels, are not worth splitting passes around.
constexpr float MinHoleSide = 24.0f;
// A pool's water is drawn in cells about this many pixels across on screen (its `subdivisions`
// the most), in steps of 8 so that a water level's rise does not build a grid every frame.
constexpr float WaterCellPixels = 12.0f;
// Shadows whose centres and sizes differ by at most this share of their size are drawn as one
// pile (SoftPile): at 0.2 the busiest frames' queues of droplets cost half, and the ground looks
// the same.
constexpr float ShadowPileTolerance = 0.2f;
// Where a particle's disc and a shadow start to fade, as a share of their radius.
constexpr float ParticleInner = 0.45f;
constexpr float ShadowInner = 0.15f;

// Scene pictures drawn per frame at most: each builds a stage, so they are spread over frames.
constexpr int ScenePicturesPerFrame = 1;
constexpr long FramesBeforeScenePictures = 1;

// One vertex of a 2D shape quad.
struct ShapeVertex {
    float position[2];
    float local[2];
    float color[4];
    float color2[4];
    float params0[4];
    float params1[4];
    float extra0[4];
    float extra1[4];
};

struct SoftVertex {
    float position[3];
    float local[3];  // the blob's own units, and the layers it stands for (SoftPile)
    float color[4];
};

struct DrawCall {
    const MeshRenderer* renderer;
    const Mesh* mesh;
    GpuMesh* gpu;
    glm::mat4 model;
    float viewDepth;
    // Where it may draw on screen (x0, y0, x1, y1 in the scene's pixels); empty (x0 > x1) when
    // not known.
    glm::vec4 screen{1.0f, 1.0f, 0.0f, 0.0f};
    bool isMirrored = false;
    std::uint32_t kind = 0;  // equal for draws that can share one instanced draw call
};

// What the mesh shader reads of the camera, the lights and the scene's look for lit and unlit
// surfaces (all but the time, which only water shading reads). Floats only: it is compared as
// bytes, for the held layer.
struct Lighting {
    glm::vec3 eye{0.0f};
    glm::vec3 toSun{0.0f};
    glm::vec3 sunColor{0.0f};
    glm::vec3 pointPosition{0.0f};
    glm::vec3 pointColor{0.0f};
    float pointRange = 0.0f;  // 0: no point light
    glm::vec3 ambientSky{0.0f};
    glm::vec3 ambientGround{0.0f};
    glm::vec3 fogColor{0.0f};
    glm::vec2 fogRange{0.0f};
};

// One instance of a mesh: its model matrix and its normals' matrix, as the vertex shader reads
// them.
struct InstanceData {
    float model[16];
    float normal[9];
};
constexpr GLuint FirstInstanceAttribute = 4;

glm::vec4 Premix(const glm::vec4& c) {
    return c;
}

// Drivers that draw on the CPU, by the names they give.
bool IsSoftwareRenderer(std::string name) {
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const char* word : {"llvmpipe", "softpipe", "swiftshader", "software"}) {
        if (name.find(word) != std::string::npos) {
            return true;
        }
    }
    return false;
}

}  // namespace

struct Renderer::Impl {
    GlFunctions gl;
    bool isReady = false;
    ShaderDialect dialect;  // read from the context at Initialize
    Program meshProgram, waterProgram, softProgram, softPointProgram, skyProgram;
    // The interface's shapes, one program for each class of ShaderSources::ShapeFragment (in
    // its SHAPE_CLASS order).
    enum ShapeClass { GeometryShapes, TextShapes, ImageShapes, FigureShapes, ShapeClassCount };
    Program shapePrograms[ShapeClassCount];
    // The post pass: with blur, sharp, with its edges smoothed.
    Program blurProgram, finishProgram, smoothProgram;
    std::string finishLibrary, smoothLibrary;        // the post library after each one's choice
    AntiAliasing antiAliasing = AntiAliasing::Auto;  // as asked
    bool isSoftware = false;                         // the driver draws on the CPU
    Program grassProgram;
    std::string grassVertexSource;      // the bending functions, then the blade shader
    std::string programCacheDirectory;  // empty: programs are compiled at every start
    GLuint bladeVbo = 0, bladeIbo = 0;
    std::unordered_map<const void*, GpuGrass> grassFields;
    GLuint emptyVao = 0;
    GLuint shapeVao = 0, shapeVbo = 0;
    GLuint softVao = 0, softVbo = 0;
    GLuint whiteTexture = 0;
    // The scene image, read by the post pass: drawn straight into the texture, or multisampled
    // and resolved into it.
    GLuint sceneFbo = 0, sceneColor = 0, sceneDepth = 0;
    GLuint resolveFbo = 0, resolveTexture = 0;
    int sceneWidth = 0, sceneHeight = 0, samples = 0;
    int maxSamples = 0;  // what the driver offers, 0 once it has refused
    // The held layer: the still opaque meshes drawn once, colour and depth, and copied into the
    // scene target at the start of each frame they still hold for.
    HeldLayer heldLayer;
    GLuint heldFbo = 0, heldColor = 0, heldDepth = 0;
    int heldWidth = 0, heldHeight = 0;
    bool isHeldLayerEnabled = true;
    bool isHeldLayerRefused = false;  // the driver would not make its target
    // While the game's scene is drawn into the single-sampled scene target: the held layer may
    // be used.
    bool isHoldable = false;
    std::unordered_map<const Mesh*, GpuMesh> meshes;
    std::map<std::pair<int, int>, GpuMesh> waterGrids;  // by (size key, subdivisions)
    std::unordered_map<int, Target> targets;
    std::unordered_map<int, GLuint> fontTextures;
    FontAtlas font;
    std::vector<ShapeVertex> shapeVertices;
    std::vector<glm::vec2> shapeCover;  // the local corners of the shape being pushed
    GLuint shapeTexture = 0;
    ShapeClass shapeClass = GeometryShapes;  // of the shapes waiting in shapeVertices
    glm::vec2 shapeTargetSize{1.0f};
    std::vector<SoftVertex> softVertices;
    std::vector<SoftVertex> softPoints;              // one a disc: its size in pixels in local[0]
    float widestPoint = 1.0f;                        // the widest point the driver draws, in pixels
    std::vector<glm::vec2> squareCover, smallCover;  // SoftCover's corners for blobs
    std::vector<SoftPile::Blob> blobs;               // this frame's shadows, before SoftPile
    std::vector<SoftPile::Pile> piles;
    std::vector<FontAtlas::GlyphQuad> glyphs;
    std::vector<DrawCall> opaque, transparent, raised, held;
    // The held meshes that cast a shadow, by address: their shadows are drawn into the held
    // layer with them.
    std::vector<const MeshRenderer*> heldCasters;
    // Per frame: where the interface's opaque panels hide the picture (viewport pixels), and the
    // rest of the viewport, which the post pass draws.
    std::vector<glm::vec4> holes, uncovered;
    // While the game's scene is drawn: the holes less what the post pass reads around each
    // pixel, for meshes wholly inside one to be left out; empty otherwise.
    std::vector<glm::vec4> sceneHoles;
    // The rest of the scene's view, in rectangles: a mesh reaching into a hole is drawn in
    // those it meets, each cut to its rectangle, so that what the panel hides costs no shading.
    std::vector<glm::vec4> sceneParts;
    std::vector<glm::ivec4> scissors;  // a draw's boxes in them
    glm::vec2 sceneSize{1.0f};
    glm::ivec2 sceneOrigin{0};  // the scene's corner in the framebuffer

    // Sets the scene's holes from this frame's: each less `reach` pixels all round.
    void SetSceneHoles(float reach, glm::vec2 size, glm::ivec2 origin);
    void ClearSceneHoles();
    // The full-screen triangle, only where the interface's opaque panels leave the view open
    // (`origin`: the view's corner in the framebuffer).
    void DrawOpenView(glm::ivec2 origin);
    // The sky's gradient in `program` (in use): from the camera's horizon to the sky's top colour.
    void SetSkyColours(Program& program, const Camera& camera);
    // The sky's gradient over the whole view, for a frame drawn without a post pass.
    void DrawSky(const Camera& camera, glm::ivec2 origin);
    // Whether the mesh, drawn with this matrix, lies wholly out of view or wholly inside one of
    // the scene's holes.
    // With `screen`, also tells where on screen it may draw (empty where it is not known).
    bool IsHidden(const glm::mat4& modelViewProjection, const glm::vec3& boundsMin,
                  const glm::vec3& boundsMax, glm::vec4* screen = nullptr) const;
    // Per frame: one draw of each kind seen, and the batches' scratch.
    std::vector<const DrawCall*> kinds;
    std::vector<std::uint32_t> keys;
    std::vector<std::size_t> batchOrder;
    std::vector<InstanceBatches::Batch> batches;
    std::vector<InstanceData> instances;
    GLuint instanceVbo = 0;
    long frameCount = 0;
    // While a scene picture is drawn, only that scene's objects are drawn.
    const Scene* onlyScene = nullptr;
    float viewPixelsHigh = 960.0f;  // the height of the picture being drawn

    Renderer::DrawWatcher watcher;
    const char* meshPass = "meshes";  // what the watcher hears mesh draws as
    bool isWatchHeld = false;         // while drawing into textures: all told as "targets"

    void Watch(const char* pass, const MeshRenderer* first = nullptr) const {
        if (watcher && !isWatchHeld) {
            watcher(pass, first);
        }
    }

    bool IsDrawn(const Component& component) const {
        return onlyScene == nullptr || &component.GetScene() == onlyScene;
    }

    // One program to build. `library` (or nullptr) goes before the fragment shader's own source.
    struct ProgramSource {
        Program* program;
        const char* vertex;
        const char* fragment;
        std::vector<const char*> attributes;
        const char* library;
    };
    // Builds every program: from the driver's kept binary where the cache has one it takes, else
    // from source, every compile and link issued before any is checked, so a driver that
    // compiles in the background works on all of them at once. False with the first failure.
    bool BuildPrograms(const std::vector<ProgramSource>& sources, std::string& error);
    AntiAliasing Effective() const;
    GLint Uniform(Program& program, const char* name);
    GpuMesh* GetMesh(const std::shared_ptr<const Mesh>& mesh);
    void Upload(GpuMesh& gpu, const Mesh& mesh);
    // The water's grid of `subdivisions` cells along its longer side, and its index count.
    GpuMesh& GetWaterGrid(const WaterSurface& water, int subdivisions, GLsizei& count);
    GpuGrass* GetGrass(const GrassPhysics& field);
    bool EnsureSceneTargets(int width, int height);
    // The held layer's target, of the scene target's size and formats; false if the driver
    // refuses it.
    bool EnsureHeldTarget(int width, int height);
    // Colour and depth from one framebuffer to the other, both of the scene's size.
    void CopyScene(GLuint from, GLuint to);
    Target& GetTarget(const RenderTexture::Info& info);
    GLuint GetFontTexture(int key);

    void RenderTargets();
    // Without the sky, the scene image stays clear where nothing is drawn, for the post pass.
    void RenderScene(const Scene& scene, const Camera& camera, float time, float aspect = 0.0f,
                     bool drawsSky = true);
    void RenderScenePicture(const RenderTexture::Info& info, Target& target);
    // A video player's live set through its camera, into the player's texture.
    void RenderLiveSet(const RenderTexture::Info& info, const Scene& set, const Camera& camera,
                       float time);
    void AttachDepth(Target& target);
    Lighting GatherLighting(const Camera& camera) const;
    void SetLighting(Program& program, const Camera& camera, float time);
    void SetLighting(Program& program, const Lighting& l, float time);
    // Gives each draw its kind: draws of one mesh, facing and look share one.
    void AssignKinds(std::vector<DrawCall>& calls);
    // One instanced draw call per batch of a kind. With `isCulled`, closed meshes skip their back
    // faces and batches may be drawn out of order (opaque draws); otherwise only neighbours of a
    // kind are drawn together.
    void DrawMeshes(std::vector<DrawCall>& calls, Program& program, bool isCulled);
    // The blob shadows of the held casters (heldCasters), or of all the others.
    void DrawShadows(const glm::mat4& viewProjection, const Camera& camera, bool ofHeld);
    void DrawWater(const glm::mat4& viewProjection, const Camera& camera, float time);
    void DrawGrass(const glm::mat4& viewProjection, const Camera& camera, float time);
    void DrawParticles(const glm::mat4& viewProjection, const Camera& camera);
    void DrawSoft(const glm::mat4& viewProjection, float inner, bool isAdditive);
    // The camera-facing discs gathered in softPoints, one point each.
    void DrawSoftPoints(const glm::mat4& viewProjection, float inner);

    // Shapes [begin, end) of the list.
    void DrawShapes(const VectorDrawList& list, glm::vec2 targetSize, glm::vec2 scale,
                    std::size_t begin = 0, std::size_t end = SIZE_MAX);
    // The meshes that stay over the interface, drawn again inside `window` (viewport pixels).
    void DrawRaisedMeshes(const Camera& camera, const glm::vec4& window, float time);
    void PushShape(const VectorShape& shape, glm::vec2 scale);
    void PushText(const VectorShape& shape, glm::vec2 scale);
    void PushQuad(const VectorShape& shape, glm::vec2 center, glm::vec2 halfSize, float rotation,
                  const glm::vec2& localA, const glm::vec2& localB, const glm::vec2& localC,
                  glm::vec2 uv0, glm::vec2 uv1, int kind, float margin);
    void FlushShapes();
    void SetShapeTexture(GLuint texture);
    void SetShapeClass(ShapeClass shapes);
};

bool Renderer::Impl::BuildPrograms(const std::vector<ProgramSource>& sources, std::string& error) {
    std::optional<ProgramCache> cache;
    GLint binaryFormats = 0;
    if (!programCacheDirectory.empty() && gl.GetProgramBinary != nullptr &&
        gl.ProgramBinary != nullptr) {
        gl.GetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &binaryFormats);
    }
    if (binaryFormats > 0) {
        std::string driver;
        for (GLenum name : {GL_VENDOR, GL_RENDERER, GL_VERSION}) {
            const auto* text = reinterpret_cast<const char*>(gl.GetString(name));
            driver += std::string(text != nullptr ? text : "?") + "\n";
        }
        cache.emplace(programCacheDirectory, driver);
    }
    const char* versionLine = dialect.VersionLine();
    struct Build {
        const ProgramSource* source;
        std::vector<const char*> vertexParts, fragmentParts;
        std::vector<std::string_view> key;  // everything the program is built from
        GLuint vs = 0, fs = 0;
    };
    std::vector<Build> builds;
    for (const ProgramSource& source : sources) {
        Build build{
            &source, {versionLine, source.vertex}, {versionLine, "precision highp float;\n"}, {}};
        if (source.library != nullptr) {
            build.fragmentParts.push_back(source.library);
        }
        build.fragmentParts.push_back(source.fragment);
        build.key.push_back("vertex");
        build.key.insert(build.key.end(), build.vertexParts.begin(), build.vertexParts.end());
        build.key.push_back("fragment");
        build.key.insert(build.key.end(), build.fragmentParts.begin(), build.fragmentParts.end());
        build.key.push_back("attributes");
        build.key.insert(build.key.end(), source.attributes.begin(), source.attributes.end());
        Program& program = *source.program;
        program.id = gl.CreateProgram();
        if (cache) {
            if (const std::optional<ProgramCache::Binary> kept = cache->Find(build.key)) {
                gl.ProgramBinary(program.id, static_cast<GLenum>(kept->format), kept->bytes.data(),
                                 static_cast<GLsizei>(kept->bytes.size()));
                GLint ok = 0;
                gl.GetProgramiv(program.id, GL_LINK_STATUS, &ok);
                if (ok != 0) {
                    continue;
                }
                // Refused (the driver changed under the same name, say): built from source and
                // kept anew below. A refusal may leave an error behind; it is no error of ours.
                for (int i = 0; i < 8 && gl.GetError() != GL_NO_ERROR; ++i) {
                }
                gl.DeleteProgram(program.id);
                program.id = gl.CreateProgram();
            }
        }
        auto issue = [&](GLenum type, const std::vector<const char*>& parts) {
            const GLuint shader = gl.CreateShader(type);
            gl.ShaderSource(shader, static_cast<GLsizei>(parts.size()), parts.data(), nullptr);
            gl.CompileShader(shader);
            gl.AttachShader(program.id, shader);
            return shader;
        };
        build.vs = issue(GL_VERTEX_SHADER, build.vertexParts);
        build.fs = issue(GL_FRAGMENT_SHADER, build.fragmentParts);
        for (std::size_t i = 0; i < source.attributes.size(); ++i) {
            gl.BindAttribLocation(program.id, static_cast<GLuint>(i), source.attributes[i]);
        }
        if (cache && gl.ProgramParameteri != nullptr) {
            gl.ProgramParameteri(program.id, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
        }
        gl.LinkProgram(program.id);
        builds.push_back(std::move(build));
    }
    // Now the results, in order: the first failure is the one told.
    bool isOk = true;
    for (Build& build : builds) {
        const GLuint id = build.source->program->id;
        for (GLuint shader : {build.vs, build.fs}) {
            GLint ok = 0;
            gl.GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
            if (ok == 0 && isOk) {
                char log[2048] = {};
                gl.GetShaderInfoLog(shader, sizeof(log), nullptr, log);
                error = std::string("shader did not compile: ") + log;
                isOk = false;
            }
            gl.DeleteShader(shader);
        }
        if (!isOk) {
            continue;
        }
        GLint ok = 0;
        gl.GetProgramiv(id, GL_LINK_STATUS, &ok);
        if (ok == 0) {
            char log[2048] = {};
            gl.GetProgramInfoLog(id, sizeof(log), nullptr, log);
            error = std::string("shader program did not link: ") + log;
            isOk = false;
            continue;
        }
        GLint length = 0;
        if (cache) {
            gl.GetProgramiv(id, GL_PROGRAM_BINARY_LENGTH, &length);
        }
        if (length > 0) {
            ProgramCache::Binary binary;
            binary.bytes.resize(static_cast<std::size_t>(length));
            GLsizei written = 0;
            GLenum format = 0;
            gl.GetProgramBinary(id, length, &written, &format, binary.bytes.data());
            binary.bytes.resize(static_cast<std::size_t>(std::max<GLsizei>(written, 0)));
            binary.format = format;
            // A cache that cannot be written costs the next start its compiles, nothing more.
            cache->Store(build.key, binary);
        }
    }
    return isOk;
}

GLint Renderer::Impl::Uniform(Program& program, const char* name) {
    auto it = program.uniforms.find(name);
    if (it != program.uniforms.end()) {
        return it->second;
    }
    const GLint location = gl.GetUniformLocation(program.id, name);
    program.uniforms.emplace(name, location);
    return location;
}

void Renderer::Impl::Upload(GpuMesh& gpu, const Mesh& mesh) {
    if (gpu.vao == 0) {
        gl.GenVertexArrays(1, &gpu.vao);
        gl.GenBuffers(1, &gpu.vbo);
        gl.GenBuffers(1, &gpu.ibo);
    }
    std::vector<float> data;
    data.reserve(mesh.positions.size() * 12);
    const bool hasColors = mesh.colors.size() == mesh.positions.size();
    const bool hasUvs = mesh.uvs.size() == mesh.positions.size();
    for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
        const glm::vec3 n = i < mesh.normals.size() ? mesh.normals[i] : glm::vec3(0, 1, 0);
        const glm::vec4 c = hasColors ? mesh.colors[i] : glm::vec4(1.0f);
        const glm::vec2 uv = hasUvs ? mesh.uvs[i] : glm::vec2(0.0f);
        const float v[12] = {mesh.positions[i].x,
                             mesh.positions[i].y,
                             mesh.positions[i].z,
                             n.x,
                             n.y,
                             n.z,
                             c.r,
                             c.g,
                             c.b,
                             c.a,
                             uv.x,
                             uv.y};
        data.insert(data.end(), v, v + 12);
    }
    gl.BindVertexArray(gpu.vao);
    gl.BindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)),
                  data.data(), GL_STATIC_DRAW);
    gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
    gl.BufferData(GL_ELEMENT_ARRAY_BUFFER,
                  static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)),
                  mesh.indices.data(), GL_STATIC_DRAW);
    const GLsizei stride = 12 * sizeof(float);
    const int sizes[4] = {3, 3, 4, 2};
    std::size_t offset = 0;
    for (GLuint a = 0; a < 4; ++a) {
        gl.EnableVertexAttribArray(a);
        gl.VertexAttribPointer(a, sizes[a], GL_FLOAT, GL_FALSE, stride,
                               reinterpret_cast<const void*>(offset * sizeof(float)));
        offset += static_cast<std::size_t>(sizes[a]);
    }
    gl.BindVertexArray(0);
}

GpuMesh* Renderer::Impl::GetMesh(const std::shared_ptr<const Mesh>& mesh) {
    if (!mesh || mesh->indices.empty() || !mesh->IsValid()) {
        return nullptr;
    }
    GpuMesh& gpu = meshes[mesh.get()];
    // A freed mesh's address can come back for a new one: the weak pointer tells them apart.
    if (gpu.vao == 0 || gpu.source.lock() != mesh) {
        gpu.source = mesh;
        Upload(gpu, *mesh);
    }
    gpu.lastUsedFrame = frameCount;
    return &gpu;
}

GpuMesh& Renderer::Impl::GetWaterGrid(const WaterSurface& water, int subdivisions, GLsizei& count) {
    const int n = std::clamp(subdivisions, 2, 256);
    const int aspectKey = static_cast<int>(std::lround(water.size.x * 100.0f)) * 100000 +
                          static_cast<int>(std::lround(water.size.y * 100.0f));
    const float longer = std::max(water.size.x, water.size.y);
    const int columns = std::max(2, static_cast<int>(n * water.size.x / std::max(longer, 1e-3f)));
    const int rows = std::max(2, static_cast<int>(n * water.size.y / std::max(longer, 1e-3f)));
    count = static_cast<GLsizei>(rows * columns * 6);
    GpuMesh& gpu = waterGrids[{aspectKey, n}];
    if (gpu.vao == 0) {
        Mesh grid;
        for (int r = 0; r <= rows; ++r) {
            for (int c = 0; c <= columns; ++c) {
                grid.positions.push_back({(static_cast<float>(c) / columns - 0.5f) * water.size.x,
                                          0.0f,
                                          (static_cast<float>(r) / rows - 0.5f) * water.size.y});
                grid.normals.push_back({0.0f, 1.0f, 0.0f});
            }
        }
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < columns; ++c) {
                const auto a = static_cast<std::uint32_t>(r * (columns + 1) + c);
                const auto b = a + static_cast<std::uint32_t>(columns + 1);
                grid.indices.insert(grid.indices.end(), {a, b, a + 1, a + 1, b, b + 1});
            }
        }
        Upload(gpu, grid);
    }
    return gpu;
}

GpuGrass* Renderer::Impl::GetGrass(const GrassPhysics& field) {
    if (!field.blades || field.blades->empty()) {
        return nullptr;
    }
    GpuGrass& gpu = grassFields[field.blades.get()];
    if (gpu.vao == 0 || gpu.source.lock() != field.blades) {
        if (gpu.vao == 0) {
            gl.GenVertexArrays(1, &gpu.vao);
            gl.GenBuffers(1, &gpu.vbo);
        }
        gpu.source = field.blades;
        std::vector<float> data;
        data.reserve(field.blades->size() * 8);
        for (const GrassPhysics::Blade& b : *field.blades) {
            const float v[8] = {b.root.x, b.root.y, b.root.z, b.height,
                                b.facing, b.shade,  b.phase,  b.width};
            data.insert(data.end(), v, v + 8);
        }
        gpu.count = static_cast<GLsizei>(field.blades->size());
        gpu.boundsMin = glm::vec3(1e30f);
        gpu.boundsMax = glm::vec3(-1e30f);
        for (const GrassPhysics::Blade& b : *field.blades) {
            // A blade bends at most its own height away from its root.
            gpu.boundsMin = glm::min(gpu.boundsMin, b.root - glm::vec3(b.height, 0.0f, b.height));
            gpu.boundsMax = glm::max(gpu.boundsMax, b.root + glm::vec3(b.height));
        }
        gl.BindVertexArray(gpu.vao);
        gl.BindBuffer(GL_ARRAY_BUFFER, bladeVbo);
        gl.EnableVertexAttribArray(0);
        gl.VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
        gl.VertexAttribDivisor(0, 0);
        gl.BindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
        gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)),
                      data.data(), GL_STATIC_DRAW);
        for (GLuint a = 1; a <= 2; ++a) {
            gl.EnableVertexAttribArray(a);
            gl.VertexAttribPointer(a, 4, GL_FLOAT, GL_FALSE, 8 * sizeof(float),
                                   reinterpret_cast<const void*>((a - 1) * 4 * sizeof(float)));
            gl.VertexAttribDivisor(a, 1);
        }
        gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, bladeIbo);
        gl.BindVertexArray(0);
    }
    gpu.lastUsedFrame = frameCount;
    return &gpu;
}

bool Renderer::Impl::EnsureSceneTargets(int width, int height) {
    const int wanted = Effective() == AntiAliasing::Multisample ? std::min(4, maxSamples) : 0;
    if (width == sceneWidth && height == sceneHeight && sceneFbo != 0 && wanted == samples) {
        return true;
    }
    if (resolveFbo != 0) {
        if (sceneFbo != resolveFbo) {
            gl.DeleteFramebuffers(1, &sceneFbo);
        }
        gl.DeleteRenderbuffers(1, &sceneColor);
        gl.DeleteRenderbuffers(1, &sceneDepth);
        gl.DeleteFramebuffers(1, &resolveFbo);
        gl.DeleteTextures(1, &resolveTexture);
        sceneFbo = sceneColor = sceneDepth = resolveFbo = resolveTexture = 0;
    }
    sceneWidth = width;
    sceneHeight = height;
    samples = wanted;
    gl.GenTextures(1, &resolveTexture);
    gl.BindTexture(GL_TEXTURE_2D, resolveTexture);
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl.GenFramebuffers(1, &resolveFbo);
    gl.BindFramebuffer(GL_FRAMEBUFFER, resolveFbo);
    gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, resolveTexture, 0);
    gl.GenRenderbuffers(1, &sceneDepth);
    gl.BindRenderbuffer(GL_RENDERBUFFER, sceneDepth);
    if (samples > 1) {
        // Drawn multisampled, then resolved into the texture.
        gl.GenFramebuffers(1, &sceneFbo);
        gl.GenRenderbuffers(1, &sceneColor);
        gl.RenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width,
                                          height);
        gl.BindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
        gl.BindRenderbuffer(GL_RENDERBUFFER, sceneColor);
        gl.RenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
        gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                   sceneColor);
    } else {
        // Drawn straight into the texture: nothing to resolve.
        gl.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
        sceneFbo = resolveFbo;
    }
    gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth);
    const bool isComplete = gl.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!isComplete && samples > 1) {
        // Fall back to edge smoothing when the driver refuses multisampling at this size.
        maxSamples = 0;
        sceneWidth = 0;
        return EnsureSceneTargets(width, height);
    }
    return isComplete;
}

bool Renderer::Impl::EnsureHeldTarget(int width, int height) {
    if (heldFbo != 0 && width == heldWidth && height == heldHeight) {
        return true;
    }
    if (heldFbo == 0) {
        gl.GenFramebuffers(1, &heldFbo);
        gl.GenRenderbuffers(1, &heldColor);
        gl.GenRenderbuffers(1, &heldDepth);
    }
    heldWidth = width;
    heldHeight = height;
    // The scene target's formats: a copy between framebuffers needs equal ones for depth (and,
    // on the web, for colour too).
    gl.BindRenderbuffer(GL_RENDERBUFFER, heldColor);
    gl.RenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    gl.BindRenderbuffer(GL_RENDERBUFFER, heldDepth);
    gl.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    gl.BindFramebuffer(GL_FRAMEBUFFER, heldFbo);
    gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, heldColor);
    gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, heldDepth);
    const bool isComplete = gl.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    gl.BindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
    if (!isComplete) {
        heldWidth = heldHeight = 0;
    }
    return isComplete;
}

void Renderer::Impl::CopyScene(GLuint from, GLuint to) {
    // A copy is cut by the scissor box; depth writes stay on, as in the opaque pass.
    gl.Disable(GL_SCISSOR_TEST);
    gl.DepthMask(GL_TRUE);
    gl.BindFramebuffer(GL_READ_FRAMEBUFFER, from);
    gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
    gl.BlitFramebuffer(0, 0, sceneWidth, sceneHeight, 0, 0, sceneWidth, sceneHeight,
                       GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT, GL_NEAREST);
    gl.BindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
}

Renderer::AntiAliasing Renderer::Impl::Effective() const {
    AntiAliasing mode = antiAliasing;
    if (mode == AntiAliasing::Auto) {
        // Multisampling multiplies a software renderer's fill; smoothing the edges is cheap.
        mode = isSoftware ? AntiAliasing::EdgeSmoothing : AntiAliasing::Multisample;
    }
    if (mode == AntiAliasing::Multisample && maxSamples < 2) {
        mode = AntiAliasing::EdgeSmoothing;
    }
    return mode;
}

Target& Renderer::Impl::GetTarget(const RenderTexture::Info& info) {
    Target& target = targets[info.id];
    if (target.fbo != 0 && target.width == info.width && target.height == info.height) {
        return target;
    }
    if (target.fbo == 0) {
        gl.GenFramebuffers(1, &target.fbo);
        gl.GenTextures(1, &target.texture);
    }
    target.width = info.width;
    target.height = info.height;
    target.hasStill = false;
    if (target.depth != 0) {
        gl.DeleteRenderbuffers(1, &target.depth);
        target.depth = 0;
    }
    gl.BindTexture(GL_TEXTURE_2D, target.texture);
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, info.width, info.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                  nullptr);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl.BindFramebuffer(GL_FRAMEBUFFER, target.fbo);
    gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target.texture, 0);
    gl.ClearColor(info.clearColor.r, info.clearColor.g, info.clearColor.b, info.clearColor.a);
    gl.Clear(GL_COLOR_BUFFER_BIT);
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    return target;
}

GLuint Renderer::Impl::GetFontTexture(int key) {
    auto it = fontTextures.find(key);
    if (it != fontTextures.end()) {
        return it->second;
    }
    const FontAtlas::Bitmap& bitmap = font.GetBitmap(key);
    GLuint texture = 0;
    gl.GenTextures(1, &texture);
    gl.BindTexture(GL_TEXTURE_2D, texture);
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_R8, std::max(bitmap.width, 1), std::max(bitmap.height, 1), 0,
                  GL_RED, GL_UNSIGNED_BYTE, bitmap.alpha.empty() ? nullptr : bitmap.alpha.data());
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 4);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    fontTextures.emplace(key, texture);
    return texture;
}

void Renderer::Impl::RenderTargets() {
    Watch("targets");
    isWatchHeld = true;
    // Every playing video player draws its clip's current picture into its target.
    VectorDrawList canvas;
    auto draw = [&](const RenderTexture::Info& info, const VideoClip& clip, float time) {
        Target& target = GetTarget(info);
        canvas.Clear();
        clip.draw(canvas, time, clip.size);
        gl.BindFramebuffer(GL_FRAMEBUFFER, target.fbo);
        gl.Viewport(0, 0, target.width, target.height);
        gl.ClearColor(info.clearColor.r, info.clearColor.g, info.clearColor.b, info.clearColor.a);
        gl.Clear(GL_COLOR_BUFFER_BIT);
        const glm::vec2 scale{static_cast<float>(target.width) / std::max(clip.size.x, 1.0f),
                              static_cast<float>(target.height) / std::max(clip.size.y, 1.0f)};
        DrawShapes(canvas, {static_cast<float>(target.width), static_cast<float>(target.height)},
                   scale);
    };
    for (const VideoPlayer* player : VideoPlayer::GetActive()) {
        if (!player->isPlaying || player->targetTextureId < 0) {
            continue;
        }
        const RenderTexture::Info* info = RenderTexture::Find(player->targetTextureId);
        const VideoClip* clip = VideoClipLibrary::Find(player->clipName);
        if (info != nullptr && player->GetLiveSet() != nullptr &&
            player->GetLiveSetCamera() != nullptr) {
            RenderLiveSet(*info, *player->GetLiveSet(), *player->GetLiveSetCamera(), player->time);
        } else if (info != nullptr && clip != nullptr && clip->draw) {
            draw(*info, *clip, player->time);
        }
    }
    for (const RenderTexture::Info& info : RenderTexture::All()) {
        if (info.stillClip.empty()) {
            continue;
        }
        Target& target = GetTarget(info);
        const VideoClip* clip = VideoClipLibrary::Find(info.stillClip);
        if (!target.hasStill && clip != nullptr && clip->draw) {
            draw(info, *clip, info.stillTime);
            target.hasStill = true;
        }
    }
    // Scene pictures wait until the game has shown its first frame: each builds a whole stage.
    int pictures = frameCount <= FramesBeforeScenePictures ? ScenePicturesPerFrame : 0;
    for (std::size_t i = 0; i < RenderTexture::All().size() && pictures < ScenePicturesPerFrame;
         ++i) {
        // Copied: building a scene may make textures of its own and move the list.
        const RenderTexture::Info info = RenderTexture::All()[i];
        if (!info.stillScene) {
            continue;
        }
        Target& target = GetTarget(info);
        if (!target.hasStill) {
            RenderScenePicture(info, target);
            target.hasStill = true;
            ++pictures;
        }
    }
    isWatchHeld = false;
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
}

void Renderer::Impl::RenderLiveSet(const RenderTexture::Info& info, const Scene& set,
                                   const Camera& camera, float time) {
    Target& target = GetTarget(info);
    AttachDepth(target);
    gl.BindFramebuffer(GL_FRAMEBUFFER, target.fbo);
    gl.Viewport(0, 0, target.width, target.height);
    gl.DepthMask(GL_TRUE);
    gl.ClearColor(info.clearColor.r, info.clearColor.g, info.clearColor.b, info.clearColor.a);
    gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    onlyScene = &set;
    viewPixelsHigh = static_cast<float>(target.height);
    RenderScene(set, camera, time,
                static_cast<float>(target.width) / static_cast<float>(target.height));
    onlyScene = nullptr;
    gl.Disable(GL_DEPTH_TEST);
    gl.Disable(GL_BLEND);
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
}

void Renderer::Impl::AttachDepth(Target& target) {
    if (target.depth == 0) {
        gl.GenRenderbuffers(1, &target.depth);
        gl.BindRenderbuffer(GL_RENDERBUFFER, target.depth);
        gl.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, target.width, target.height);
        gl.BindFramebuffer(GL_FRAMEBUFFER, target.fbo);
        gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                                   target.depth);
    }
}

void Renderer::Impl::RenderScenePicture(const RenderTexture::Info& info, Target& target) {
    if (target.depth == 0) {
        gl.GenRenderbuffers(1, &target.depth);
        gl.BindRenderbuffer(GL_RENDERBUFFER, target.depth);
        gl.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, target.width, target.height);
        gl.BindFramebuffer(GL_FRAMEBUFFER, target.fbo);
        gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                                   target.depth);
    }
    const ScenePicture picture(info.stillScene);
    const Camera* camera = picture.GetCamera();
    if (camera == nullptr) {
        return;
    }
    gl.BindFramebuffer(GL_FRAMEBUFFER, target.fbo);
    gl.Viewport(0, 0, target.width, target.height);
    gl.DepthMask(GL_TRUE);
    gl.ClearColor(info.clearColor.r, info.clearColor.g, info.clearColor.b, info.clearColor.a);
    gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    onlyScene = &picture.GetScene();
    viewPixelsHigh = static_cast<float>(target.height);
    RenderScene(picture.GetScene(), *camera, 0.0f,
                static_cast<float>(target.width) / static_cast<float>(target.height));
    onlyScene = nullptr;
    gl.Disable(GL_DEPTH_TEST);
    gl.Disable(GL_BLEND);
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
}

Lighting Renderer::Impl::GatherLighting(const Camera& camera) const {
    const Light* sun = nullptr;
    const Light* point = nullptr;
    for (const Light* light : Light::GetActive()) {
        if (!IsDrawn(*light)) {
            continue;
        }
        if (light->type == Light::Type::Directional && sun == nullptr) {
            sun = light;
        } else if (light->type == Light::Type::Point && point == nullptr) {
            point = light;
        }
    }
    Lighting out;
    out.eye = camera.GetTransform().GetPosition();
    // A scene without a sun still gets a soft light from above and behind the camera.
    glm::vec3 toSun{0.3f, 0.8f, -0.5f};
    out.sunColor = {0.95f, 0.92f, 0.85f};
    if (sun != nullptr) {
        toSun = -sun->GetTransform().Forward();
        out.sunColor = sun->color * sun->intensity;
    }
    out.toSun = glm::normalize(toSun);
    if (point != nullptr) {
        out.pointPosition = point->GetTransform().GetPosition();
        out.pointColor = point->color * point->intensity;
        out.pointRange = point->range;
    }
    out.ambientSky = RenderSettings::ambientSkyColor;
    out.ambientGround = RenderSettings::ambientGroundColor;
    out.fogColor = RenderSettings::fogColor;
    out.fogRange = {RenderSettings::fogStart, RenderSettings::fogEnd};
    return out;
}

void Renderer::Impl::SetLighting(Program& program, const Camera& camera, float time) {
    SetLighting(program, GatherLighting(camera), time);
}

void Renderer::Impl::SetLighting(Program& program, const Lighting& l, float time) {
    gl.Uniform3f(Uniform(program, "uCameraPosition"), l.eye.x, l.eye.y, l.eye.z);
    gl.Uniform3f(Uniform(program, "uSunDirection"), l.toSun.x, l.toSun.y, l.toSun.z);
    gl.Uniform3f(Uniform(program, "uSunColor"), l.sunColor.r, l.sunColor.g, l.sunColor.b);
    if (l.pointRange != 0.0f) {
        gl.Uniform3f(Uniform(program, "uPointPosition"), l.pointPosition.x, l.pointPosition.y,
                     l.pointPosition.z);
        gl.Uniform3f(Uniform(program, "uPointColor"), l.pointColor.r, l.pointColor.g,
                     l.pointColor.b);
    }
    gl.Uniform1f(Uniform(program, "uPointRange"), l.pointRange);
    gl.Uniform3f(Uniform(program, "uAmbientSky"), l.ambientSky.r, l.ambientSky.g, l.ambientSky.b);
    gl.Uniform3f(Uniform(program, "uAmbientGround"), l.ambientGround.r, l.ambientGround.g,
                 l.ambientGround.b);
    gl.Uniform3f(Uniform(program, "uFogColor"), l.fogColor.r, l.fogColor.g, l.fogColor.b);
    gl.Uniform2f(Uniform(program, "uFogRange"), l.fogRange.x, l.fogRange.y);
    gl.Uniform1f(Uniform(program, "uTime"), time);
}

void Renderer::Impl::SetSceneHoles(float reach, glm::vec2 size, glm::ivec2 origin) {
    sceneHoles.clear();
    sceneParts.clear();
    for (const glm::vec4& hole : holes) {
        if (hole.z - hole.x > 2.0f * reach && hole.w - hole.y > 2.0f * reach) {
            sceneHoles.push_back(hole + glm::vec4(reach, reach, -reach, -reach));
        }
    }
    if (!sceneHoles.empty()) {
        UncoveredArea::Find({0.0f, 0.0f, size.x, size.y}, sceneHoles, sceneParts);
    }
    sceneSize = size;
    sceneOrigin = origin;
}

void Renderer::Impl::ClearSceneHoles() {
    sceneHoles.clear();
    sceneParts.clear();
}

void Renderer::Impl::DrawOpenView(glm::ivec2 origin) {
    gl.BindVertexArray(emptyVao);
    if (holes.empty()) {
        gl.DrawArrays(GL_TRIANGLES, 0, 3);
    } else {
        gl.Enable(GL_SCISSOR_TEST);
        for (const glm::vec4& part : uncovered) {
            gl.Scissor(origin.x + static_cast<GLint>(part.x), origin.y + static_cast<GLint>(part.y),
                       static_cast<GLsizei>(part.z - part.x),
                       static_cast<GLsizei>(part.w - part.y));
            gl.DrawArrays(GL_TRIANGLES, 0, 3);
        }
        gl.Disable(GL_SCISSOR_TEST);
    }
    gl.BindVertexArray(0);
}

void Renderer::Impl::SetSkyColours(Program& program, const Camera& camera) {
    const glm::vec4 horizon = camera.backgroundColor;
    const glm::vec3& top = RenderSettings::skyTopColor;
    gl.Uniform3f(Uniform(program, "uHorizon"), horizon.r, horizon.g, horizon.b);
    gl.Uniform3f(Uniform(program, "uTop"), top.r, top.g, top.b);
}

void Renderer::Impl::DrawSky(const Camera& camera, glm::ivec2 origin) {
    gl.Disable(GL_DEPTH_TEST);
    gl.DepthMask(GL_FALSE);
    gl.Disable(GL_BLEND);
    gl.UseProgram(skyProgram.id);
    SetSkyColours(skyProgram, camera);
    Watch("post");
    DrawOpenView(origin);
}

bool Renderer::Impl::IsHidden(const glm::mat4& modelViewProjection, const glm::vec3& boundsMin,
                              const glm::vec3& boundsMax, glm::vec4* screen) const {
    // Corners beyond each side of the view (left, right, bottom, top, near, far).
    int beyond[6] = {0, 0, 0, 0, 0, 0};
    bool isBehindEye = false;
    glm::vec2 lo{1e30f}, hi{-1e30f};
    for (int corner = 0; corner < 8; ++corner) {
        const glm::vec3 p{(corner & 1) != 0 ? boundsMax.x : boundsMin.x,
                          (corner & 2) != 0 ? boundsMax.y : boundsMin.y,
                          (corner & 4) != 0 ? boundsMax.z : boundsMin.z};
        const glm::vec4 clip = modelViewProjection * glm::vec4(p, 1.0f);
        beyond[0] += clip.x < -clip.w ? 1 : 0;
        beyond[1] += clip.x > clip.w ? 1 : 0;
        beyond[2] += clip.y < -clip.w ? 1 : 0;
        beyond[3] += clip.y > clip.w ? 1 : 0;
        beyond[4] += clip.z < -clip.w ? 1 : 0;
        beyond[5] += clip.z > clip.w ? 1 : 0;
        if (clip.w <= 1e-4f) {
            isBehindEye = true;  // its picture has no bounds on screen
            continue;
        }
        const glm::vec2 pixel = (glm::vec2(clip) / clip.w * 0.5f + 0.5f) * sceneSize;
        lo = glm::min(lo, pixel);
        hi = glm::max(hi, pixel);
    }
    for (int side : beyond) {
        if (side == 8) {
            return true;
        }
    }
    if (screen != nullptr && !isBehindEye) {
        *screen = {lo, hi};
    }
    if (sceneHoles.empty() || isBehindEye) {
        return false;
    }
    for (const glm::vec4& hole : sceneHoles) {
        if (lo.x >= hole.x && lo.y >= hole.y && hi.x <= hole.z && hi.y <= hole.w) {
            return true;
        }
    }
    return false;
}

void Renderer::Impl::AssignKinds(std::vector<DrawCall>& calls) {
    for (DrawCall& call : calls) {
        call.isMirrored = glm::determinant(glm::mat3(call.model)) < 0.0f;
        std::uint32_t kind = 0;
        while (kind < kinds.size() &&
               (kinds[kind]->gpu != call.gpu || kinds[kind]->isMirrored != call.isMirrored ||
                kinds[kind]->renderer->materials != call.renderer->materials)) {
            ++kind;
        }
        if (kind == kinds.size()) {
            kinds.push_back(&call);
        }
        call.kind = kind;
    }
}

void Renderer::Impl::DrawMeshes(std::vector<DrawCall>& calls, Program& program, bool isCulled) {
    if (calls.empty()) {
        return;
    }
    kinds.clear();
    AssignKinds(calls);
    keys.clear();
    for (const DrawCall& call : calls) {
        keys.push_back(call.kind);
    }
    InstanceBatches::Build(keys, isCulled, batchOrder, batches);
    instances.resize(calls.size());
    for (std::size_t i = 0; i < batchOrder.size(); ++i) {
        const glm::mat4& model = calls[batchOrder[i]].model;
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(model)));
        std::memcpy(instances[i].model, glm::value_ptr(model), sizeof(instances[i].model));
        std::memcpy(instances[i].normal, glm::value_ptr(normalMatrix), sizeof(instances[i].normal));
    }
    gl.BindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(InstanceData)),
                  instances.data(), GL_STREAM_DRAW);
    for (const InstanceBatches::Batch& batch : batches) {
        const DrawCall& call = calls[batchOrder[batch.first]];
        Watch(meshPass, call.renderer);
        if (isCulled && call.mesh->isClosed) {
            // Meshes face out clockwise as seen through the left-handed camera; a mirroring
            // transform turns them the other way.
            gl.Enable(GL_CULL_FACE);
            gl.FrontFace(call.isMirrored ? GL_CCW : GL_CW);
        } else {
            gl.Disable(GL_CULL_FACE);
        }
        gl.BindVertexArray(call.gpu->vao);
        // The batch's instances, from where they start in the buffer.
        const std::size_t base = batch.first * sizeof(InstanceData);
        for (GLuint column = 0; column < 4; ++column) {
            const GLuint a = FirstInstanceAttribute + column;
            gl.EnableVertexAttribArray(a);
            gl.VertexAttribPointer(
                a, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                reinterpret_cast<const void*>(base + column * 4 * sizeof(float)));
            gl.VertexAttribDivisor(a, 1);
        }
        for (GLuint column = 0; column < 3; ++column) {
            const GLuint a = FirstInstanceAttribute + 4 + column;
            gl.EnableVertexAttribArray(a);
            gl.VertexAttribPointer(
                a, 3, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                reinterpret_cast<const void*>(base + offsetof(InstanceData, normal) +
                                              column * 3 * sizeof(float)));
            gl.VertexAttribDivisor(a, 1);
        }
        const auto& materials = call.renderer->materials;
        auto draw = [&] {
            for (std::size_t s = 0; s < call.mesh->SubMeshCount(); ++s) {
                const SubMesh sub = call.mesh->GetSubMesh(s);
                if (sub.indexCount == 0) {
                    continue;
                }
                const Material fallback;
                const Material& m =
                    materials.empty() ? fallback : materials[std::min(s, materials.size() - 1)];
                gl.Uniform4f(Uniform(program, "uColor"), m.color.r, m.color.g, m.color.b,
                             m.color.a);
                gl.Uniform1f(Uniform(program, "uEmission"), m.emission);
                gl.Uniform1f(Uniform(program, "uSmoothness"), m.smoothness);
                gl.Uniform1i(Uniform(program, "uShading"), m.shading == Material::Shading::Unlit ? 1
                                                           : m.shading == Material::Shading::Water
                                                               ? 2
                                                               : 0);
                GLuint texture = whiteTexture;
                if (m.textureId >= 0) {
                    auto it = targets.find(m.textureId);
                    if (it != targets.end()) {
                        texture = it->second.texture;
                    }
                }
                gl.Uniform1i(Uniform(program, "uHasTexture"), texture != whiteTexture ? 1 : 0);
                gl.ActiveTexture(GL_TEXTURE0);
                gl.BindTexture(GL_TEXTURE_2D, texture);
                gl.DrawElementsInstanced(
                    GL_TRIANGLES, static_cast<GLsizei>(sub.indexCount), GL_UNSIGNED_INT,
                    reinterpret_cast<const void*>(sub.firstIndex * sizeof(std::uint32_t)),
                    static_cast<GLsizei>(batch.count));
            }
        };
        // Reaching into a panel's hole, it is drawn in each open part it meets, cut to it.
        glm::vec4 reach = call.screen;
        bool isKnown = !sceneParts.empty();
        for (std::size_t i = batch.first; isKnown && i < batch.first + batch.count; ++i) {
            const glm::vec4& screen = calls[batchOrder[i]].screen;
            isKnown = screen.x <= screen.z;  // where it is not known it is drawn whole
            reach = {glm::min(glm::vec2(reach), glm::vec2(screen)),
                     glm::max(glm::vec2(reach.z, reach.w), glm::vec2(screen.z, screen.w))};
        }
        bool meetsHole = false;
        for (const glm::vec4& hole : sceneHoles) {
            meetsHole = meetsHole || (reach.x < hole.z && reach.z > hole.x && reach.y < hole.w &&
                                      reach.w > hole.y);
        }
        if (!isKnown || !meetsHole) {
            draw();
            continue;
        }
        UncoveredArea::CutToPixels(sceneParts, reach, scissors);
        // Only where the panels hide a quarter of it or more: each cut draws all its vertices
        // again.
        const glm::vec2 seen = glm::max(glm::min(glm::vec2(reach.z, reach.w), sceneSize) -
                                            glm::max(glm::vec2(reach), glm::vec2(0.0f)),
                                        glm::vec2(0.0f));
        float open = 0.0f;
        for (const glm::ivec4& box : scissors) {
            open += static_cast<float>(box.z) * static_cast<float>(box.w);
        }
        if (open > seen.x * seen.y * 0.75f) {
            draw();
            continue;
        }
        gl.Enable(GL_SCISSOR_TEST);
        for (const glm::ivec4& box : scissors) {
            gl.Scissor(sceneOrigin.x + box.x, sceneOrigin.y + box.y, box.z, box.w);
            draw();
        }
        gl.Disable(GL_SCISSOR_TEST);
    }
    gl.BindVertexArray(0);
    gl.Disable(GL_CULL_FACE);
    gl.FrontFace(GL_CCW);
}

void Renderer::Impl::DrawSoft(const glm::mat4& viewProjection, float inner, bool isAdditive) {
    if (softVertices.empty()) {
        return;
    }
    gl.UseProgram(softProgram.id);
    gl.UniformMatrix4fv(Uniform(softProgram, "uViewProjection"), 1, GL_FALSE,
                        glm::value_ptr(viewProjection));
    gl.Uniform1f(Uniform(softProgram, "uInner"), inner);
    if (isAdditive) {
        gl.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
    gl.BindVertexArray(softVao);
    gl.BindBuffer(GL_ARRAY_BUFFER, softVbo);
    gl.BufferData(GL_ARRAY_BUFFER,
                  static_cast<GLsizeiptr>(softVertices.size() * sizeof(SoftVertex)),
                  softVertices.data(), GL_STREAM_DRAW);
    gl.DrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(softVertices.size()));
    gl.BindVertexArray(0);
    gl.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    softVertices.clear();
}

namespace {
// A soft blob around `center`, its local units along the two axes, drawn with `cover`'s corners;
// `layers` alike blobs piled on one another when more than one, and drawn out to `shown` of its
// radius (SoftCover::ShownRadius).
void PushSoftBlob(std::vector<SoftVertex>& out, const glm::vec3& center, const glm::vec3& axisU,
                  const glm::vec3& axisV, const glm::vec4& color,
                  const std::vector<glm::vec2>& cover, float layers = 1.0f, float shown = 1.0f) {
    for (const glm::vec2& corner : cover) {
        const glm::vec2 c = corner * shown;
        const glm::vec3 p = center + axisU * c.x + axisV * c.y;
        out.push_back({{p.x, p.y, p.z}, {c.x, c.y, layers}, {color.r, color.g, color.b, color.a}});
    }
}
}  // namespace

void Renderer::Impl::DrawShadows(const glm::mat4& viewProjection, const Camera& camera,
                                 bool ofHeld) {
    const float ground = RenderSettings::shadowGroundHeight;
    const glm::vec3 eye = camera.GetTransform().GetPosition();
    const float maxDistance = RenderSettings::shadowDistance;
    // Shadows show tens of pixels across: their square costs the least.
    if (squareCover.empty()) {
        SoftCover::Append(SoftCover::TrianglePixels, squareCover);
    }
    for (const MeshRenderer* r : MeshRenderer::GetActive()) {
        if (!r->castsShadow || !r->isVisible || !r->mesh || !IsDrawn(*r)) {
            continue;
        }
        if (std::binary_search(heldCasters.begin(), heldCasters.end(), r) != ofHeld) {
            continue;
        }
        const Transform& t = r->GetTransform();
        const glm::mat4 model = t.LocalToWorld();
        const Mesh& mesh = *r->mesh;
        const glm::vec3 centre =
            glm::vec3(model * glm::vec4((mesh.boundsMin + mesh.boundsMax) * 0.5f, 1.0f));
        const glm::vec3 extent = (mesh.boundsMax - mesh.boundsMin) * 0.5f;
        const glm::vec3 scale = t.GetLossyScale();
        const float bottom = centre.y - extent.y * std::abs(scale.y);
        const float height = bottom - ground;
        if (height < -0.05f || glm::distance(eye, centre) > maxDistance) {
            continue;
        }
        const float radiusX = std::max(extent.x * std::abs(scale.x), 0.02f) * 1.1f * r->shadowScale;
        const float radiusZ = std::max(extent.z * std::abs(scale.z), 0.02f) * 1.1f * r->shadowScale;
        // Higher objects throw a fainter, wider blob.
        const float fade = std::clamp(1.0f - height / 4.0f, 0.0f, 1.0f);
        if (fade <= 0.0f) {
            continue;
        }
        const float grow = 1.0f + height * 0.15f;
        blobs.push_back({{centre.x, ground + 0.015f, centre.z},
                         {radiusX * grow, radiusZ * grow},
                         {0.08f, 0.12f, 0.2f, RenderSettings::shadowStrength * fade}});
    }
    // A queue or a column of droplets throws shadows a few centimetres apart: each pile of them
    // is drawn once, as dark as they were together.
    SoftPile::Gather(blobs, ShadowPileTolerance, piles);
    blobs.clear();
    for (const SoftPile::Pile& pile : piles) {
        // Faint in its fade, a pile of n layers covers at most n times one layer.
        const float shown =
            SoftCover::ShownRadius(ShadowInner, std::min(pile.color.a * pile.layers, 1.0f));
        if (shown > 0.0f) {
            PushSoftBlob(softVertices, pile.centre, {pile.radii.x, 0.0f, 0.0f},
                         {0.0f, 0.0f, pile.radii.y}, pile.color, squareCover, pile.layers, shown);
        }
    }
    gl.DepthMask(GL_FALSE);
    Watch("shadows");
    DrawSoft(viewProjection, ShadowInner, false);
    gl.DepthMask(GL_TRUE);
}

void Renderer::Impl::DrawWater(const glm::mat4& viewProjection, const Camera& camera, float time) {
    if (WaterSurface::GetActive().empty()) {
        return;
    }
    Watch("water");
    Program& program = waterProgram;
    gl.UseProgram(program.id);
    SetLighting(program, camera, time);
    gl.UniformMatrix4fv(Uniform(program, "uViewProjection"), 1, GL_FALSE,
                        glm::value_ptr(viewProjection));
    const Transform& eye = camera.GetTransform();
    const float pixelsPerUnitAtOne =
        viewPixelsHigh * 0.5f / std::tan(glm::radians(camera.fieldOfView) * 0.5f);
    for (const WaterSurface* water : WaterSurface::GetActive()) {
        if (!IsDrawn(*water)) {
            continue;
        }
        const glm::mat4 model = water->GetTransform().LocalToWorld();
        // No finer than its size on screen needs: a software renderer pays for each cell as if
        // it were bigger, and the waves' light comes from their slope, not from the cells.
        const float depth = glm::dot(glm::vec3(model[3]) - eye.GetPosition(), eye.Forward());
        int subdivisions = water->subdivisions;
        if (depth > 1e-3f) {
            const float longer = std::max(water->size.x * glm::length(glm::vec3(model[0])),
                                          water->size.y * glm::length(glm::vec3(model[2])));
            const float pixels = longer / depth * pixelsPerUnitAtOne;
            const int wanted = static_cast<int>(std::ceil(pixels / WaterCellPixels / 8.0f)) * 8;
            subdivisions = std::clamp(wanted, 8, std::max(water->subdivisions, 8));
        }
        GLsizei count = 0;
        GpuMesh& grid = GetWaterGrid(*water, subdivisions, count);
        gl.UniformMatrix4fv(Uniform(program, "uModel"), 1, GL_FALSE, glm::value_ptr(model));
        gl.Uniform1f(Uniform(program, "uWaveTime"), time * water->waveSpeed);
        gl.Uniform1f(Uniform(program, "uWaveHeight"), water->waveHeight);
        gl.Uniform1f(Uniform(program, "uWaveLength"), water->waveLength);
        gl.Uniform2f(Uniform(program, "uHalfSize"), water->size.x * 0.5f, water->size.y * 0.5f);
        gl.Uniform1f(Uniform(program, "uCornerRadius"), water->cornerRadius);
        const glm::vec4& s = water->shallowColor;
        const glm::vec4& d = water->deepColor;
        const glm::vec4& f = water->foamColor;
        gl.Uniform4f(Uniform(program, "uShallow"), s.r, s.g, s.b, s.a);
        gl.Uniform4f(Uniform(program, "uDeep"), d.r, d.g, d.b, d.a);
        gl.Uniform4f(Uniform(program, "uFoam"), f.r, f.g, f.b, f.a);
        gl.Uniform1f(Uniform(program, "uFoamWidth"), water->foamWidth);
        gl.BindVertexArray(grid.vao);
        gl.DrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, nullptr);
    }
    gl.BindVertexArray(0);
}

void Renderer::Impl::DrawGrass(const glm::mat4& viewProjection, const Camera& camera, float time) {
    if (GrassPhysics::GetActive().empty()) {
        return;
    }
    Watch("grass");
    Program& program = grassProgram;
    gl.UseProgram(program.id);
    SetLighting(program, camera, time);
    gl.UniformMatrix4fv(Uniform(program, "uViewProjection"), 1, GL_FALSE,
                        glm::value_ptr(viewProjection));
    std::array<glm::vec4, GrassPhysics::MaxActors> actors{};
    std::array<glm::vec4, GrassPhysics::MaxActors> trails{};
    for (const GrassPhysics* field : GrassPhysics::GetActive()) {
        if (!IsDrawn(*field)) {
            continue;
        }
        GpuGrass* gpu = GetGrass(*field);
        if (gpu == nullptr) {
            continue;
        }
        const glm::mat4 model = field->GetTransform().LocalToWorld();
        if (IsHidden(viewProjection * model, gpu->boundsMin, gpu->boundsMax)) {
            continue;
        }
        const int count = field->GetActorSpheres(actors, trails);
        const glm::vec4 wind = field->GetWind();
        gl.UniformMatrix4fv(Uniform(program, "uModel"), 1, GL_FALSE, glm::value_ptr(model));
        gl.Uniform4fv(Uniform(program, "uActors"), GrassPhysics::MaxActors,
                      glm::value_ptr(actors[0]));
        gl.Uniform4fv(Uniform(program, "uTrails"), GrassPhysics::MaxActors,
                      glm::value_ptr(trails[0]));
        gl.Uniform1i(Uniform(program, "uActorCount"), count);
        gl.Uniform4f(Uniform(program, "uWind"), wind.x, wind.y, wind.z, wind.w);
        gl.Uniform3f(Uniform(program, "uRootColor"), field->rootColor.r, field->rootColor.g,
                     field->rootColor.b);
        gl.Uniform3f(Uniform(program, "uTipColor"), field->tipColor.r, field->tipColor.g,
                     field->tipColor.b);
        gl.BindVertexArray(gpu->vao);
        gl.DrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(std::size(BladeTriangles)),
                                 GL_UNSIGNED_SHORT, nullptr, gpu->count);
    }
    gl.BindVertexArray(0);
}

void Renderer::Impl::DrawParticles(const glm::mat4& viewProjection, const Camera& camera) {
    const Transform& ct = camera.GetTransform();
    const glm::vec3 right = ct.Right();
    const glm::vec3 up = ct.Up();
    const glm::vec3 forward = ct.Forward();
    const glm::vec3 eye = ct.GetPosition();
    // Pixels that one unit one unit away covers on screen.
    const float pixelsPerUnitAtOne =
        viewPixelsHigh * 0.5f / std::tan(glm::radians(camera.fieldOfView) * 0.5f);
    if (squareCover.empty()) {
        SoftCover::Append(SoftCover::TrianglePixels, squareCover);
    }
    if (smallCover.empty()) {
        SoftCover::Append(0.0f, smallCover);
    }
    gl.DepthMask(GL_FALSE);
    Watch("particles");
    // Quads and points are drawn in turns, so that particles keep the order they are drawn in.
    const auto finishOtherKind = [&](bool isPoint) {
        if (isPoint) {
            DrawSoft(viewProjection, ParticleInner, false);
        } else {
            DrawSoftPoints(viewProjection, ParticleInner);
        }
    };
    for (const ParticleSystem* system : ParticleSystem::GetActive()) {
        if (!IsDrawn(*system)) {
            continue;
        }
        for (const ParticleSystem::Particle& p : system->GetParticles()) {
            const float size = system->SizeOf(p) * 0.5f;
            const glm::vec4 color = system->ColorOf(p);
            if (system->isStretched && glm::length(p.velocity) > 1e-3f) {
                // Along the velocity as seen on screen, a few times longer than wide.
                glm::vec3 along = p.velocity - forward * glm::dot(p.velocity, forward);
                const float len = glm::length(along);
                along = len > 1e-4f ? along / len : right;
                const glm::vec3 across = glm::normalize(glm::cross(forward, along));
                finishOtherKind(false);
                PushSoftBlob(softVertices, p.position, along * (size * 4.0f),
                             across * (size * 0.6f), color, squareCover);
                continue;
            }
            const float depth = glm::dot(p.position - eye, forward);
            const float pixels = depth > 1e-3f ? size / depth * pixelsPerUnitAtOne : 0.0f;
            // A point shows only while its centre is in view, and is at least a pixel wide and
            // at most as wide as the driver draws points: otherwise the disc is a quad.
            const glm::vec4 clip = viewProjection * glm::vec4(p.position, 1.0f);
            const bool isPoint = pixels * 2.0f >= 1.0f && pixels * 2.0f <= widestPoint &&
                                 std::abs(clip.x) < clip.w && std::abs(clip.y) < clip.w &&
                                 std::abs(clip.z) < clip.w;
            finishOtherKind(isPoint);
            if (isPoint) {
                // Only as wide as it changes a colour of 8 bits by half a step or more.
                const float shown = SoftCover::ShownRadius(ParticleInner, color.a);
                if (shown > 0.0f) {
                    softPoints.push_back({{p.position.x, p.position.y, p.position.z},
                                          {pixels * 2.0f * shown, shown, 1.0f},
                                          {color.r, color.g, color.b, color.a}});
                }
            } else {
                const bool isSmall = depth > 1e-3f && pixels < SoftCover::TrianglePixels;
                PushSoftBlob(softVertices, p.position, right * size, up * size, color,
                             isSmall ? smallCover : squareCover);
            }
        }
    }
    DrawSoft(viewProjection, ParticleInner, false);
    DrawSoftPoints(viewProjection, ParticleInner);
    gl.DepthMask(GL_TRUE);
}

void Renderer::Impl::DrawSoftPoints(const glm::mat4& viewProjection, float inner) {
    if (softPoints.empty()) {
        return;
    }
    gl.UseProgram(softPointProgram.id);
    gl.UniformMatrix4fv(Uniform(softPointProgram, "uViewProjection"), 1, GL_FALSE,
                        glm::value_ptr(viewProjection));
    gl.Uniform1f(Uniform(softPointProgram, "uInner"), inner);
    if (!dialect.IsEs()) {
        gl.Enable(GL_PROGRAM_POINT_SIZE);
    }
    gl.BindVertexArray(softVao);
    gl.BindBuffer(GL_ARRAY_BUFFER, softVbo);
    gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(softPoints.size() * sizeof(SoftVertex)),
                  softPoints.data(), GL_STREAM_DRAW);
    gl.DrawArrays(GL_POINTS, 0, static_cast<GLsizei>(softPoints.size()));
    gl.BindVertexArray(0);
    softPoints.clear();
}

void Renderer::Impl::RenderScene(const Scene& scene, const Camera& camera, float time, float aspect,
                                 bool drawsSky) {
    (void)scene;
    const glm::mat4 view = camera.GetViewMatrix();
    // A picture has the shape of its texture, not of the screen.
    const glm::mat4 projection =
        aspect > 0.0f ? camera.GetProjectionMatrix(aspect) : camera.GetProjectionMatrix();
    const glm::mat4 viewProjection = projection * view;
    // Pixels that one unit one unit away covers on screen.
    const float pixelsPerUnitAtOne =
        viewPixelsHigh * 0.5f / std::tan(glm::radians(camera.fieldOfView) * 0.5f);
    const glm::vec3 eye = camera.GetTransform().GetPosition();
    const glm::vec3 forward = camera.GetTransform().Forward();

    if (drawsSky) {
        gl.Disable(GL_DEPTH_TEST);
        gl.DepthMask(GL_FALSE);
        gl.UseProgram(skyProgram.id);
        SetSkyColours(skyProgram, camera);
        gl.BindVertexArray(emptyVao);
        gl.DrawArrays(GL_TRIANGLES, 0, 3);
    }
    gl.Enable(GL_DEPTH_TEST);
    gl.DepthMask(GL_TRUE);
    gl.DepthFunc(GL_LEQUAL);

    // Still opaque meshes come from the held layer, where it is used: drawn once and copied in.
    // They are drawn first whether the layer is kept or drawn anew, so that where a still and a
    // moving surface meet at one depth the same one shows either way.
    const Lighting lighting = GatherLighting(camera);
    const bool isHolding = isHoldable && !isHeldLayerRefused;
    if (isHolding) {
        heldLayer.BeginFrame();
        heldLayer.AddToKey(viewProjection);
        heldLayer.AddToKey(lighting);
        const int targetShape[5] = {sceneWidth, sceneHeight, samples, sceneOrigin.x, sceneOrigin.y};
        heldLayer.AddToKey(targetShape);
        heldLayer.AddToKey(static_cast<int>(Effective()));
        heldLayer.AddToKey(viewPixelsHigh);
        heldLayer.AddToKey(sceneSize);
        // The held meshes' shadows are kept with them.
        const float shadows[3] = {RenderSettings::shadowGroundHeight,
                                  RenderSettings::shadowDistance, RenderSettings::shadowStrength};
        heldLayer.AddToKey(shadows);
        // Where the interface hides the view decides what is left out or cut to scissor boxes.
        for (const std::vector<glm::vec4>* rects : {&sceneHoles, &sceneParts}) {
            heldLayer.AddToKey(rects->size());
            if (!rects->empty()) {
                heldLayer.AddToKey(rects->data(), rects->size() * sizeof(glm::vec4));
            }
        }
    }
    opaque.clear();
    transparent.clear();
    held.clear();
    heldCasters.clear();
    for (const MeshRenderer* r : MeshRenderer::GetActive()) {
        if (!r->isVisible || !IsDrawn(*r)) {
            continue;
        }
        const glm::mat4 model = r->GetTransform().LocalToWorld();
        const glm::vec3 position{model[3]};
        const float depth = glm::dot(position - eye, forward);
        if (depth < -8.0f || !r->mesh) {
            continue;
        }
        const std::shared_ptr<const Mesh>* shown = &r->mesh;
        if ((r->distantMesh || r->farMesh) && depth > 1e-3f) {
            // Its height on screen, from its bounds, its scale and the distance.
            const float tall = (r->mesh->boundsMax.y - r->mesh->boundsMin.y) *
                               glm::length(glm::vec3(model[1])) / depth * pixelsPerUnitAtOne;
            shown = &r->MeshShownAt(tall);
        }
        glm::vec4 screen{1.0f, 1.0f, 0.0f, 0.0f};
        if (IsHidden(viewProjection * model, (*shown)->boundsMin, (*shown)->boundsMax, &screen)) {
            continue;
        }
        GpuMesh* gpu = GetMesh(*shown);
        if (gpu == nullptr) {
            continue;
        }
        bool isTransparent = false;
        for (const Material& m : r->materials) {
            isTransparent =
                isTransparent || m.isTransparent || m.shading == Material::Shading::Water;
        }
        DrawCall call{r, shown->get(), gpu, model, depth, screen};
        if (isTransparent) {
            transparent.push_back(call);
        } else if (isHolding && heldLayer.Track(r, r->GetTransform().WorldVersion(), *shown,
                                                r->materials, r->isBackdrop)) {
            held.push_back(call);
            // Its shadow, if it casts one, is kept with it.
            heldLayer.AddToKey(r->castsShadow ? r->shadowScale : -1.0f);
            if (r->castsShadow) {
                heldCasters.push_back(r);
            }
        } else {
            opaque.push_back(call);
        }
    }
    const HeldLayer::Use use =
        isHolding && isHeldLayerEnabled ? heldLayer.Decide() : HeldLayer::Use::None;
    Program& program = meshProgram;
    gl.UseProgram(program.id);
    SetLighting(program, lighting, time);
    gl.UniformMatrix4fv(Uniform(program, "uViewProjection"), 1, GL_FALSE,
                        glm::value_ptr(viewProjection));
    gl.Uniform1i(Uniform(program, "uTexture"), 0);
    gl.Disable(GL_BLEND);
    // Front to back: what hides others is drawn first, so the hidden parts cost no shading.
    // Meshes at one depth (a droplet's face and body) go in a fixed order, so that the held
    // meshes' leaving the list does not change the order of the rest where they meet.
    const auto isDrawnBefore = [](const DrawCall& a, const DrawCall& b) {
        if (a.renderer->isBackdrop != b.renderer->isBackdrop) {
            return b.renderer->isBackdrop;
        }
        if (a.viewDepth != b.viewDepth) {
            return a.viewDepth < b.viewDepth;
        }
        return std::less<const MeshRenderer*>()(a.renderer, b.renderer);
    };
    std::sort(opaque.begin(), opaque.end(), isDrawnBefore);
    gl.Uniform1i(Uniform(program, "uOpaque"), 1);
    std::sort(heldCasters.begin(), heldCasters.end());
    if (use != HeldLayer::Use::Reuse && !held.empty()) {
        // Drawn into the scene, which holds nothing else yet, and kept from there; their
        // shadows too, which only the moving meshes drawn later can cover.
        std::sort(held.begin(), held.end(), isDrawnBefore);
        DrawMeshes(held, program, true);
        if (!heldCasters.empty()) {
            gl.Enable(GL_BLEND);
            gl.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE,
                                 GL_ONE_MINUS_SRC_ALPHA);
            DrawShadows(viewProjection, camera, true);
            gl.Disable(GL_BLEND);
            gl.UseProgram(program.id);
        }
    }
    if (use == HeldLayer::Use::Rebuild) {
        if (EnsureHeldTarget(sceneWidth, sceneHeight)) {
            CopyScene(sceneFbo, heldFbo);
        } else {
            isHeldLayerRefused = true;
            heldLayer.Forget();
        }
    } else if (use == HeldLayer::Use::Reuse) {
        Watch("held");
        CopyScene(heldFbo, sceneFbo);
    }
    DrawMeshes(opaque, program, true);
    // After the opaque meshes, so blades hidden behind them cost no shading.
    DrawGrass(viewProjection, camera, time);

    gl.Enable(GL_BLEND);
    gl.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    DrawShadows(viewProjection, camera, false);
    gl.DepthMask(GL_FALSE);
    DrawWater(viewProjection, camera, time);
    std::sort(transparent.begin(), transparent.end(),
              [](const DrawCall& a, const DrawCall& b) { return a.viewDepth > b.viewDepth; });
    gl.UseProgram(program.id);
    gl.Uniform1i(Uniform(program, "uOpaque"), 0);
    DrawMeshes(transparent, program, false);
    gl.DepthMask(GL_TRUE);
    DrawParticles(viewProjection, camera);
}

// ---- 2D shapes ----

void Renderer::Impl::SetShapeTexture(GLuint texture) {
    if (texture != shapeTexture) {
        FlushShapes();
        shapeTexture = texture;
    }
}

void Renderer::Impl::SetShapeClass(ShapeClass shapes) {
    if (shapes != shapeClass) {
        FlushShapes();
        shapeClass = shapes;
    }
}

void Renderer::Impl::FlushShapes() {
    if (shapeVertices.empty()) {
        return;
    }
    if (watcher) {
        bool isText = false;
        for (const auto& [key, texture] : fontTextures) {
            isText = isText || (texture == shapeTexture && shapeTexture != 0);
        }
        Watch(isText ? "text" : "shapes");
    }
    Program& shapeProgram = shapePrograms[shapeClass];
    gl.UseProgram(shapeProgram.id);
    gl.Uniform2f(Uniform(shapeProgram, "uTargetSize"), shapeTargetSize.x, shapeTargetSize.y);
    gl.Uniform1i(Uniform(shapeProgram, "uTexture"), 0);
    gl.ActiveTexture(GL_TEXTURE0);
    gl.BindTexture(GL_TEXTURE_2D, shapeTexture != 0 ? shapeTexture : whiteTexture);
    gl.BindVertexArray(shapeVao);
    gl.BindBuffer(GL_ARRAY_BUFFER, shapeVbo);
    gl.BufferData(GL_ARRAY_BUFFER,
                  static_cast<GLsizeiptr>(shapeVertices.size() * sizeof(ShapeVertex)),
                  shapeVertices.data(), GL_STREAM_DRAW);
    gl.DrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(shapeVertices.size()));
    gl.BindVertexArray(0);
    shapeVertices.clear();
}

void Renderer::Impl::PushQuad(const VectorShape& s, glm::vec2 center, glm::vec2 halfSize,
                              float rotation, const glm::vec2& localA, const glm::vec2& localB,
                              const glm::vec2& localC, glm::vec2 uv0, glm::vec2 uv1, int kind,
                              float margin) {
    SetShapeClass(kind == 7 || kind == 9 || kind == 10 ? TextShapes
                  : kind == 8                          ? ImageShapes
                  : kind >= 3                          ? FigureShapes
                                                       : GeometryShapes);
    const float cs = std::cos(rotation);
    const float sn = std::sin(rotation);
    const float fillOrigin = static_cast<float>(s.fillOrigin) + (s.isFillClockwise ? 0.0f : 4.0f);
    const float method = s.fillMethod == FillMethod::Horizontal ? 1.0f
                         : s.fillMethod == FillMethod::Vertical ? 2.0f
                         : s.fillMethod == FillMethod::Radial   ? 3.0f
                                                                : 0.0f;
    const float radiusOrThickness =
        (kind == 2 || kind == 3) ? s.thickness : (kind == 5 ? s.thickness : s.cornerRadius);
    // Rounded rectangles, ellipses, rings and images hug their shape; the rest fill their box.
    shapeCover.clear();
    if (kind == 0 || kind == 1 || kind == 2 || kind == 8) {
        UiPainter::CoverTriangles(kind == 1 || kind == 2, halfSize, s.cornerRadius, margin,
                                  rotation == 0.0f ? &center : nullptr, shapeCover);
    } else {
        glm::vec2 low = -halfSize - glm::vec2(margin);
        glm::vec2 high = halfSize + glm::vec2(margin);
        if (kind == 9 || kind == 10) {
            // A glyph's outline reaches as far as the shader looks around it: its reach (in
            // localB.x) to the sides, half of it above and one and a half below.
            const float reach = localB.x;
            low = -halfSize - glm::vec2(reach, reach * 1.5f);
            high = halfSize + glm::vec2(reach, reach * 0.5f);
        }
        for (const glm::vec2 c : {glm::vec2(0, 0), glm::vec2(1, 0), glm::vec2(1, 1),
                                  glm::vec2(0, 0), glm::vec2(1, 1), glm::vec2(0, 1)}) {
            shapeCover.push_back(low + (high - low) * c);
        }
    }
    for (const glm::vec2& local : shapeCover) {
        const glm::vec2 c{local.x < 0.0f ? -1.0f : 1.0f, local.y < 0.0f ? -1.0f : 1.0f};
        const glm::vec2 p =
            center + glm::vec2(local.x * cs - local.y * sn, local.x * sn + local.y * cs);
        const glm::vec2 uv{c.x < 0 ? uv0.x : uv1.x, c.y < 0 ? uv0.y : uv1.y};
        // Margins stretch the uv too, so the texture stays on its rectangle.
        const glm::vec2 uvScaled =
            uv0 + (uv1 - uv0) * (local / glm::max(halfSize * 2.0f, glm::vec2(1e-4f)) + 0.5f);
        const glm::vec2 tex = kind >= 7 ? uvScaled : uv;
        ShapeVertex v{};
        v.position[0] = p.x;
        v.position[1] = p.y;
        v.local[0] = local.x;
        v.local[1] = local.y;
        const glm::vec4 color = Premix(s.color);
        std::memcpy(v.color, glm::value_ptr(color), sizeof(v.color));
        std::memcpy(v.color2, glm::value_ptr(s.bottomColor), sizeof(v.color2));
        const float params0[4] = {static_cast<float>(kind), radiusOrThickness, s.softness,
                                  s.fillAmount};
        const float params1[4] = {halfSize.x, halfSize.y, method, fillOrigin};
        const float extra0[4] = {localA.x, localA.y, localB.x, localB.y};
        const float extra1[4] = {localC.x, localC.y, tex.x, tex.y};
        std::memcpy(v.params0, params0, sizeof(params0));
        std::memcpy(v.params1, params1, sizeof(params1));
        std::memcpy(v.extra0, extra0, sizeof(extra0));
        std::memcpy(v.extra1, extra1, sizeof(extra1));
        shapeVertices.push_back(v);
    }
}

namespace {
// Whether no glyph's outline, `reach` pixels around it as the shader draws it (to the sides, half
// as far above, one and a half as far below), meets another glyph.
bool OutlinesKeepApart(const std::vector<FontAtlas::GlyphQuad>& glyphs, float reach) {
    // Long texts are drawn in two passes rather than checked pair by pair.
    constexpr std::size_t MostGlyphs = 48;
    if (glyphs.size() > MostGlyphs) {
        return false;
    }
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        const glm::vec2 low = glyphs[i].min - glm::vec2(reach, reach * 1.5f);
        const glm::vec2 high = glyphs[i].max + glm::vec2(reach, reach * 0.5f);
        for (std::size_t j = 0; j < glyphs.size(); ++j) {
            if (j != i && low.x < glyphs[j].max.x && high.x > glyphs[j].min.x &&
                low.y < glyphs[j].max.y && high.y > glyphs[j].min.y) {
                return false;
            }
        }
    }
    return true;
}
}  // namespace

void Renderer::Impl::PushText(const VectorShape& s, glm::vec2 scale) {
    glyphs.clear();
    const float uniform = std::min(scale.x, scale.y);
    const float fontSize = s.fontSize * uniform;
    const int key = font.Layout(s.text, fontSize, s.isBold, s.align, s.verticalAlign,
                                s.center * scale, s.size * scale, glyphs);
    if (glyphs.empty()) {
        return;
    }
    SetShapeTexture(GetFontTexture(key));
    auto pushGlyphs = [&](glm::vec2 offset, const glm::vec4& color, float soft) {
        VectorShape glyphShape = s;
        glyphShape.color = color;
        glyphShape.bottomColor = glm::vec4(-1.0f);
        glyphShape.softness = soft;
        glyphShape.fillMethod = FillMethod::None;
        for (const FontAtlas::GlyphQuad& q : glyphs) {
            const glm::vec2 half = (q.max - q.min) * 0.5f;
            PushQuad(glyphShape, (q.min + q.max) * 0.5f + offset, half, 0.0f, {}, {}, {},
                     {q.uvMin.x, q.uvMax.y}, {q.uvMax.x, q.uvMin.y}, 7, 0.0f);
        }
    };
    if (s.outlineColor.a > 0.0f) {
        // A soft outline behind the text: each glyph seen from eight directions around it, in
        // one quad a little bigger than the glyph (the shader looks the directions up).
        const float w =
            s.thickness > 0.0f ? s.thickness * uniform : std::max(1.0f, fontSize * 0.06f);
        VectorShape outline = s;
        outline.color = s.outlineColor;
        outline.bottomColor = glm::vec4(-1.0f);
        outline.softness = 1.0f;
        outline.fillMethod = FillMethod::None;
        // Where no glyph's outline reaches another glyph, each glyph's outline and the glyph
        // over it are one quad: every pixel sees the same layers in the same order as when all
        // the outlines go first.
        const bool isMerged = OutlinesKeepApart(glyphs, w);
        if (isMerged) {
            outline.bottomColor = s.color;  // the glyph's own colour, laid over its outline
        }
        for (const FontAtlas::GlyphQuad& q : glyphs) {
            const glm::vec2 half = (q.max - q.min) * 0.5f;
            const glm::vec2 uv0{q.uvMin.x, q.uvMax.y};
            const glm::vec2 uv1{q.uvMax.x, q.uvMin.y};
            const glm::vec2 uvPerPixel = (uv1 - uv0) / glm::max(half * 2.0f, glm::vec2(1e-4f));
            PushQuad(outline, (q.min + q.max) * 0.5f, half, 0.0f, uvPerPixel, {w, 0.0f}, {}, uv0,
                     uv1, isMerged ? 10 : 9, w * 1.5f);
        }
        if (isMerged) {
            return;
        }
    }
    pushGlyphs({0.0f, 0.0f}, s.color, 0.0f);
}

void Renderer::Impl::PushShape(const VectorShape& s, glm::vec2 scale) {
    if (s.color.a <= 0.0f && s.bottomColor.a <= 0.0f && s.kind != VectorShape::Kind::Image) {
        return;
    }
    if (s.fillMethod != FillMethod::None && s.fillAmount <= 0.0f) {
        return;
    }
    const float uniform = std::min(scale.x, scale.y);
    VectorShape shape = s;
    shape.cornerRadius *= uniform;
    shape.softness *= uniform;
    // The shader shades a pixel whose centre lies within half a pixel's footprint (at most the
    // diagonal's, turned 45 degrees) and half the softness of the edge: the quad reaches that far.
    const float margin = 0.75f + 0.5f * shape.softness;
    switch (s.kind) {
        case VectorShape::Kind::Text:
            PushText(s, scale);
            return;
        case VectorShape::Kind::Segment:
        case VectorShape::Kind::Triangle: {
            const glm::vec2 a = s.a * scale, b = s.b * scale;
            const glm::vec2 c = (s.kind == VectorShape::Kind::Triangle ? s.c : s.b) * scale;
            const glm::vec2 lo = glm::min(a, glm::min(b, c));
            const glm::vec2 hi = glm::max(a, glm::max(b, c));
            const glm::vec2 center = (lo + hi) * 0.5f;
            shape.thickness = s.thickness * uniform;
            const float pad = (s.kind == VectorShape::Kind::Segment ? shape.thickness * 0.5f
                                                                    : shape.cornerRadius);
            SetShapeTexture(0);
            PushQuad(shape, center, (hi - lo) * 0.5f + glm::vec2(pad), 0.0f, a - center, b - center,
                     c - center, {0, 0}, {1, 1}, s.kind == VectorShape::Kind::Segment ? 3 : 4,
                     margin);
            return;
        }
        default:
            break;
    }
    const glm::vec2 center = s.center * scale;
    const glm::vec2 half = s.size * scale * 0.5f;
    int kind = 0;
    GLuint texture = 0;
    switch (s.kind) {
        case VectorShape::Kind::RoundedRect:
            kind = 0;
            break;
        case VectorShape::Kind::Ellipse:
            kind = 1;
            break;
        case VectorShape::Kind::Ring:
            kind = 2;
            shape.thickness = s.thickness * uniform;
            break;
        case VectorShape::Kind::Star:
            kind = 5;
            break;
        case VectorShape::Kind::Teardrop:
            kind = 6;
            break;
        case VectorShape::Kind::Image: {
            kind = 8;
            auto it = targets.find(s.textureId);
            texture = it != targets.end() ? it->second.texture : whiteTexture;
            break;
        }
        default:
            break;
    }
    SetShapeTexture(texture);
    PushQuad(shape, center, half, s.rotation, {}, {}, {}, {s.uvRect.x, s.uvRect.y},
             {s.uvRect.z, s.uvRect.w}, kind, margin);
}

void Renderer::Impl::DrawShapes(const VectorDrawList& list, glm::vec2 targetSize, glm::vec2 scale,
                                std::size_t begin, std::size_t end) {
    shapeTargetSize = targetSize;
    shapeTexture = 0;
    gl.Disable(GL_DEPTH_TEST);
    gl.DepthMask(GL_FALSE);
    gl.Enable(GL_BLEND);
    gl.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glm::vec4 clip{0.0f};
    for (std::size_t i = begin; i < std::min(end, list.shapes.size()); ++i) {
        const VectorShape& s = list.shapes[i];
        if (s.clipRect != clip) {
            FlushShapes();
            clip = s.clipRect;
            if (clip.z > clip.x && clip.w > clip.y) {
                gl.Enable(GL_SCISSOR_TEST);
                GLint viewport[4] = {0, 0, 0, 0};
                gl.GetIntegerv(GL_VIEWPORT, viewport);
                gl.Scissor(viewport[0] + static_cast<GLint>(clip.x * scale.x),
                           viewport[1] + static_cast<GLint>(clip.y * scale.y),
                           static_cast<GLsizei>((clip.z - clip.x) * scale.x),
                           static_cast<GLsizei>((clip.w - clip.y) * scale.y));
            } else {
                gl.Disable(GL_SCISSOR_TEST);
            }
        }
        PushShape(s, scale);
    }
    FlushShapes();
    gl.Disable(GL_SCISSOR_TEST);
}

void Renderer::Impl::DrawRaisedMeshes(const Camera& camera, const glm::vec4& window, float time) {
    if (window.z <= window.x || window.w <= window.y) {
        return;
    }
    raised.clear();
    for (const MeshRenderer* r : MeshRenderer::GetActive()) {
        if (!r->staysOverInterface || !r->isVisible || !IsDrawn(*r)) {
            continue;
        }
        if (GpuMesh* gpu = GetMesh(r->mesh)) {
            raised.push_back({r, r->mesh.get(), gpu, r->GetTransform().LocalToWorld(), 0.0f});
        }
    }
    if (raised.empty()) {
        return;
    }
    GLint viewport[4] = {0, 0, 0, 0};
    gl.GetIntegerv(GL_VIEWPORT, viewport);
    gl.Enable(GL_SCISSOR_TEST);
    gl.Scissor(
        viewport[0] + static_cast<GLint>(window.x), viewport[1] + static_cast<GLint>(window.y),
        static_cast<GLsizei>(window.z - window.x), static_cast<GLsizei>(window.w - window.y));
    // A depth of their own: the scene's is gone by now, so they show over whatever stood before
    // them there.
    gl.Enable(GL_DEPTH_TEST);
    gl.DepthMask(GL_TRUE);
    gl.DepthFunc(GL_LEQUAL);
    gl.Clear(GL_DEPTH_BUFFER_BIT);
    gl.Disable(GL_BLEND);
    Program& program = meshProgram;
    gl.UseProgram(program.id);
    SetLighting(program, camera, time);
    const glm::mat4 viewProjection = camera.GetProjectionMatrix() * camera.GetViewMatrix();
    gl.UniformMatrix4fv(Uniform(program, "uViewProjection"), 1, GL_FALSE,
                        glm::value_ptr(viewProjection));
    gl.Uniform1i(Uniform(program, "uTexture"), 0);
    gl.Uniform1i(Uniform(program, "uOpaque"), 1);
    meshPass = "raised";
    DrawMeshes(raised, program, true);
    meshPass = "meshes";
    gl.Disable(GL_CULL_FACE);
    gl.Disable(GL_DEPTH_TEST);
    gl.DepthMask(GL_FALSE);
    gl.Disable(GL_SCISSOR_TEST);
}

// ---- Renderer ----

Renderer::Renderer() : impl(std::make_unique<Impl>()) {}

Renderer::~Renderer() = default;

bool Renderer::Initialize(ProcLoader loader, const std::string& fontDirectory, std::string& error) {
    Impl& r = *impl;
    std::string missing;
    if (!r.gl.Load(loader, missing)) {
        error = "OpenGL function " + missing + " is not available";
        return false;
    }
    if (!ShaderDialect::FromVersionString(reinterpret_cast<const char*>(r.gl.GetString(GL_VERSION)),
                                          r.dialect, error)) {
        return false;
    }
    r.grassVertexSource = std::string(GrassBend::Source) + "\n" + ShaderSources::GrassVertex;
    r.finishLibrary = std::string("#define FINISH_SMOOTH 0\n") + ShaderSources::PostLibrary;
    r.smoothLibrary = std::string("#define FINISH_SMOOTH 1\n") + ShaderSources::PostLibrary;
    std::vector<Impl::ProgramSource> sources{
        {&r.meshProgram,
         ShaderSources::MeshVertex,
         ShaderSources::MeshFragment,
         {"aPosition", "aNormal", "aColor", "aUv", "aModel0", "aModel1", "aModel2", "aModel3",
          "aNormal0", "aNormal1", "aNormal2"},
         ShaderSources::LightingLibrary},
        {&r.waterProgram,
         ShaderSources::WaterVertex,
         ShaderSources::WaterFragment,
         {"aPosition"},
         ShaderSources::LightingLibrary},
        {&r.softProgram,
         ShaderSources::SoftVertex,
         ShaderSources::SoftFragment,
         {"aPosition", "aLocal", "aColor"},
         nullptr},
        {&r.softPointProgram,
         ShaderSources::SoftPointVertex,
         ShaderSources::SoftFragment,
         {"aPosition", "aLocal", "aColor"},
         ShaderSources::SoftPointDefine},
        {&r.skyProgram, ShaderSources::FullScreenVertex, ShaderSources::SkyFragment, {}, nullptr},
        {&r.blurProgram,
         ShaderSources::FullScreenVertex,
         ShaderSources::BlurFragment,
         {},
         ShaderSources::PostLibrary},
        {&r.finishProgram,
         ShaderSources::FullScreenVertex,
         ShaderSources::FinishFragment,
         {},
         r.finishLibrary.c_str()},
        {&r.smoothProgram,
         ShaderSources::FullScreenVertex,
         ShaderSources::FinishFragment,
         {},
         r.smoothLibrary.c_str()},
        {&r.grassProgram,
         r.grassVertexSource.c_str(),
         ShaderSources::GrassFragment,
         {"aBlade", "aRoot", "aLook"},
         nullptr}};
    for (int shapes = 0; shapes < Impl::ShapeClassCount; ++shapes) {
        sources.push_back({&r.shapePrograms[shapes],
                           ShaderSources::ShapeVertex,
                           ShaderSources::ShapeFragment,
                           {"aPosition", "aLocal", "aColor", "aColor2", "aParams0", "aParams1",
                            "aExtra0", "aExtra1"},
                           ShaderSources::ShapeClassDefines[shapes]});
    }
    if (!r.BuildPrograms(sources, error)) {
        return false;
    }
    std::string fontError;
    if (!r.font.Load(fontDirectory + "/DejaVuSans.ttf", fontDirectory + "/DejaVuSans-Bold.ttf",
                     fontError)) {
        error = fontError;
        return false;
    }
    r.gl.GenVertexArrays(1, &r.emptyVao);
    r.gl.GenBuffers(1, &r.instanceVbo);

    r.gl.GenVertexArrays(1, &r.shapeVao);
    r.gl.GenBuffers(1, &r.shapeVbo);
    r.gl.BindVertexArray(r.shapeVao);
    r.gl.BindBuffer(GL_ARRAY_BUFFER, r.shapeVbo);
    const int shapeSizes[8] = {2, 2, 4, 4, 4, 4, 4, 4};
    std::size_t offset = 0;
    for (GLuint a = 0; a < 8; ++a) {
        r.gl.EnableVertexAttribArray(a);
        r.gl.VertexAttribPointer(a, shapeSizes[a], GL_FLOAT, GL_FALSE, sizeof(ShapeVertex),
                                 reinterpret_cast<const void*>(offset * sizeof(float)));
        offset += static_cast<std::size_t>(shapeSizes[a]);
    }
    r.gl.GenVertexArrays(1, &r.softVao);
    r.gl.GenBuffers(1, &r.softVbo);
    r.gl.BindVertexArray(r.softVao);
    r.gl.BindBuffer(GL_ARRAY_BUFFER, r.softVbo);
    const int softSizes[3] = {3, 3, 4};
    offset = 0;
    for (GLuint a = 0; a < 3; ++a) {
        r.gl.EnableVertexAttribArray(a);
        r.gl.VertexAttribPointer(a, softSizes[a], GL_FLOAT, GL_FALSE, sizeof(SoftVertex),
                                 reinterpret_cast<const void*>(offset * sizeof(float)));
        offset += static_cast<std::size_t>(softSizes[a]);
    }
    r.gl.BindVertexArray(0);
    r.gl.GenBuffers(1, &r.bladeVbo);
    r.gl.BindBuffer(GL_ARRAY_BUFFER, r.bladeVbo);
    r.gl.BufferData(GL_ARRAY_BUFFER, sizeof(BladeStrip), BladeStrip, GL_STATIC_DRAW);
    // Filled through the element target, under a vertex array of its own (the element target is
    // a vertex array's): WebGL refuses an index buffer once it was bound as vertex data.
    GLuint fillVao = 0;
    r.gl.GenVertexArrays(1, &fillVao);
    r.gl.BindVertexArray(fillVao);
    r.gl.GenBuffers(1, &r.bladeIbo);
    r.gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, r.bladeIbo);
    r.gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof(BladeTriangles), BladeTriangles,
                    GL_STATIC_DRAW);
    r.gl.BindVertexArray(0);
    r.gl.DeleteVertexArrays(1, &fillVao);
    r.gl.BindBuffer(GL_ARRAY_BUFFER, 0);

    const std::uint8_t white[4] = {255, 255, 255, 255};
    r.gl.GenTextures(1, &r.whiteTexture);
    r.gl.BindTexture(GL_TEXTURE_2D, r.whiteTexture);
    r.gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    r.gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    r.gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    GLint maxSamples = 0;
    r.gl.GetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    r.maxSamples = static_cast<int>(maxSamples);
    const auto* rendererName = reinterpret_cast<const char*>(r.gl.GetString(GL_RENDERER));
    r.isSoftware = rendererName != nullptr && IsSoftwareRenderer(rendererName);
    // OpenGL ES and WebGL name the range of point sizes as the aliased one, desktop OpenGL plainly.
    constexpr GLenum AliasedPointSizeRange = 0x846E;
    GLint pointSizes[2] = {1, 1};
    r.gl.GetIntegerv(r.dialect.IsEs() ? AliasedPointSizeRange : GL_POINT_SIZE_RANGE, pointSizes);
    r.widestPoint = static_cast<float>(std::max(pointSizes[1], 1));
    r.isReady = true;
    return true;
}

std::string Renderer::Describe() const {
    if (!impl->isReady) {
        return "not initialised";
    }
    const auto* name = reinterpret_cast<const char*>(impl->gl.GetString(GL_RENDERER));
    const auto* version = reinterpret_cast<const char*>(impl->gl.GetString(GL_VERSION));
    const AntiAliasing mode = GetAntiAliasing();
    const std::string smoothing =
        mode == AntiAliasing::Multisample
            ? std::to_string(std::min(4, impl->maxSamples)) + "x multisampling"
        : mode == AntiAliasing::EdgeSmoothing ? std::string("edge smoothing")
                                              : std::string("no anti-aliasing");
    return std::string(name != nullptr ? name : "?") + ", OpenGL " +
           (version != nullptr ? version : "?") + ", " + smoothing;
}

bool Renderer::ParseAntiAliasing(const std::string& name, AntiAliasing& out) {
    static const std::pair<const char*, AntiAliasing> names[] = {
        {"auto", AntiAliasing::Auto},
        {"off", AntiAliasing::Off},
        {"smooth", AntiAliasing::EdgeSmoothing},
        {"multisample", AntiAliasing::Multisample}};
    for (const auto& [text, mode] : names) {
        if (name == text) {
            out = mode;
            return true;
        }
    }
    return false;
}

void Renderer::SetDrawWatcher(DrawWatcher watcher) {
    impl->watcher = std::move(watcher);
}

void Renderer::SetHeldLayerEnabled(bool isEnabled) {
    impl->isHeldLayerEnabled = isEnabled;
    impl->heldLayer.Forget();
}

std::size_t Renderer::HeldMeshCount() const {
    return impl->heldLayer.HeldCount();
}

long Renderer::HeldLayerRebuilds() const {
    return impl->heldLayer.RebuildCount();
}

void Renderer::SetProgramCacheDirectory(const std::string& directory) {
    impl->programCacheDirectory = directory;
}

void Renderer::SetAntiAliasing(AntiAliasing mode) {
    impl->antiAliasing = mode;
}

Renderer::AntiAliasing Renderer::GetAntiAliasing() const {
    return impl->isReady ? impl->Effective() : AntiAliasing::Off;
}

void Renderer::RenderFrame(const Scene& scene, const VectorDrawList& overlay, const Frame& frame) {
    Impl& r = *impl;
    if (!r.isReady || frame.viewportWidth <= 0 || frame.viewportHeight <= 0) {
        return;
    }
    ++r.frameCount;
    r.RenderTargets();

    const Camera* camera = Camera::GetMain();
    const int w = frame.viewportWidth;
    const int h = frame.viewportHeight;
    const glm::vec2 size{static_cast<float>(w), static_cast<float>(h)};
    const glm::ivec2 origin{frame.viewportX, frame.viewportY};
    // Where the interface's opaque panels will hide the picture.
    overlay.FindOpaqueRects(MinHoleSide, r.holes);
    r.uncovered.clear();
    if (!r.holes.empty()) {
        UncoveredArea::Find({0.0f, 0.0f, size.x, size.y}, r.holes, r.uncovered);
    }
    // Blur is given for the reference height; a bigger window blurs by more pixels.
    const float blur = camera != nullptr ? camera->blurAmount * size.y / 960.0f : 0.0f;
    // With no smoothing, blur or grey the post pass would only copy: the scene is drawn straight
    // into the window, over a sky of its own.
    const bool isDirect = camera != nullptr && r.Effective() == AntiAliasing::Off &&
                          blur <= 0.001f && camera->greyScaleWeight <= 0.0f;
    bool isHeldLayerDrawn = false;
    if (camera != nullptr && !isDirect && r.EnsureSceneTargets(w, h)) {
        r.gl.BindFramebuffer(GL_FRAMEBUFFER, r.sceneFbo);
        r.gl.Viewport(0, 0, w, h);
        // The overlay pass leaves depth writes off; a clear with them off keeps the old depth.
        r.gl.DepthMask(GL_TRUE);
        // Clear: the post pass puts the sky where nothing is drawn.
        r.gl.ClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        r.gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // Only the game's own scene: live sets are filmed into their textures alone.
        r.onlyScene = &scene;
        r.viewPixelsHigh = static_cast<float>(h);
        // The post pass reads a few pixels around each one, and as far as its blur reaches.
        r.SetSceneHoles(6.0f + 12.0f * std::max(blur, 0.0f), size, {0, 0});
        // A multisampled target cannot be copied into (not on GLES 3.0): drawn whole.
        r.isHoldable = r.sceneFbo == r.resolveFbo;
        isHeldLayerDrawn = r.isHoldable;
        r.RenderScene(scene, *camera, frame.time, 0.0f, false);
        r.isHoldable = false;
        r.ClearSceneHoles();
        r.onlyScene = nullptr;
        if (r.sceneFbo != r.resolveFbo) {
            r.gl.BindFramebuffer(GL_READ_FRAMEBUFFER, r.sceneFbo);
            r.gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, r.resolveFbo);
            r.gl.BlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        }
    }

    r.gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    r.gl.Disable(GL_SCISSOR_TEST);
    r.gl.Viewport(0, 0, frame.drawableWidth, frame.drawableHeight);
    r.gl.DepthMask(GL_TRUE);
    r.gl.ClearColor(0.05f, 0.07f, 0.12f, 1.0f);  // the letterbox bars
    r.gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    r.gl.Viewport(frame.viewportX, frame.viewportY, w, h);
    if (!isHeldLayerDrawn) {
        // No held layer this frame: what it kept may not hold by the next frame that has one.
        r.heldLayer.Forget();
    }
    if (isDirect) {
        r.DrawSky(*camera, origin);
        r.onlyScene = &scene;
        r.viewPixelsHigh = size.y;
        r.SetSceneHoles(0.0f, size, origin);
        r.RenderScene(scene, *camera, frame.time, 0.0f, false);
        r.ClearSceneHoles();
        r.onlyScene = nullptr;
    }
    r.gl.Disable(GL_DEPTH_TEST);
    r.gl.Disable(GL_BLEND);
    if (camera != nullptr && !isDirect) {
        // Without blur the cheap pass runs, its edge smoothing as chosen.
        const bool isBlurred = blur > 0.001f;
        const bool isSmoothed = r.Effective() == AntiAliasing::EdgeSmoothing;
        Program& post =
            isBlurred ? r.blurProgram : (isSmoothed ? r.smoothProgram : r.finishProgram);
        r.gl.UseProgram(post.id);
        r.gl.ActiveTexture(GL_TEXTURE0);
        r.gl.BindTexture(GL_TEXTURE_2D, r.resolveTexture);
        r.gl.Uniform1i(r.Uniform(post, "uScene"), 0);
        r.gl.Uniform2f(r.Uniform(post, "uTexel"), 1.0f / size.x, 1.0f / size.y);
        if (isBlurred) {
            r.gl.Uniform1f(r.Uniform(post, "uBlur"), blur);
        }
        r.gl.Uniform1f(r.Uniform(post, "uGrey"), camera->greyScaleWeight);
        r.SetSkyColours(post, *camera);
        r.Watch("post");
        // Not under the interface's opaque panels, which hide it anyway.
        r.DrawOpenView(origin);
    }
    std::size_t drawn = 0;
    for (const VectorDrawList::MeshWindow& window : overlay.meshWindows) {
        r.DrawShapes(overlay, size, {1.0f, 1.0f}, drawn, window.at);
        drawn = std::max(drawn, window.at);
        if (camera != nullptr) {
            r.onlyScene = &scene;
            r.DrawRaisedMeshes(*camera, window.rect, frame.time);
            r.onlyScene = nullptr;
        }
    }
    r.DrawShapes(overlay, size, {1.0f, 1.0f}, drawn);

    // Drop GPU copies of meshes nobody has drawn for a while (freed templates, old stages) and
    // of render textures that were released.
    if (r.frameCount % 300 == 0) {
        for (auto it = r.targets.begin(); it != r.targets.end();) {
            if (RenderTexture::Find(it->first) == nullptr) {
                r.gl.DeleteFramebuffers(1, &it->second.fbo);
                r.gl.DeleteTextures(1, &it->second.texture);
                if (it->second.depth != 0) {
                    r.gl.DeleteRenderbuffers(1, &it->second.depth);
                }
                it = r.targets.erase(it);
            } else {
                ++it;
            }
        }
        for (auto it = r.grassFields.begin(); it != r.grassFields.end();) {
            if (it->second.source.expired() || r.frameCount - it->second.lastUsedFrame > 600) {
                r.gl.DeleteVertexArrays(1, &it->second.vao);
                r.gl.DeleteBuffers(1, &it->second.vbo);
                it = r.grassFields.erase(it);
            } else {
                ++it;
            }
        }
        for (auto it = r.meshes.begin(); it != r.meshes.end();) {
            if (it->second.source.expired() || r.frameCount - it->second.lastUsedFrame > 600) {
                r.gl.DeleteVertexArrays(1, &it->second.vao);
                r.gl.DeleteBuffers(1, &it->second.vbo);
                r.gl.DeleteBuffers(1, &it->second.ibo);
                it = r.meshes.erase(it);
            } else {
                ++it;
            }
        }
    }
}

bool Renderer::ReadPixels(int x, int y, int width, int height,
                          std::vector<std::uint8_t>& rgba) const {
    if (!impl->isReady || width <= 0 || height <= 0) {
        return false;
    }
    const GlFunctions& gl = impl->gl;
    std::vector<std::uint8_t> raw(static_cast<std::size_t>(width) *
                                  static_cast<std::size_t>(height) * 4);
    gl.BindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    gl.ReadBuffer(GL_BACK);
    gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl.ReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    if (gl.GetError() != GL_NO_ERROR) {
        return false;
    }
    // GL rows run bottom to top; images run top to bottom.
    rgba.resize(raw.size());
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    for (int i = 0; i < height; ++i) {
        std::memcpy(rgba.data() + static_cast<std::size_t>(i) * row,
                    raw.data() + static_cast<std::size_t>(height - 1 - i) * row, row);
    }
    return true;
}
