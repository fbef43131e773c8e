// A scene built for a picture lives only as long as the picture: the game's camera, look and
// events are the game's own again once it is dropped.
#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/Camera.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/ScenePicture.h"

namespace {

Event<> GameEvent;

// Joins the game's event while enabled, as a stage does.
class Listener : public Component {
public:
    static int heard;
    void OnEnable() override {
        Listen(GameEvent, [] { ++heard; });
    }
};
int Listener::heard = 0;

TEST(ScenePictureTest, ThePictureSceneLeavesNoTraceInTheGame) {
    RenderSettings::Reset();
    RenderSettings::fogStart = 11.0f;
    RenderSettings::shadowDistance = 25.0f;
    Scene game;
    game.BeginBatch();
    Camera& gameCamera = game.CreateObject("GameCamera").AddComponent<Camera>();
    game.EndBatch();
    ASSERT_EQ(Camera::GetMain(), &gameCamera);
    Listener::heard = 0;
    {
        const ScenePicture picture([](Scene& scene) {
            scene.BeginBatch();
            scene.CreateObject("Prop").AddComponent<Listener>();
            GameObject& off = scene.CreateObject("SpareCamera");
            off.AddComponent<Camera>();
            off.SetActive(false);
            scene.CreateObject("PictureCamera").AddComponent<Camera>();
            scene.EndBatch();
            // Building a stage sets its own look, as the stage kit does.
            RenderSettings::Reset();
            RenderSettings::fogStart = 3.0f;
        });
        ASSERT_NE(picture.GetCamera(), nullptr);
        EXPECT_EQ(picture.GetCamera()->GetGameObject().name, "PictureCamera");
        EXPECT_EQ(RenderSettings::fogStart, 3.0f);  // drawn with the picture's look
        GameEvent.Raise();
        EXPECT_EQ(Listener::heard, 1);
    }
    EXPECT_EQ(RenderSettings::fogStart, 11.0f);
    EXPECT_EQ(RenderSettings::shadowDistance, 25.0f);
    EXPECT_EQ(Camera::GetMain(), &gameCamera);
    GameEvent.Raise();
    EXPECT_EQ(Listener::heard, 1);
    RenderSettings::Reset();
}

TEST(ScenePictureTest, ASceneWithoutACameraHasNothingToPhotograph) {
    const ScenePicture empty([](Scene& scene) { scene.CreateObject("Lonely"); });
    EXPECT_EQ(empty.GetCamera(), nullptr);
    const ScenePicture none(nullptr);
    EXPECT_EQ(none.GetCamera(), nullptr);
}

}  // namespace
