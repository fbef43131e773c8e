// The play scene on the first stage, headless, with a steady crowd of droplets running its real
// paths at the stage's real speed: each one that lands is replaced at the start of a path in the
// next frame, so runs, jumps, landings, pool returns and water rises all go on in every measured
// frame. Shared by the frame benchmarks.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>

#include "content/GameScene.h"
#include "droplets/WaterDroplet.h"
#include "gameplay/GameplayManager.h"
#include "gameplay/Stage.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/ObjectHandle.h"
#include "platform/engine/Random.h"
#include "platform/engine/Subscription.h"
#include "platform/engine/Time.h"
#include "platform/engine/WallClock.h"
#include "platform/path/PathCreator.h"
#include "platform/pool/ObjectPool.h"
#include "platform/save/SaveStore.h"

class PlayRig {
public:
    static constexpr float Frame = 1.0f / 60.0f;
    // The speed the game gives a droplet on a path at stage speed 1.
    static constexpr float PathSpeed = 5.0f;
    // A tenth of a second of play: every round holds five physics steps, so landings.
    static constexpr int FramesPerRound = 6;

    // A new game on an in-memory store with every upgrade at the given level; the game's own
    // spawner plays as in the game until a crowd is set. A rig that does not present skips the
    // work whose only effect is what a player sees, as headless runs do.
    explicit PlayRig(int upgradeLevel, bool isPresenting = true)
        : store(std::make_unique<SaveStore>("")) {
        Random::Seed(1);
        WallClock::Set(Timestamp::FromUnixSeconds(1.8e9));
        SaveStore::SetCurrent(store.get());
        store->SaveInt("currentSpawnRateLevel", upgradeLevel);
        store->SaveInt("currentDropletSizeLevel", upgradeLevel);
        store->SaveInt("currentIncomeLevel", upgradeLevel);
        store->SaveBool("hasCompletedTutorial", true);
        Time::Reset();
        Input::Reset();
        engine = std::make_unique<Engine>();
        engine->SetPresenting(isPresenting);
        GameScene::RegisterTemplates(engine->GetPool());
        engine->LoadScene(
            [](Scene& scene) { GameScene::Build(scene, GameScene::DefaultConfig()); });
        engine->SendFocus(true);
        engine->Step(Frame);
        // The rig hears of its droplets' landings as they go back to the pool, so that finding
        // them costs the rig nothing per droplet out: the frame measures the game.
        returns = ObjectPool::Get().OnReturned.Subscribe([this](GameObject& object) {
            if (crowd.erase(&object) != 0) {
                ++landed;
            }
        });
    }
    ~PlayRig() {
        engine.reset();
        SaveStore::SetCurrent(nullptr);
        WallClock::Reset();
    }
    PlayRig(const PlayRig&) = delete;
    PlayRig& operator=(const PlayRig&) = delete;

    GameplayManager& Gameplay() { return *GameplayManager::Instance; }
    Engine& GetEngine() { return *engine; }

    // Holds the crowd at `count` droplets from now on and plays until its landings are steady:
    // one droplet's life (path start to landing) is timed, then the crowd comes out evenly over
    // one such life, so that from then on about as many land in each frame as in any other. The
    // game's own spawner is held off so that the crowd stays at that size, and the pool never
    // fills.
    void KeepCrowdSteady(int count) {
        Gameplay().currentSpawnRate = 1.0e9f;
        Gameplay().activeStage->waterLevelGoal = 1.0e9f;
        crowd.clear();
        landed = 0;
        const ObjectHandle probe = SpawnDroplet()->GetHandle();
        lifeFrames = 0;
        while (IsOut(probe) && lifeFrames < 60 * 60) {
            engine->Step(Frame);
            ++lifeFrames;
        }
        std::size_t crowdSize = 0;
        for (int frame = 0; frame < lifeFrames; ++frame) {
            const std::size_t due = static_cast<std::size_t>(count) *
                                    static_cast<std::size_t>(frame + 1) /
                                    static_cast<std::size_t>(lifeFrames);
            for (; crowdSize < due; ++crowdSize) {
                crowd.insert(SpawnDroplet());
            }
            Step();
        }
        landings = 0;
    }

    // One frame: the droplets of the crowd that landed in the last one are replaced, then the
    // engine steps.
    void Step() {
        const std::int64_t replaced = landed;
        landed = 0;
        for (std::int64_t i = 0; i < replaced; ++i) {
            crowd.insert(SpawnDroplet());
        }
        landings += replaced;
        engine->Step(Frame);
    }

    // Droplets of the crowd that landed (and were replaced) since it became steady.
    std::int64_t Landings() const { return landings; }
    // Frames from a droplet's spawn to its landing, as timed by KeepCrowdSteady.
    int LifeFrames() const { return lifeFrames; }

    // Droplets out of the pool now, counted from the scene.
    int CountOut() {
        int out = 0;
        for (const auto& object : engine->GetScene().GetObjects()) {
            const WaterDroplet* droplet = object->GetComponent<WaterDroplet>();
            out += droplet != nullptr && droplet->IsActiveAndEnabled() ? 1 : 0;
        }
        return out;
    }

private:
    static bool IsOut(const ObjectHandle& handle) {
        const GameObject* droplet = handle.Get();
        return droplet != nullptr && droplet->IsActiveSelf();
    }

    // Spawns an ordinary droplet the way the game does, at the start of the stage's next path.
    GameObject* SpawnDroplet() {
        GameplayManager& gm = Gameplay();
        Stage& stage = *gm.activeStage;
        PathCreator* path = stage.GetNextPath();
        const std::string& name = gm.dropletTemplates[next++ % gm.dropletTemplates.size()];
        const VertexPath& vertexPath = path->GetPath();
        GameObject* object = ObjectPool::Get().Spawn(
            name, vertexPath.GetPointAtDistance(0.0f, EndOfPathInstruction::Stop),
            vertexPath.GetRotationAtDistance(0.0f, EndOfPathInstruction::Stop));
        WaterDroplet& droplet = *object->GetComponent<WaterDroplet>();
        if (ObjectPool::Get().HasTemplate("SpawnSplash")) {
            ObjectPool::Get().Spawn("SpawnSplash", object->transform.GetPosition(),
                                    glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        }
        droplet.StartNewPath(path, stage.stageSpeedMulti * PathSpeed, stage.jumpEndTransform,
                             &stage.stageDropletMaterials);
        droplet.speedMultiplier = gm.speedMultiplier;
        return object;
    }

    std::unique_ptr<SaveStore> store;
    std::unique_ptr<Engine> engine;
    Subscription returns;
    // The droplets of the crowd now out, and how many of them went back since the last frame.
    std::unordered_set<const GameObject*> crowd;
    std::int64_t landed = 0;
    std::size_t next = 0;
    std::int64_t landings = 0;
    int lifeFrames = 0;
};
