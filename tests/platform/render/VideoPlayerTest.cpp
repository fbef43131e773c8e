#include <gtest/gtest.h>

#include "content/PlinkwellClips.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/render/RenderTexture.h"
#include "platform/video/VideoClipLibrary.h"
#include "platform/video/VideoPlayer.h"

namespace {

constexpr float Step = 1.0f / 60.0f;

class VideoPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Time::Reset();
        VideoClip clip;
        clip.name = "Test-Two-Seconds";
        clip.length = 2.0f;
        clip.draw = [](VectorDrawList& canvas, float, glm::vec2 size) {
            canvas.Rect(size * 0.5f, size, glm::vec4(1.0f));
        };
        VideoClipLibrary::Register(clip);
        engine = std::make_unique<Engine>();
        engine->LoadScene([](Scene&) {});
        Scene& scene = engine->GetScene();
        scene.BeginBatch();
        player = &scene.CreateObject("Screen").AddComponent<VideoPlayer>();
        player->clipName = "Test-Two-Seconds";
        scene.EndBatch();
    }
    void TearDown() override {
        engine.reset();
        Time::Reset();
    }
    void Run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / Step + 0.5f); ++i) {
            engine->Step(Step);
        }
    }

    std::unique_ptr<Engine> engine;
    VideoPlayer* player = nullptr;
};

}  // namespace

TEST_F(VideoPlayerTest, PlaysInRealTimeWhileTheGameIsPaused) {
    player->Play();
    Time::timeScale = 0.0f;  // an ad pauses the game; its clip must still run
    Run(1.0f);
    EXPECT_NEAR(player->time, 1.0f, 0.02f);
    EXPECT_TRUE(player->isPlaying);
}

TEST_F(VideoPlayerTest, LoopsOrStopsAtTheEnd) {
    player->Play();
    Run(2.5f);
    EXPECT_TRUE(player->isPlaying);
    EXPECT_NEAR(player->time, 0.5f, 0.03f);
    EXPECT_FALSE(player->HasFinished());

    player->isLooping = false;
    player->Play();
    Run(2.5f);
    EXPECT_FALSE(player->isPlaying);
    EXPECT_TRUE(player->HasFinished());
    EXPECT_FLOAT_EQ(player->time, 2.0f);
}

TEST_F(VideoPlayerTest, PauseResumesWhereItWasAndStopRewinds) {
    player->Play();
    Run(0.5f);
    player->Pause();
    Run(0.5f);
    EXPECT_NEAR(player->time, 0.5f, 0.02f);
    player->Play();
    Run(0.5f);
    EXPECT_NEAR(player->time, 1.0f, 0.03f);
    player->Stop();
    EXPECT_FALSE(player->isPlaying);
    EXPECT_EQ(player->time, 0.0f);
    player->Play();
    EXPECT_EQ(player->time, 0.0f);
}

TEST_F(VideoPlayerTest, AnUnknownClipRunsOnWithNoLength) {
    player->clipName = "NoSuchClip";
    player->isLooping = false;
    player->Play();
    Run(0.5f);
    EXPECT_EQ(player->GetLength(), 0.0f);
    EXPECT_TRUE(player->isPlaying);
}

TEST(VideoClipsTest, TheGamesClipsAreRegisteredAndDrawSomethingAllAlongTheirLength) {
    PlinkwellClips::Register();
    for (const char* name :
         {PlinkwellClips::AboutPlinkwell, PlinkwellClips::GoldenRushPreview,
          PlinkwellClips::ChubbyPartyPreview, PlinkwellClips::SpeedFrenzyPreview}) {
        SCOPED_TRACE(name);
        const VideoClip* clip = VideoClipLibrary::Find(name);
        ASSERT_NE(clip, nullptr);
        ASSERT_TRUE(clip->draw);
        EXPECT_GT(clip->length, 0.0f);
        for (float t = 0.0f; t <= clip->length; t += clip->length / 8.0f) {
            VectorDrawList canvas;
            clip->draw(canvas, t, clip->size);
            EXPECT_GT(canvas.shapes.size(), 3u);
        }
    }
}

TEST(RenderTextureTest, IdsAreUniqueFoundAndReleased) {
    RenderTexture::ReleaseAll();
    const int a = RenderTexture::Create(256, 128, "shop-preview");
    const int b = RenderTexture::CreateStill(100000, 0, "AboutPlinkwell", 1.5f);
    EXPECT_NE(a, b);
    EXPECT_GT(a, 0);
    ASSERT_NE(RenderTexture::Find(b), nullptr);
    EXPECT_EQ(RenderTexture::Find(b)->width, 4096);
    EXPECT_EQ(RenderTexture::Find(b)->height, 1);
    EXPECT_EQ(RenderTexture::Find(b)->stillClip, "AboutPlinkwell");
    EXPECT_EQ(RenderTexture::FindByName("shop-preview"), a);
    RenderTexture::Release(a);
    EXPECT_EQ(RenderTexture::Find(a), nullptr);
    EXPECT_EQ(RenderTexture::FindByName("shop-preview"), -1);
    // A released id is never handed out again.
    EXPECT_NE(RenderTexture::Create(8, 8), a);
    RenderTexture::ReleaseAll();
}
