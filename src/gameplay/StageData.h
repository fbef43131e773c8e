// The plain values of one stage template, readable without building the stage: the gameplay reads
// the stage before a bonus stage through them, and the world menu reads pictures.
#pragma once

#include <string>

struct StageData {
    std::string name;
    float waterLevelGoal = 0.0f;
    float levelReward = 0.0f;
    bool isBonusStage = false;
    float levelCompleteDelay = 0.0f;
    float stageSpeedMulti = 1.0f;
    float stageSpecificDropletScale = 1.0f;
    std::string bonusStageVideoClip;  // clip name; empty for none
    std::string stageSprite;          // picture name for the world menu
};
