/*
 * Feeds pooled droplets onto the paths in turn and keeps their speed in step with the boost.
 * Update first runs the boost down, then hands a changed multiplier to the droplets already out,
 * and only then spawns, either to hold a population or on a timer. Boost just sets the fields that
 * Update acts on.
 */
#include "content/DemoSpawner.h"

#include "content/DemoDroplet.h"
#include "platform/animation/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/path/PathCreator.h"
#include "platform/pool/ObjectPool.h"
#include "platform/ui/DebugGui.h"

void DemoSpawner::Boost(float seconds) {
    // A second boost replaces the time left, it doesn't add to it.
    boostSeconds = seconds;
    speedMultiplier = 1.75f;
}

void DemoSpawner::SpawnOne(float startDistance) {
    if (paths.empty() || landing == nullptr) {
        return;
    }
    PathCreator& path = *paths[nextPath % paths.size()];
    ++nextPath;
    const VertexPath& curve = path.GetPath();
    GameObject* droplet = ObjectPool::Get().Spawn(
        dropletPoolName, curve.GetPointAtDistance(startDistance, EndOfPathInstruction::Stop),
        curve.GetRotationAtDistance(startDistance, EndOfPathInstruction::Stop));
    if (droplet == nullptr) {
        return;
    }
    if (auto* run = droplet->GetComponent<DemoDroplet>()) {
        run->StartPath(path, *landing, startDistance);
        // Update pushes the multiplier only when it changes, so a droplet let out mid-boost must
        // get it here.
        run->speedMultiplier = speedMultiplier;
    }
}

void DemoSpawner::Update() {
    const float dt = Time::deltaTime;
    if (boostSeconds > 0.0f) {
        boostSeconds -= dt;
        if (boostSeconds <= 0.0f) {
            speedMultiplier = 1.0f;
        }
    }
    if (speedMultiplier != appliedMultiplier) {
        appliedMultiplier = speedMultiplier;
        for (GameObject* out : ObjectPool::Get().GetSpawned(dropletPoolName)) {
            if (auto* run = out->GetComponent<DemoDroplet>()) {
                run->speedMultiplier = speedMultiplier;
            }
        }
    }
    if (keepPopulation > 0) {
        ObjectPool& pool = ObjectPool::Get();
        while (static_cast<int>(pool.CountSpawned(dropletPoolName)) < keepPopulation) {
            // Spread the first crowd along the paths; later ones start at the beginning.
            const float spread = static_cast<float>((spreadCounter * 37u) % 100u) / 100.0f;
            // Steps of 37 modulo 100 scatter the starts: counters 0 to 3 give 0, 0.37, 0.74 and
            // 0.11 of the first path's length, whichever path SpawnOne takes next.
            const float start = spreadCounter < static_cast<unsigned>(keepPopulation)
                                    ? spread * paths.front()->GetPath().GetLength()
                                    : 0.0f;
            ++spreadCounter;
            SpawnOne(start);
        }
        return;
    }
    // A boost shortens the wait too: at 1.75 an interval of 1 s passes in about 0.57 s.
    timer += dt * speedMultiplier;
    if (timer >= interval) {
        // Subtracting keeps the overshoot: 1.02 against an interval of 1 leaves 0.02 for the next
        // round.
        timer -= interval;
        if (spawnerAnimator != nullptr) {
            spawnerAnimator->SetTrigger("bulge");
        }
        SpawnOne();
    }
}

void DemoSpawner::OnDebugGui(DebugGui& gui) {
    gui.Box({10.0f, 10.0f, 230.0f, 118.0f}, "Demo");
    gui.Label({22.0f, 38.0f, 210.0f, 24.0f},
              "Droplets out: " + std::to_string(ObjectPool::Get().CountSpawned(dropletPoolName)));
    if (gui.Button({22.0f, 70.0f, 206.0f, 44.0f}, "Boost 5 s")) {
        Boost(5.0f);
    }
}
