// Draws a mesh at its object's transform with one material per sub-mesh (the last material repeats
// for extra sub-meshes). Active renderers are listed for the renderer, which only reads them.
#pragma once

#include <memory>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

class MeshRenderer : public Component {
public:
    std::shared_ptr<const Mesh> mesh;
    std::vector<Material> materials;  // a droplet has two: body and accent
    bool castsShadow = true;          // a soft blob under it on the ground
    bool isVisible = true;
    // Drawn again over the interface wherever an image lets such meshes through
    // (Image::letsRaisedMeshesThrough), so that the interface there does not hide it.
    bool staysOverInterface = false;
    float shadowScale = 1.0f;  // blob size relative to the mesh's footprint
    // Drawn after the other opaque meshes, whatever its distance: it lies behind most of them
    // (the ground), so the parts they hide cost no shading.
    bool isBackdrop = false;
    // A plainer copy of the mesh (fewer, bigger triangles, the same shape and sub-meshes), drawn
    // instead while the mesh shows less than distantBelowPixels tall: tiny triangles cost a
    // software renderer as much as big ones.
    std::shared_ptr<const Mesh> distantMesh;
    float distantBelowPixels = 0.0f;
    // Plainer still, drawn instead while it shows less than farBelowPixels tall (set it below
    // distantBelowPixels): a droplet in a far crowd is a few dozen pixels.
    std::shared_ptr<const Mesh> farMesh;
    float farBelowPixels = 0.0f;

    MeshRenderer() = default;
    MeshRenderer(std::shared_ptr<const Mesh> shownMesh, std::vector<Material> shownMaterials)
        : mesh(std::move(shownMesh)), materials(std::move(shownMaterials)) {}

    void OnEnable() override;
    void OnDisable() override;

    // The mesh drawn while it shows `pixelsTall` pixels tall: the plainest one given for that size.
    const std::shared_ptr<const Mesh>& MeshShownAt(float pixelsTall) const;

    // The renderers enabled in active objects, in no fixed order.
    static const std::vector<MeshRenderer*>& GetActive();

private:
    std::size_t slot = 0;
    static std::vector<MeshRenderer*> active;
};
