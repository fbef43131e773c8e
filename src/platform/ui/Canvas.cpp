/*
 * Keeps a shared list of enabled canvases and works out which canvases start a draw order of their
 * own.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>

#include "platform/engine/GameObject.h"

namespace {
std::vector<Canvas*>& EnabledCanvases() {
    static std::vector<Canvas*> canvases;
    return canvases;
}
}  // namespace

void Canvas::OnEnable() {
    EnabledCanvases().push_back(this);
}

void Canvas::OnDisable() {
    std::erase(EnabledCanvases(), this);
}

bool Canvas::IsSortingRoot() const {
    if (overrideSorting) {
        return true;
    }
    // Starts at the parent, so a canvas does not find itself.
    for (const Transform* t = GetTransform().GetParent(); t != nullptr; t = t->GetParent()) {
        if (t->GetGameObject().GetComponent<Canvas>() != nullptr) {
            return false;
        }
    }
    return true;
}

const std::vector<Canvas*>& Canvas::GetEnabledCanvases() {
    return EnabledCanvases();
}
