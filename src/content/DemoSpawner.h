// Lets a demo droplet out every interval: the spawner bulges and a droplet is taken from the pool
// at the start of the next path, running toward the landing point. keepPopulation > 0 instead
// keeps that many droplets out, spread along the paths (benchmarks).
#pragma once

#include <string>
#include <vector>

#include "platform/engine/Component.h"

class Animator;
class PathCreator;
class Transform;

class DemoSpawner : public Component {
public:
    std::string dropletPoolName = "DropletBoy-Demo";
    std::vector<PathCreator*> paths;
    Transform* landing = nullptr;
    Animator* spawnerAnimator = nullptr;
    float interval = 1.0f;
    float speedMultiplier = 1.0f;
    float boostSeconds = 0.0f;  // left of a boost; the multiplier falls back to 1 after it
    int keepPopulation = 0;

    // A 1.75 times faster run for a few seconds (the demo's button).
    void Boost(float seconds);
    // Takes one droplet out at a distance along the next path.
    void SpawnOne(float startDistance = 0.0f);

    void Update() override;
    void OnDebugGui(DebugGui& gui) override;

private:
    float timer = 0.0f;
    float appliedMultiplier = 1.0f;
    std::size_t nextPath = 0;
    unsigned spreadCounter = 0;
};
