/*
 * Writes one stage's picture, markers and caption into a map slot and reads them back. No separate
 * state is kept: the queries look at the image colour and the marker objects that SetupWorldStage
 * set. A widget that is not assigned is skipped when writing and makes its query answer false.
 */
#include "app/WorldStageScript.h"

#include <cctype>

#include "platform/engine/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace {
const glm::vec4 Untinted{1.0f, 1.0f, 1.0f, 1.0f};
// IsHidden recognises a silhouette by exactly this colour, so no visible picture may be tinted
// with it.
const glm::vec4 Silhouette{0.0f, 0.0f, 0.0f, 1.0f};
}  // namespace

void WorldStageScript::SetupWorldStage(const std::string& stageSprite, bool isActiveStage,
                                       bool isLockedStage, bool isHiddenStage) {
    if (stageImage != nullptr) {
        stageImage->sprite = stageSprite;
        stageImage->color = isHiddenStage ? Silhouette : Untinted;
    }
    if (activeStageGO != nullptr) {
        activeStageGO->SetActive(isActiveStage);
    }
    if (lockedStageGO != nullptr) {
        lockedStageGO->SetActive(isLockedStage);
    }
}

void WorldStageScript::ShowStageName(const std::string& stageName, bool isHiddenStage) {
    if (stageNameTMP != nullptr) {
        stageNameTMP->text = isHiddenStage ? "???" : SpacedName(stageName);
    }
}

bool WorldStageScript::IsPictureShown() const {
    return GetGameObject().IsActiveSelf() && stageImage != nullptr && !stageImage->sprite.empty() &&
           !IsHidden();
}

bool WorldStageScript::IsCurrent() const {
    return activeStageGO != nullptr && activeStageGO->IsActiveSelf();
}

bool WorldStageScript::IsLocked() const {
    return lockedStageGO != nullptr && lockedStageGO->IsActiveSelf();
}

bool WorldStageScript::IsHidden() const {
    return stageImage != nullptr && stageImage->color == Silhouette;
}

std::string WorldStageScript::SpacedName(const std::string& name) {
    std::string spaced;
    for (std::size_t i = 0; i < name.size(); ++i) {
        // The character tests are undefined for negative values, which a plain char can hold,
        // hence the unsigned cast.
        const auto c = static_cast<unsigned char>(name[i]);
        const auto before = i > 0 ? static_cast<unsigned char>(name[i - 1]) : ' ';
        // A space goes only between a lower-case letter and a capital, so "OldABCPool" becomes
        // "Old ABCPool".
        if (i > 0 && std::isupper(c) != 0 && std::islower(before) != 0) {
            spaced += ' ';
        }
        spaced += name[i];
    }
    return spaced;
}
