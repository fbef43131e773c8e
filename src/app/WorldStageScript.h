// One slot of the world map: the stage's picture with the markers of the current stage and of the
// next, still locked one; stages further on show as black silhouettes.
#pragma once

#include <string>

#include "platform/engine/Component.h"

class GameObject;
class Image;
class Text;

class WorldStageScript : public Component {
public:
    Image* stageImage = nullptr;
    GameObject* activeStageGO = nullptr;
    GameObject* lockedStageGO = nullptr;
    // The caption under the picture; optional.
    Text* stageNameTMP = nullptr;

    void SetupWorldStage(const std::string& stageSprite, bool isActiveStage, bool isLockedStage,
                         bool isHiddenStage);
    // The caption: the stage's name with its words spaced ("NightGarden" reads "Night Garden"),
    // or "???" while the stage is still a silhouette.
    void ShowStageName(const std::string& stageName, bool isHiddenStage);

    // What the slot shows, for automation and tests.
    bool IsPictureShown() const;
    bool IsCurrent() const;
    bool IsLocked() const;
    bool IsHidden() const;

    static std::string SpacedName(const std::string& name);
};
