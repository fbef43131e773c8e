// What drawing one frame of play costs at the phone-shaped 540x960: shaded fragments per pixel
// (counted by the driver's pipeline-statistics query, where it has one) and the time to draw,
// for a normal frame (the first stage after ten seconds of the game's own spawning) and a busy
// one (178 droplets out). Compare the fragments with the budget: 2.5 a pixel normal, 4 busy.
// Needs an offscreen GL context: SDL_VIDEODRIVER=offscreen (set here when unset). For the
// software renderer's figure on two cores run it with LP_NUM_THREADS=2.
// PLINKWELL_FILL_ANTI_ALIASING=auto|off|smooth|multisample draws as --anti-aliasing does, and
// PLINKWELL_FILL_HELD_LAYER=off without keeping the still meshes between frames.
// PLINKWELL_FILL_PICTURES=DIR also writes the measured frames to DIR/normal.png and busy.png.
// Each frame's fragments are also split by what drew them (sky and post pass, ground, paths and
// rails, water, droplets' bodies, faces, headwear, particles, interface shapes, text...), as
// counters named "fpp_" and the group, and printed as a table on stderr; PLINKWELL_FILL_OBJECTS=1
// also prints the fragments of each mesh object by name, and PLINKWELL_FILL_TIMES=1 the
// milliseconds each group takes to draw. BM_DriverCounting shows what the driver
// counts: on llvmpipe every 4x4 block a triangle touches, whole and before the depth test, so
// what is hidden still costs and small or thin triangles cost far more than their pixels.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <stb_image_write.h>

#include <GL/glcorearb.h>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "PlayRig.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Time.h"
#include "platform/render/GlFunctions.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/render/UiPainter.h"
#include "platform/ui/UiSystem.h"
#include "support/OffscreenGpu.h"

namespace {

constexpr int Width = OffscreenGpu::Width;
constexpr int Height = OffscreenGpu::Height;
constexpr int BusyDroplets = 178;

// The group a mesh's fragments are counted in: by its object's own name, else by its parents'.
std::string MeshGroup(const MeshRenderer& renderer, std::string* path) {
    static const std::pair<const char*, const char*> Groups[] = {
        {"Ground", "ground"}, {"Track", "paths/rails"}, {"Rail", "paths/rails"},
        {"Face", "faces"},    {"Headwear", "headwear"}, {"Pool", "pool"},
        {"Water", "water"},   {"Tree", "trees"},        {"DropletBoy", "droplet bodies"},
    };
    std::string names;
    for (const Transform* t = &renderer.GetTransform(); t != nullptr; t = t->GetParent()) {
        names += t->GetGameObject().name;
        names += t->GetParent() != nullptr ? " < " : "";
    }
    if (path != nullptr) {
        *path = names;
    }
    for (const std::string& name : {renderer.GetGameObject().name, names}) {
        for (const auto& [word, group] : Groups) {
            if (name.find(word) != std::string::npos) {
                return group;
            }
        }
    }
    return "other meshes";
}

// Fragments of one frame by group, counted with one query per group of draws the renderer tells.
struct Breakdown {
    std::map<std::string, double> byGroup;
    std::map<std::string, double> byObject;
    double total = 0.0;
};

// The offscreen renderer, and the fragment-shader counter when the driver has the
// pipeline-statistics query.
struct Gpu : OffscreenGpu {
    PFNGLGENQUERIESPROC genQueries = nullptr;
    PFNGLBEGINQUERYPROC beginQuery = nullptr;
    PFNGLENDQUERYPROC endQuery = nullptr;
    PFNGLGETQUERYOBJECTUI64VPROC getQueryResult = nullptr;
    GLuint query = 0;

