// A full stage holds about a thousand kinematic droplets running their paths past a handful of
// trigger volumes; one physics step of that must stay well under 0.2 ms. The baseline is the bare
// arithmetic of the same overlap tests on flat arrays, so the ratio shows the world's overhead.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/engine/Scene.h"
#include "platform/physics/PhysicsWorld.h"

namespace {

constexpr int kDroplets = 1000;
constexpr int kTriggers = 5;

glm::vec3 DropletPlace(int i, int frame) {
    const float t = static_cast<float>(i) * 0.37f + static_cast<float>(frame) * 0.01f;
    return glm::vec3(std::fmod(t, 20.0f) - 10.0f, 1.0f + std::sin(t) * 0.5f,
                     static_cast<float>(i % 40) * 0.25f - 5.0f);
}

glm::vec3 TriggerPlace(int i) {
    return glm::vec3(static_cast<float>(i) * 4.0f - 8.0f, 0.0f, 0.0f);
}

struct Stage {
    PhysicsWorld world;
    Scene scene;
    std::vector<GameObject*> droplets;

    Stage() {
        PhysicsWorld::SetCurrent(&world);
        scene.BeginBatch();
        GameObject& holder = scene.CreateObject("Droplets");
        for (int i = 0; i < kTriggers; ++i) {
            GameObject& zone = scene.CreateObject("zone");
            zone.tag = i == 0 ? "Water" : "JumpAnimTrigger";
            zone.transform.localPosition = TriggerPlace(i);
            Collider& collider = zone.AddComponent<Collider>();
            collider.isTrigger = true;
            collider.shape = ColliderShape::Box;
            collider.size = glm::vec3(2.0f, 1.0f, 3.0f);
        }
        for (int i = 0; i < kDroplets; ++i) {
            // Half are pooled under a holder, as spawned droplets can be.
            GameObject& droplet =
                scene.CreateObject("droplet", i % 2 == 0 ? &holder.transform : nullptr);
            droplet.tag = "Player";
            droplet.AddComponent<Rigidbody>().isKinematic = true;
            droplet.AddComponent<Collider>().radius = 0.2f;
            droplets.push_back(&droplet);
        }
        scene.EndBatch();
    }
    ~Stage() { PhysicsWorld::SetCurrent(nullptr); }

    void Move(int frame) {
        for (int i = 0; i < kDroplets; ++i) {
            droplets[static_cast<std::size_t>(i)]->transform.localPosition = DropletPlace(i, frame);
        }
    }
};

void BM_FlatOverlapBaseline(benchmark::State& state) {
    std::vector<glm::vec3> spheres(kDroplets);
    std::vector<glm::vec3> boxes(kTriggers);
    for (int i = 0; i < kTriggers; ++i) {
        boxes[static_cast<std::size_t>(i)] = TriggerPlace(i);
    }
    const glm::vec3 half(1.0f, 0.5f, 1.5f);
    int frame = 0;
    std::int64_t inside = 0;
    for (auto _ : state) {
        ++frame;
        for (int i = 0; i < kDroplets; ++i) {
            spheres[static_cast<std::size_t>(i)] = DropletPlace(i, frame);
        }
        for (const glm::vec3& s : spheres) {
            for (const glm::vec3& b : boxes) {
                const glm::vec3 d = s - glm::clamp(s, b - half, b + half);
                inside += glm::dot(d, d) <= 0.04f ? 1 : 0;
            }
        }
        benchmark::DoNotOptimize(inside);
    }
}
BENCHMARK(BM_FlatOverlapBaseline);

void BM_PhysicsStepThousandDroplets(benchmark::State& state) {
    Stage stage;
    int frame = 0;
    for (auto _ : state) {
        stage.Move(++frame);
        stage.world.StepOnce();
    }
}
BENCHMARK(BM_PhysicsStepThousandDroplets);

// The droplets stand still: the step alone, without the cost of placing them.
void BM_PhysicsStepOnly(benchmark::State& state) {
    Stage stage;
    stage.Move(1);
    for (auto _ : state) {
        stage.world.StepOnce();
    }
}
BENCHMARK(BM_PhysicsStepOnly);

}  // namespace

BENCHMARK_MAIN();
