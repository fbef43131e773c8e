// Every stage's world-map picture: its scene builds on its own, the camera frames the pool in the
// picture's wide shape, and the pool shows water.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/PlinkwellClips.h"
#include "content/StageCatalog.h"
#include "content/StagePictures.h"
#include "gameplay/Stage.h"
#include "platform/engine/Camera.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Screen.h"
#include "platform/render/ScenePicture.h"

namespace {

std::vector<StageTemplate> AllStages() {
    std::vector<StageTemplate> stages = StageCatalog::NormalStages();
    for (StageTemplate& bonus : StageCatalog::BonusStages()) {
        stages.push_back(std::move(bonus));
    }
    return stages;
}

TEST(StagePicturesTest, EveryStagePictureFramesItsPoolWithWaterInIt) {
    PlinkwellClips::Register();
    const int savedWidth = Screen::width;
    const int savedHeight = Screen::height;
    // The camera's own projection takes the screen's shape: give it the picture's.
    Screen::width = StagePictures::PictureSize.x;
    Screen::height = StagePictures::PictureSize.y;
    for (const StageTemplate& stage : AllStages()) {
        SCOPED_TRACE(stage.data.name);
        ASSERT_FALSE(stage.data.stageSprite.empty());
        const ScenePicture picture(
            [&stage](Scene& scene) { StagePictures::BuildPictureScene(scene, stage); });
        const Camera* camera = picture.GetCamera();
        ASSERT_NE(camera, nullptr);
        const Stage* built = nullptr;
        for (const auto& object : picture.GetScene().GetObjects()) {
            built = built != nullptr ? built : object->GetComponent<Stage>();
        }
        ASSERT_NE(built, nullptr);
        ASSERT_NE(built->waterPlane, nullptr);
        const glm::vec3 water = built->waterPlane->GetPosition();
        EXPECT_GT(water.y, built->waterStartPos.y);
        EXPECT_LT(water.y, built->waterEndPos.y);
        // The pool sits in the picture, not at its edge, and fills a fair part of it.
        const glm::vec3 centre = camera->WorldToViewportPoint(water);
        EXPECT_GT(centre.x, 0.25f);
        EXPECT_LT(centre.x, 0.75f);
        EXPECT_GT(centre.y, 0.1f);
        EXPECT_LT(centre.y, 0.9f);
        EXPECT_GT(centre.z, 0.0f);
        const glm::vec3 side = camera->WorldToViewportPoint(water + glm::vec3(2.0f, 0.0f, 0.0f));
        EXPECT_GT(side.x - centre.x, 0.1f) << "the pool is a speck in the picture";
    }
    Screen::width = savedWidth;
    Screen::height = savedHeight;
}

}  // namespace
