// Runs the built game offscreen, saves a screenshot and checks the picture where the water, a
// droplet and the title must be. Positions come from the demo stage itself, built headless here
// with the same camera and canvas, so tuning the layout does not break the test.
#include <gtest/gtest.h>

#include <stb_image.h>
#include <sys/wait.h>
#include <unistd.h>
#include "e2e/GameProcess.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "content/DemoScene.h"
#include "content/DemoSpawner.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Time.h"
#include "platform/path/PathCreator.h"
#include "platform/ui/RectTransform.h"

namespace {

namespace fs = std::filesystem;

using GameProcess::BinaryPath;

struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;
    glm::vec3 At(int x, int yFromBottom) const {
        const int y = height - 1 - yFromBottom;
        const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
        return {rgba[i] / 255.0f, rgba[i + 1] / 255.0f, rgba[i + 2] / 255.0f};
    }
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
};

bool Load(const std::string& path, Picture& out) {
    int channels = 0;
    unsigned char* data = stbi_load(path.c_str(), &out.width, &out.height, &channels, 4);
    if (data == nullptr) {
        return false;
    }
    out.rgba.assign(data, data + static_cast<std::size_t>(out.width) * out.height * 4);
    stbi_image_free(data);
    return true;
}

class ScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("plinkwell-shot-" + std::to_string(getpid()));
        fs::create_directories(dir / "xdg");
        fs::create_directories(dir / "data");
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }
    int Shoot(const std::string& file, bool isDemo, int frames,
              const std::vector<std::string>& extra = {}) {
        // Under the sanitizer build the GL driver's own allocations, still held when it is
        // unloaded at exit, would read as leaks of ours; the in-process tests keep leak checks.
        std::vector<std::string> env = {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy",
                                        "XDG_RUNTIME_DIR=" + (dir / "xdg").string(),
                                        "ASAN_OPTIONS=detect_leaks=0"};
        if (isDemo) {
            env.emplace_back("PLINKWELL_SCENE=demo");
        }
        std::vector<std::string> args = {BinaryPath(),
                                         "--screenshot",
                                         (dir / file).string(),
                                         "--frames",
                                         std::to_string(frames),
                                         "--data-dir",
                                         (dir / "data").string(),
                                         "--seed",
                                         "1"};
        args.insert(args.end(), extra.begin(), extra.end());
        return GameProcess::Run(args, env);
    }
    fs::path dir;
};

bool IsBluish(glm::vec3 c) {
    return c.b > 0.6f && c.b > c.r + 0.2f && c.b >= c.g;
}

}  // namespace

TEST_F(ScreenshotTest, TheDemoStageShowsWaterADropletAndTheTitle) {
    ASSERT_EQ(Shoot("demo.png", true, 240), 0)
        << "the game could not render offscreen (is EGL with Mesa available?)";
    Picture shot;
    ASSERT_TRUE(Load((dir / "demo.png").string(), shot));
    ASSERT_EQ(shot.width, 540);
    ASSERT_EQ(shot.height, 960);

    // The same stage, headless, tells where things are on screen after the same 240 frames.
    Screen::width = 540;
    Screen::height = 960;
    Time::Reset();
    auto engine = std::make_unique<Engine>();
    DemoScene::RegisterTemplates(engine->GetPool());
    engine->LoadScene(DemoScene::Build);
    for (int i = 0; i < 240; ++i) {
        engine->Step(1.0f / 60.0f);
    }
    Camera* camera = Camera::GetMain();
    ASSERT_NE(camera, nullptr);

    // Water: the middle of the pool's surface is blue.
    GameObject* water = engine->GetScene().Find("WaterPlane");
    ASSERT_NE(water, nullptr);
    const glm::vec3 poolPoint = camera->WorldToScreenPoint(water->transform.GetPosition());
    int bluish = 0, samples = 0;
    for (int dy = -20; dy <= 20; dy += 4) {
        for (int dx = -40; dx <= 40; dx += 4) {
            const int x = static_cast<int>(poolPoint.x) + dx;
            const int y = static_cast<int>(poolPoint.y) + dy;
            if (shot.Inside(x, y)) {
                ++samples;
                bluish += IsBluish(shot.At(x, y)) ? 1 : 0;
            }
        }
    }
    ASSERT_GT(samples, 0);
    EXPECT_GT(bluish, samples * 8 / 10)
        << "the pool is not blue at " << poolPoint.x << "," << poolPoint.y;

    // A droplet: droplet blue somewhere along a track, where the track itself is pale.
    auto* spawner = engine->GetScene().Find("DemoDirector")->GetComponent<DemoSpawner>();
    int dropletPixels = 0;
    for (PathCreator* path : spawner->paths) {
        const VertexPath& curve = path->GetPath();
        for (float d = 0.0f; d < curve.GetLength(); d += 0.25f) {
            const glm::vec3 p = camera->WorldToScreenPoint(curve.GetPointAtDistance(d) +
                                                           glm::vec3(0.0f, 0.4f, 0.0f));
            for (int dy = -6; dy <= 6; dy += 3) {
                for (int dx = -6; dx <= 6; dx += 3) {
                    const int x = static_cast<int>(p.x) + dx;
                    const int y = static_cast<int>(p.y) + dy;
                    if (shot.Inside(x, y) && IsBluish(shot.At(x, y)) && shot.At(x, y).r < 0.55f) {
                        ++dropletPixels;
                    }
                }
            }
        }
    }
    EXPECT_GT(dropletPixels, 10) << "no droplet seen on the tracks";

    // The title: bright letter pixels and their blue outline inside the title's rectangle.
    GameObject* title = engine->GetScene().Find("Title");
    ASSERT_NE(title, nullptr);
    const Rect rect = title->GetComponent<RectTransform>()->GetScreenRect();
    int bright = 0, outline = 0;
    for (int y = static_cast<int>(rect.y); y < static_cast<int>(rect.y + rect.height); y += 2) {
        for (int x = static_cast<int>(rect.x); x < static_cast<int>(rect.x + rect.width); x += 2) {
            if (!shot.Inside(x, y)) {
                continue;
            }
            const glm::vec3 c = shot.At(x, y);
            bright += (c.r > 0.92f && c.g > 0.92f && c.b > 0.92f) ? 1 : 0;
            outline += (c.b > 0.6f && c.r < 0.35f && c.g < 0.6f) ? 1 : 0;
        }
    }
    EXPECT_GT(bright, 300) << "no title text";
    EXPECT_GT(outline, 100) << "no outline around the title";
}

