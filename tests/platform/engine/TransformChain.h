// A root, a middle child and a leaf under it, and another root to re-parent to: the chain that the
// tests of what transforms and colliders keep move about piece by piece.
#pragma once

#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"

struct TransformChain {
    TransformChain() {
        leaf.localPosition = {1.0f, 2.0f, 3.0f};
        other.localPosition = {-4.0f, 0.0f, 0.0f};
    }

    Scene scene;
    Transform& root = scene.CreateObject("root").transform;
    Transform& middle = scene.CreateObject("middle", &root).transform;
    Transform& leaf = scene.CreateObject("leaf", &middle).transform;
    Transform& other = scene.CreateObject("other").transform;
};