    Gpu() {
        if (!isReady) {
            return;
        }
        Renderer::AntiAliasing mode = Renderer::AntiAliasing::Auto;
        if (const char* name = std::getenv("PLINKWELL_FILL_ANTI_ALIASING");
            name != nullptr && Renderer::ParseAntiAliasing(name, mode)) {
            renderer.SetAntiAliasing(mode);
        }
        // PLINKWELL_FILL_HELD_LAYER=off draws the still meshes anew every frame, for the
        // layer's own share of the figures in one build.
        if (const char* held = std::getenv("PLINKWELL_FILL_HELD_LAYER");
            held != nullptr && std::string(held) == "off") {
            renderer.SetHeldLayerEnabled(false);
        }
        std::fprintf(stderr, "%s\n", renderer.Describe().c_str());
        if (SDL_GL_ExtensionSupported("GL_ARB_pipeline_statistics_query") == SDL_TRUE) {
            genQueries =
                reinterpret_cast<PFNGLGENQUERIESPROC>(SDL_GL_GetProcAddress("glGenQueries"));
            beginQuery =
                reinterpret_cast<PFNGLBEGINQUERYPROC>(SDL_GL_GetProcAddress("glBeginQuery"));
            endQuery = reinterpret_cast<PFNGLENDQUERYPROC>(SDL_GL_GetProcAddress("glEndQuery"));
            getQueryResult = reinterpret_cast<PFNGLGETQUERYOBJECTUI64VPROC>(
                SDL_GL_GetProcAddress("glGetQueryObjectui64v"));
        }
        if (genQueries != nullptr && beginQuery != nullptr && endQuery != nullptr &&
            getQueryResult != nullptr) {
            genQueries(1, &query);
        }
    }

    // Fragment-shader runs for one frame, or -1 without the query.
    double CountFragments(Engine& engine) {
        if (query == 0) {
            return -1.0;
        }
        beginQuery(GL_FRAGMENT_SHADER_INVOCATIONS_ARB, query);
        Draw(engine);
        endQuery(GL_FRAGMENT_SHADER_INVOCATIONS_ARB);
        GLuint64 count = 0;
        getQueryResult(query, GL_QUERY_RESULT, &count);
        return static_cast<double>(count);
    }

    Breakdown CountByGroup(Engine& engine) {
        Breakdown out;
        if (query == 0) {
            return out;
        }
        std::vector<std::pair<std::string, std::string>> spans;  // (group, object) per query
        std::size_t open = 0;                                    // queries begun so far
        auto next = [&](const std::string& group, const std::string& object) {
            if (open > 0) {
                endQuery(GL_FRAGMENT_SHADER_INVOCATIONS_ARB);
            }
            if (open == spanQueries.size()) {
                spanQueries.push_back(0);
                genQueries(1, &spanQueries.back());
            }
            beginQuery(GL_FRAGMENT_SHADER_INVOCATIONS_ARB, spanQueries[open]);
            spans.emplace_back(group, object);
            ++open;
        };
        renderer.SetDrawWatcher([&](const char* pass, const MeshRenderer* first) {
            const std::string name = pass;
            if (first != nullptr && name == "meshes") {
                std::string path;
                const std::string group = MeshGroup(*first, &path);
                next(group, path);
            } else if (name == "post") {
                next("sky/post", "");
            } else {
                next(name, "");
            }
        });
        next("clears", "");
        Draw(engine);
        renderer.SetDrawWatcher(nullptr);
        endQuery(GL_FRAGMENT_SHADER_INVOCATIONS_ARB);
        for (std::size_t i = 0; i < spans.size(); ++i) {
            GLuint64 count = 0;
            getQueryResult(spanQueries[i], GL_QUERY_RESULT, &count);
            const double fragments = static_cast<double>(count);
            out.byGroup[spans[i].first] += fragments;
            if (!spans[i].second.empty()) {
                out.byObject[spans[i].second] += fragments;
            }
            out.total += fragments;
        }
        return out;
    }

    std::vector<GLuint> spanQueries;

    // Milliseconds of one frame by group: the driver is made to finish the work before each
    // group and after the last, so each group's drawing is timed alone (the frame as a whole
    // runs slower so).
    std::map<std::string, double> TimeByGroup(Engine& engine) {
        std::map<std::string, double> out;
        auto finish = reinterpret_cast<void (*)()>(SDL_GL_GetProcAddress("glFinish"));
        if (finish == nullptr) {
            return out;
        }
        std::string group = "clears";
        auto start = std::chrono::steady_clock::now();
        auto next = [&](const std::string& name) {
            finish();
            const auto now = std::chrono::steady_clock::now();
            out[group] += std::chrono::duration<double, std::milli>(now - start).count();
            group = name;
            start = now;
        };
        renderer.SetDrawWatcher([&](const char* pass, const MeshRenderer* first) {
            const std::string name = pass;
            next(first != nullptr && name == "meshes" ? MeshGroup(*first, nullptr)
                 : name == "post"                     ? std::string("sky/post")
                                                      : name);
        });
        Draw(engine);
        renderer.SetDrawWatcher(nullptr);
        next("");
        return out;
    }
};

void WritePicture(const std::vector<std::uint8_t>& rgba, const char* name) {
    const char* dir = std::getenv("PLINKWELL_FILL_PICTURES");
    if (dir == nullptr || rgba.size() != static_cast<std::size_t>(Width) * Height * 4) {
        return;
    }
    const std::string path = std::string(dir) + "/" + name + ".png";
    if (stbi_write_png(path.c_str(), Width, Height, 4, rgba.data(), Width * 4) == 0) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
    }
}

