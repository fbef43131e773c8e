// One entry of the stage list: the stage's plain values and the builder that makes its scene
// object (a root carrying a Stage component whose fields agree with `data`).
#pragma once

#include "gameplay/StageData.h"
#include "platform/engine/Scene.h"

struct StageTemplate {
    StageData data;
    Scene::Template build;
};
