/*
 * Plays clips on a VideoPlayer in a real engine, stepped at a fixed 60 frames a second, and checks
 * its clock, its end and the scene it builds for a live clip. A clip is first registered in
 * VideoClipLibrary and the player then finds it by name; a drawn clip paints a canvas, while a
 * live one builds a set that a camera films into a texture. Two further tests, without the
 * fixture, cover the game's own clips and the table of render textures.
 */
#include <gtest/gtest.h>

#include "content/PlinkwellClips.h"
#include "platform/engine/Camera.h"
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
        // The time scale is static and one test sets it to zero, so it is reset both before and
        // after each test.
        Time::Reset();
        VideoClip clip;
        clip.name = "Test-Two-Seconds";
        clip.length = 2.0f;
        // The canvas is filled whatever the time, since these tests look at the player's clock and
        // not at the picture.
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
        // Adding 0.5 rounds to the nearest step: 0.5 seconds is 30 steps, even if the division
        // comes out a hair under 30.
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
    // The tolerance is a little more than one step of 0.0167 seconds.
    EXPECT_NEAR(player->time, 1.0f, 0.02f);
    EXPECT_TRUE(player->isPlaying);
}

TEST_F(VideoPlayerTest, LoopsOrStopsAtTheEnd) {
    player->Play();
    Run(2.5f);
    EXPECT_TRUE(player->isPlaying);
    // Looping is on by default: 2.5 seconds into a 2-second clip is 0.5 into its second round.
    EXPECT_NEAR(player->time, 0.5f, 0.03f);
    EXPECT_FALSE(player->HasFinished());

    player->isLooping = false;
    player->Play();
    // The run is longer than the whole clip, so the end is passed wherever Play started from. The
    // time then rests on the length and does not run past it.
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
    // Stop rewinds at once, with no step in between, while Pause above kept the position.
    EXPECT_EQ(player->time, 0.0f);
    player->Play();
    EXPECT_EQ(player->time, 0.0f);
}

TEST_F(VideoPlayerTest, AnUnknownClipRunsOnWithNoLength) {
    player->clipName = "NoSuchClip";
    player->isLooping = false;
    player->Play();
    Run(0.5f);
    // A length of zero stands for unknown, not for already over, so the player goes on even with
    // looping off.
    EXPECT_EQ(player->GetLength(), 0.0f);
    EXPECT_TRUE(player->isPlaying);
}

namespace {

// A live set's actor: counts its frames and says when it is gone. Static, since the clip stays
// registered after the test.
int setFrames = 0;
bool isSetGone = false;
class SetActor : public Component {
public:
    void Update() override { ++setFrames; }
    void OnDestroy() override { isSetGone = true; }
};

}  // namespace

TEST_F(VideoPlayerTest, ALiveClipsSetRunsWhilePlayingIsFilmedOffscreenAndFreedWhenDisabled) {
    int& frames = setFrames;
    bool& isGone = isSetGone;
    frames = 0;
    isGone = false;
    VideoClip live;
    live.name = "Test-Live";
    // A live clip supplies a builder in place of a draw function, and its objects go into the
    // scene handed to it.
    live.buildSet = [](Scene& set) {
        set.CreateObject("SetCamera").AddComponent<Camera>();
        set.CreateObject("Actor").AddComponent<SetActor>();
    };
    VideoClipLibrary::Register(live);
    Scene& scene = engine->GetScene();
    scene.BeginBatch();
    Camera& gameCamera = scene.CreateObject("GameCamera").AddComponent<Camera>();
    scene.EndBatch();
    // Counted before Play, so a set object that landed in the game's scene would raise the number.
    const std::size_t gameObjects = scene.ObjectCount();

    player->clipName = "Test-Live";
    player->targetTextureId = 7;
    player->Play();
    Run(0.5f);
    ASSERT_NE(player->GetLiveSet(), nullptr);
    ASSERT_NE(player->GetLiveSetCamera(), nullptr);
    EXPECT_NEAR(frames, 30, 2) << "the set's objects run every frame";
    EXPECT_EQ(player->GetLiveSetCamera()->targetTextureId, 7);
    EXPECT_EQ(Camera::GetMain(), &gameCamera) << "the set's camera films only its texture";
    EXPECT_EQ(scene.ObjectCount(), gameObjects) << "the set is not part of the game's scene";

    player->GetGameObject().SetActive(false);
    // No step runs after SetActive, so the set must be destroyed within that call.
    EXPECT_TRUE(isGone);
    EXPECT_EQ(player->GetLiveSet(), nullptr);
    Run(0.2f);
    // Another 12 steps have run; a set still alive would have counted to about 42.
    EXPECT_NEAR(frames, 30, 2);

    // Shown again, it builds a fresh set; another clip frees it.
    isGone = false;
    player->GetGameObject().SetActive(true);
    player->Play();
    Run(0.1f);
    EXPECT_NE(player->GetLiveSet(), nullptr);
    // Changing the name is enough: the player drops the old set during the next steps, without a
    // new Play.
    player->clipName = "Test-Two-Seconds";
    Run(0.1f);
    EXPECT_TRUE(isGone);
    EXPECT_EQ(player->GetLiveSet(), nullptr);
    EXPECT_EQ(player->GetLiveSetCamera(), nullptr);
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
        // Samples the clip about every eighth of its length, the start included, so a stretch that
        // draws next to nothing is noticed.
        for (float t = 0.0f; t <= clip->length; t += clip->length / 8.0f) {
            VectorDrawList canvas;
            clip->draw(canvas, t, clip->size);
            EXPECT_GT(canvas.shapes.size(), 3u);
        }
    }
}

TEST(RenderTextureTest, IdsAreUniqueFoundAndReleased) {
    // The table of textures is shared by the whole process, so it is emptied before and after.
    RenderTexture::ReleaseAll();
    const int a = RenderTexture::Create(256, 128, "shop-preview");
    const int b = RenderTexture::CreateStill(100000, 0, "AboutPlinkwell", 1.5f);
    EXPECT_NE(a, b);
    EXPECT_GT(a, 0);
    ASSERT_NE(RenderTexture::Find(b), nullptr);
    // Sizes are held between 1 and 4096: the width of 100000 is cut down and the height of 0
    // raised.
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
