#include "content/StagePictures.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

#include "gameplay/Stage.h"
#include "platform/engine/Camera.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Transform.h"
#include "platform/render/RenderTexture.h"

namespace {
// How full the pool is in a picture: enough water to read as this stage's pool.
constexpr float PictureWaterShare = 0.6f;
// The stage's camera frames the play for a portrait screen; the wide picture keeps its aim and
// narrows its view to about this many units either side of the pool, at the pool's distance.
constexpr float PictureHalfWidth = 6.5f;
// The texture's colour until its picture is drawn: a soft blue-grey.
const glm::vec4 Waiting{0.55f, 0.7f, 0.8f, 1.0f};
}  // namespace

namespace StagePictures {

void BuildPictureScene(Scene& scene, const StageTemplate& stage) {
    if (!stage.build) {
        return;
    }
    GameObject& root =
        scene.Instantiate(stage.build, glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    Stage* built = root.GetComponent<Stage>();
    if (built != nullptr && built->waterPlane != nullptr) {
        glm::vec3 position = built->waterPlane->GetPosition();
        position.y = built->waterStartPos.y +
                     (built->waterEndPos.y - built->waterStartPos.y) * PictureWaterShare;
        built->waterPlane->SetPosition(position);
        if (built->stageCam != nullptr) {
            const float distance =
                glm::length(position - built->stageCam->GetTransform().GetPosition());
            const float aspect =
                static_cast<float>(PictureSize.x) / static_cast<float>(PictureSize.y);
            const float halfHeight = PictureHalfWidth / aspect;
            built->stageCam->fieldOfView =
                glm::degrees(2.0f * std::atan(halfHeight / std::max(distance, 1.0f)));
        }
    }
}

void Request(const std::vector<StageTemplate>& stages) {
    for (const StageTemplate& stage : stages) {
        const std::string& name = stage.data.stageSprite;
        if (name.empty() || !stage.build || RenderTexture::FindByName(name) >= 0) {
            continue;
        }
        const StageTemplate copy = stage;
        RenderTexture::CreateStillScene(
            PictureSize.x, PictureSize.y, name,
            [copy](Scene& scene) { BuildPictureScene(scene, copy); }, Waiting);
    }
}

}  // namespace StagePictures