// Frames drawn, a game step apart, before the frame is measured: as in play, what stands still
// by then comes from the renderer's held layer.
constexpr int FramesDrawnBefore = 2 * 60;

// Plays to the frame, then draws it: fragments once, then the time of each further frame (one
// game step apart, so the water and the droplets move as in play).
void MeasureFrame(benchmark::State& state, bool isBusy) {
    Gpu* const found = ReadyGpu<Gpu>(state);
    if (found == nullptr) {
        return;
    }
    Gpu& gpu = *found;
    PlayRig rig(0);
    Engine& engine = rig.GetEngine();
    // The normal frame is the 600th step; the busy one comes after the crowd is steady. The
    // first draws also upload meshes and fill caches.
    if (isBusy) {
        rig.KeepCrowdSteady(BusyDroplets);
        for (int i = 0; i < FramesDrawnBefore; ++i) {
            rig.Step();
            gpu.Draw(engine);
        }
    } else {
        for (int i = 0; i < 600; ++i) {
            rig.Step();
            if (i >= 600 - FramesDrawnBefore) {
                gpu.Draw(engine);
            }
        }
    }
    std::vector<std::uint8_t> picture;
    gpu.Draw(engine, &picture);
    WritePicture(picture, isBusy ? "busy" : "normal");
    const double fragments = gpu.CountFragments(engine);
    const Breakdown breakdown = gpu.CountByGroup(engine);
    const std::size_t heldMeshes = gpu.renderer.HeldMeshCount();
    double drawMs = 0.0;
    long frames = 0;
    const long rebuildsBefore = gpu.renderer.HeldLayerRebuilds();
    for (auto _ : state) {
        rig.Step();
        const auto start = std::chrono::steady_clock::now();
        gpu.Draw(engine);
        const auto elapsed = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(std::chrono::duration<double>(elapsed).count());
        drawMs += std::chrono::duration<double, std::milli>(elapsed).count();
        ++frames;
    }
    state.counters["draw_ms"] = drawMs / static_cast<double>(std::max(frames, 1L));
    state.counters["droplets_out"] = rig.CountOut();
    state.counters["held_meshes"] = static_cast<double>(heldMeshes);
    // The share of the timed frames whose held layer had to be drawn again.
    state.counters["held_rebuilt_share"] =
        static_cast<double>(gpu.renderer.HeldLayerRebuilds() - rebuildsBefore) /
        static_cast<double>(std::max(frames, 1L));
    if (fragments >= 0.0) {
        state.counters["fragments_per_pixel"] = fragments / (static_cast<double>(Width) * Height);
        state.counters["fragments_vs_budget_ratio"] =
            fragments / (static_cast<double>(Width) * Height) / (isBusy ? 4.0 : 2.5);
    }
    const double pixels = static_cast<double>(Width) * Height;
    // The benchmark may run this more than once to settle its iterations: one table each.
    static bool isPrinted[2] = {false, false};
    const bool isPrinting = !isPrinted[isBusy ? 1 : 0];
    isPrinted[isBusy ? 1 : 0] = true;
    if (isPrinting && std::getenv("PLINKWELL_FILL_TIMES") != nullptr) {
        // The frame drawn a few times, each group's time the least seen.
        std::map<std::string, double> least;
        for (int i = 0; i < 5; ++i) {
            for (const auto& [group, ms] : gpu.TimeByGroup(engine)) {
                least[group] = least.count(group) != 0 ? std::min(least[group], ms) : ms;
            }
        }
        std::fprintf(stderr, "%s frame, milliseconds by group:\n", isBusy ? "busy" : "normal");
        for (const auto& [group, ms] : least) {
            std::fprintf(stderr, "  %-16s %7.3f\n", group.c_str(), ms);
        }
    }
    for (const auto& [group, count] : breakdown.byGroup) {
        std::string key = "fpp_" + group;
        for (char& c : key) {
            c = (c == ' ' || c == '/') ? '_' : c;
        }
        state.counters[key] = count / pixels;
    }
    if (!isPrinting || breakdown.total <= 0.0) {
        return;
    }
    std::fprintf(stderr, "%s frame, fragments per pixel by group (all %.2f):\n",
                 isBusy ? "busy" : "normal", breakdown.total / pixels);
    for (const auto& [group, count] : breakdown.byGroup) {
        std::fprintf(stderr, "  %-16s %6.3f\n", group.c_str(), count / pixels);
    }
    if (std::getenv("PLINKWELL_FILL_OBJECTS") != nullptr) {
        std::vector<std::pair<double, std::string>> objects;
        for (const auto& [object, count] : breakdown.byObject) {
            objects.emplace_back(count, object);
        }
        std::sort(objects.rbegin(), objects.rend());
        for (const auto& [count, object] : objects) {
            std::fprintf(stderr, "    %6.3f  %s\n", count / pixels, object.c_str());
        }
    }
}

