// The stages' pictures on the world map: each stage template, built in a scene of its own and
// photographed through its camera with the pool partly filled, into a texture named after the
// stage's picture (Stage.stageSprite). Asked for when the map first opens; made once per launch.
#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "gameplay/StageTemplate.h"

namespace StagePictures {

inline constexpr glm::ivec2 PictureSize{376, 180};

// Makes the picture texture of every stage that has a picture name and no texture yet. The
// renderer draws them a few per frame; without a renderer (headless) they stay undrawn.
void Request(const std::vector<StageTemplate>& stages);

// Builds one stage into `scene` as its picture shows it.
void BuildPictureScene(Scene& scene, const StageTemplate& stage);

}  // namespace StagePictures
