#include <gtest/gtest.h>

#include "platform/render/MeshFactory.h"
#include "platform/render/MeshRenderer.h"

// Seen smaller, a renderer shows its plainer meshes: the plainest one given for the size, and
// its own mesh where no plainer one is given.
TEST(MeshRendererTest, ShowsThePlainestMeshGivenForItsSizeOnScreen) {
    const auto full = MeshFactory::Share(MeshFactory::Sphere(1.0f));
    const auto distant = MeshFactory::Share(MeshFactory::Sphere(1.0f, 12, 8));
    const auto far = MeshFactory::Share(MeshFactory::Sphere(1.0f, 8, 6));
    struct Case {
        bool hasDistant, hasFar;
        float pixelsTall;
        const std::shared_ptr<const Mesh>* shown;
    };
    const Case cases[] = {
        {true, true, 200.0f, &full},    {true, true, 100.0f, &distant},
        {true, true, 50.0f, &far},      {true, true, 110.0f, &full},  // at a switch: the finer
        {true, false, 50.0f, &distant}, {false, true, 100.0f, &full},
        {false, true, 50.0f, &far},     {false, false, 1.0f, &full},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hasDistant << c.hasFar << " at " << c.pixelsTall);
        MeshRenderer r(full, {});
        if (c.hasDistant) {
            r.distantMesh = distant;
            r.distantBelowPixels = 110.0f;
        }
        if (c.hasFar) {
            r.farMesh = far;
            r.farBelowPixels = 70.0f;
        }
        EXPECT_EQ(r.MeshShownAt(c.pixelsTall), *c.shown);
    }
}