void BM_DrawNormalFrame(benchmark::State& state) {
    MeasureFrame(state, false);
}
BENCHMARK(BM_DrawNormalFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_DrawBusyFrame(benchmark::State& state) {
    MeasureFrame(state, true);
    state.SetLabel("vs BM_DrawNormalFrame");
}
BENCHMARK(BM_DrawBusyFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);

// What the driver's fragment counter counts, from a few plain draws over the whole 540x960
// view: a screen in two triangles, the same screen again hidden behind it by the depth test,
// and the screen in a grid of ever smaller cells (two triangles each). Llvmpipe counts every
// 4x4 block a triangle touches as 16 fragments, before the depth test: the grid's cells of
// 4 pixels cost 2 a pixel, of 2 pixels 8, and a hidden layer costs as much as a shown one.
// Also what a copy of the whole view, colour and depth, from one framebuffer to another (as the
// held layer is copied in) counts and how long it takes.
void BM_DriverCounting(benchmark::State& state) {
    Gpu* const found = ReadyGpu<Gpu>(state);
    if (found == nullptr || found->query == 0) {
        if (found != nullptr) {
            state.SkipWithError("no fragment-shader counter");
        }
        return;
    }
    Gpu& gpu = *found;
    GlFunctions gl;
    std::string missing;
    if (!gl.Load([](const char* name) { return SDL_GL_GetProcAddress(name); }, missing)) {
        state.SkipWithError(("the driver lacks " + missing).c_str());
        return;
    }

    const char* vertexText =
        "#version 330 core\nlayout(location = 0) in vec3 p;\n"
        "void main() { gl_Position = vec4(p, 1.0); }\n";
    const char* fragmentText =
        "#version 330 core\nout vec4 c;\n"
        "void main() { c = vec4(gl_FragCoord.xy / 960.0, 0.5, 1.0); }\n";
    const GLuint vs = gl.CreateShader(GL_VERTEX_SHADER);
    gl.ShaderSource(vs, 1, &vertexText, nullptr);
    gl.CompileShader(vs);
    const GLuint fs = gl.CreateShader(GL_FRAGMENT_SHADER);
    gl.ShaderSource(fs, 1, &fragmentText, nullptr);
    gl.CompileShader(fs);
    const GLuint program = gl.CreateProgram();
    gl.AttachShader(program, vs);
    gl.AttachShader(program, fs);
    gl.LinkProgram(program);
    GLuint vao = 0;
    GLuint vbo = 0;
    gl.GenVertexArrays(1, &vao);
    gl.GenBuffers(1, &vbo);
    gl.BindVertexArray(vao);
    gl.BindBuffer(GL_ARRAY_BUFFER, vbo);
    gl.EnableVertexAttribArray(0);
    gl.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl.Viewport(0, 0, Width, Height);
    gl.UseProgram(program);
    gl.Disable(GL_BLEND);
    gl.Disable(GL_CULL_FACE);
    gl.Enable(GL_DEPTH_TEST);
    gl.DepthMask(GL_TRUE);
    gl.DepthFunc(GL_LESS);

    // The view in square cells of `cell` pixels at depth z, two triangles a cell.
    auto grid = [](float cell, float z) {
        std::vector<float> v;
        const int across = static_cast<int>(std::ceil(Width / cell));
        const int down = static_cast<int>(std::ceil(Height / cell));
        for (int j = 0; j < down; ++j) {
            for (int i = 0; i < across; ++i) {
                const float x0 = i * cell / Width * 2.0f - 1.0f;
                const float x1 = std::min((i + 1) * cell / Width * 2.0f - 1.0f, 1.0f);
                const float y0 = j * cell / Height * 2.0f - 1.0f;
                const float y1 = std::min((j + 1) * cell / Height * 2.0f - 1.0f, 1.0f);
                const float quad[6][2] = {{x0, y0}, {x1, y0}, {x1, y1},
                                          {x0, y0}, {x1, y1}, {x0, y1}};
                for (const auto& q : quad) {
                    v.insert(v.end(), {q[0], q[1], z});
                }
            }
        }
        return v;
    };
    // Fragments a pixel for drawing these layers, nearest first, onto a cleared view.
    auto count = [&](const std::vector<std::vector<float>>& layers) {
        gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        gpu.beginQuery(GL_FRAGMENT_SHADER_INVOCATIONS_ARB, gpu.query);
        for (const std::vector<float>& layer : layers) {
            gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(layer.size() * sizeof(float)),
                          layer.data(), GL_STREAM_DRAW);
            gl.DrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(layer.size() / 3));
        }
        gpu.endQuery(GL_FRAGMENT_SHADER_INVOCATIONS_ARB);
        GLuint64 fragments = 0;
        gpu.getQueryResult(gpu.query, GL_QUERY_RESULT, &fragments);
        return static_cast<double>(fragments) / (static_cast<double>(Width) * Height);
    };
    // Two framebuffers of the scene target's formats, for the copy.
    GLuint copyFbos[2] = {0, 0};
    GLuint copyBuffers[4] = {0, 0, 0, 0};
    gl.GenFramebuffers(2, copyFbos);
    gl.GenRenderbuffers(4, copyBuffers);
    for (int i = 0; i < 2; ++i) {
        gl.BindRenderbuffer(GL_RENDERBUFFER, copyBuffers[2 * i]);
        gl.RenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, Width, Height);
        gl.BindRenderbuffer(GL_RENDERBUFFER, copyBuffers[2 * i + 1]);
        gl.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, Width, Height);
        gl.BindFramebuffer(GL_FRAMEBUFFER, copyFbos[i]);
        gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                   copyBuffers[2 * i]);
        gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                                   copyBuffers[2 * i + 1]);
        gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    auto copy = [&] {
        gl.BindFramebuffer(GL_READ_FRAMEBUFFER, copyFbos[0]);
        gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, copyFbos[1]);
        gl.BlitFramebuffer(0, 0, Width, Height, 0, 0, Width, Height,
                           GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT, GL_NEAREST);
    };
    // Waits for the copies by reading a pixel of the last one back.
    auto finish = [&] {
        std::uint8_t pixel[4] = {0, 0, 0, 0};
        gl.BindFramebuffer(GL_READ_FRAMEBUFFER, copyFbos[1]);
        gl.ReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    };
    for (auto _ : state) {
        gpu.beginQuery(GL_FRAGMENT_SHADER_INVOCATIONS_ARB, gpu.query);
        copy();
        gpu.endQuery(GL_FRAGMENT_SHADER_INVOCATIONS_ARB);
        GLuint64 copied = 0;
        gpu.getQueryResult(gpu.query, GL_QUERY_RESULT, &copied);
        state.counters["copy_colour_depth"] =
            static_cast<double>(copied) / (static_cast<double>(Width) * Height);
        finish();
        constexpr int Copies = 50;
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < Copies; ++i) {
            copy();
            finish();
        }
        state.counters["copy_ms"] =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count() /
            Copies;
        gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
        state.counters["screen"] = count({grid(1024.0f, 0.0f)});
        state.counters["screen_hidden_behind"] = count({grid(1024.0f, 0.0f), grid(1024.0f, 0.5f)});
        for (const float cell : {64.0f, 16.0f, 8.0f, 6.0f, 4.0f, 2.0f}) {
            state.counters["cells_" + std::to_string(static_cast<int>(cell)) + "px"] =
                count({grid(cell, 0.0f)});
        }
    }
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl.DeleteFramebuffers(2, copyFbos);
    gl.DeleteRenderbuffers(4, copyBuffers);
    gl.BindVertexArray(0);
    gl.BindBuffer(GL_ARRAY_BUFFER, 0);
    gl.UseProgram(0);
    gl.DeleteBuffers(1, &vbo);
    gl.DeleteVertexArrays(1, &vao);
    gl.DeleteProgram(program);
    gl.DeleteShader(vs);
    gl.DeleteShader(fs);
}
BENCHMARK(BM_DriverCounting)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
