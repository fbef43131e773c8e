/*
 * Climbs the parent chain from the component's own transform, so the innermost Stage wins; running
 * out of parents gives null.
 */
#include "props/WaterReveal.h"

#include "gameplay/Stage.h"
#include "platform/engine/GameObject.h"

namespace WaterReveal {

Stage* FindEnclosingStage(const Component& component) {
    for (const Transform* t = &component.GetTransform(); t != nullptr; t = t->GetParent()) {
        if (Stage* stage = t->GetGameObject().GetComponent<Stage>()) {
            return stage;
        }
    }
    return nullptr;
}

}  // namespace WaterReveal
