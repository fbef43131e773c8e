#include "platform/render/MeshRenderer.h"

#include <algorithm>

std::vector<MeshRenderer*> MeshRenderer::active;

void MeshRenderer::OnEnable() {
    slot = active.size();
    active.push_back(this);
}

void MeshRenderer::OnDisable() {
    // Swap-remove keeps leaving O(1): a thousand droplets go in and out of the pool each minute.
    if (slot < active.size() && active[slot] == this) {
        active[slot] = active.back();
        active[slot]->slot = slot;
        active.pop_back();
        return;
    }
    std::erase(active, this);
}

const std::shared_ptr<const Mesh>& MeshRenderer::MeshShownAt(float pixelsTall) const {
    if (farMesh && pixelsTall < farBelowPixels) {
        return farMesh;
    }
    if (distantMesh && pixelsTall < distantBelowPixels) {
        return distantMesh;
    }
    return mesh;
}

const std::vector<MeshRenderer*>& MeshRenderer::GetActive() {
    return active;
}