TEST_F(ScreenshotTest, ThePlaySceneRendersOffscreenToo) {
    ASSERT_EQ(Shoot("play.png", false, 30), 0);
    Picture shot;
    ASSERT_TRUE(Load((dir / "play.png").string(), shot));
    ASSERT_EQ(shot.width, 540);
    ASSERT_EQ(shot.height, 960);
    // Not a blank frame: the picture has more than one colour.
    const glm::vec3 first = shot.At(0, 0);
    bool varies = false;
    for (int y = 0; y < shot.height && !varies; y += 16) {
        for (int x = 0; x < shot.width && !varies; x += 16) {
            varies = glm::length(shot.At(x, y) - first) > 0.05f;
        }
    }
    EXPECT_TRUE(varies);
}

// The anti-aliasing settings change edges only: the sky behind the scene, the scene and the
// interface are the same picture in each. Each shot starts from a fresh save, so the frames match.
TEST_F(ScreenshotTest, EveryAntiAliasingSettingDrawsTheSamePicture) {
    const char* modes[] = {"multisample", "smooth", "off"};
    Picture shots[3];
    for (int i = 0; i < 3; ++i) {
        std::filesystem::remove_all(dir / "data");
        std::filesystem::create_directories(dir / "data");
        const std::string file = std::string(modes[i]) + ".png";
        ASSERT_EQ(Shoot(file, false, 30, {"--anti-aliasing", modes[i]}), 0) << modes[i];
        ASSERT_TRUE(Load((dir / file).string(), shots[i]));
        ASSERT_EQ(shots[i].rgba.size(), shots[0].rgba.size());
    }
    for (int i = 1; i < 3; ++i) {
        SCOPED_TRACE(modes[i]);
        double total = 0.0;
        std::size_t far = 0;
        const std::size_t pixels = shots[0].rgba.size() / 4;
        for (std::size_t p = 0; p < pixels; ++p) {
            int worst = 0;
            for (int k = 0; k < 3; ++k) {
                const int d = std::abs(shots[i].rgba[p * 4 + k] - shots[0].rgba[p * 4 + k]);
                total += d;
                worst = std::max(worst, d);
            }
            far += worst > 48 ? 1 : 0;
        }
        // Edges move by a fraction of a pixel; anything more is another picture.
        EXPECT_LT(total / static_cast<double>(pixels * 3), 3.0);
        EXPECT_LT(static_cast<double>(far) / static_cast<double>(pixels), 0.03);
    }
    // The top row is sky (or interface) in every shot: the same colour to a step of rounding.
    for (int x = 0; x < shots[0].width; x += 7) {
        const glm::vec3 a = shots[0].At(x, shots[0].height - 1);
        for (int i = 1; i < 3; ++i) {
            EXPECT_LT(glm::length(shots[i].At(x, shots[0].height - 1) - a), 0.02f) << x;
        }
    }
}

TEST_F(ScreenshotTest, AnUnwritableScreenshotPathFailsWithAnError) {
    EXPECT_NE(GameProcess::Run(
                  {BinaryPath(), "--screenshot", (dir / "missing" / "dir" / "x.png").string(),
                   "--frames", "1", "--data-dir", (dir / "data").string()},
                  {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy",
                   "XDG_RUNTIME_DIR=" + (dir / "xdg").string()}),
              0);
}
