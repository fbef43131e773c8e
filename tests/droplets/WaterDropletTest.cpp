/*
 * Runs the real game loop through the fixture and checks how a pooled droplet behaves from leaving
 * the pool to going back into it. The tests set `config` first, launch, then put droplets on a
 * path by hand and advance frames, so timing follows from path length and speed. Spawning and
 * `StartNewPath` are separate steps, and several checks depend on what happens in which one. Since
 * droplets are reused, many tests take the same object out twice to see that nothing of its
 * previous life remains.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <vector>

#include "content/DropletTemplates.h"
#include "gameplay/CoreLoopFixture.h"
#include "platform/animation/Animator.h"
#include "platform/grass/GrassActor.h"
#include "platform/grass/GrassPhysics.h"
#include "platform/path/PathCreator.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleSystem.h"

namespace {

class WaterDropletTest : public CoreLoopFixture {
protected:
    // Spawn rates count droplets per minute, so 0.001 means one every 60,000 s and no timed spawn
    // falls within a test. The rate has to be set before `Launch`.
    void LaunchQuiet() {
        config.upgrades.baseSpawnRate = 0.001f;  // only the start-up spawn
        Launch();
    }

    // Gives the running stage a grass field, as a grassy stage has.
    GrassPhysics& GrowGrass() {
        // Needs a launched game, because the field is hung on the active stage. Droplets already
        // running are not registered by this; a droplet finds the grass when its path starts, so
        // call it before spawning the droplets under test.
        GameObject& field = engine->GetScene().CreateObject("Grass");
        GrassPhysics& grass = field.AddComponent<GrassPhysics>();
        gm().activeStage->grassPhysics = &grass;
        return grass;
    }

    // A droplet taken from the pool and put on the stage's first path by hand.
    WaterDroplet& SpawnOnPath(PathCreator& path, float speed = 5.0f) {
        // The order matters: the pool hands out an active droplet at the start of the path, and
        // only `StartNewPath` sets it running with the stage's landing point and materials. The
        // game must be launched, and `path` must outlive the run.
        const VertexPath& vertexPath = path.GetPath();
        GameObject* object = ObjectPool::Get().Spawn(
            DropletTemplates::OrdinaryDroplet,
            vertexPath.GetPointAtDistance(0.0f, EndOfPathInstruction::Stop), glm::quat(1, 0, 0, 0));
        WaterDroplet& droplet = *object->GetComponent<WaterDroplet>();
        droplet.StartNewPath(&path, speed, gm().activeStage->jumpEndTransform,
                             &gm().activeStage->stageDropletMaterials);
        return droplet;
    }
};

TEST_F(WaterDropletTest, TheMultiplierScalesTheRunAndShowsSpeedLines) {
    LaunchQuiet();
    PathCreator& path = *gm().activeStage->stagePaths[0];
    struct Case {
        float multiplier;
        bool hasSpeedLines;
    };
    // 30 frames are half a second, so at speed 5 the expected distances are 2.5, 4.375 and 0. The
    // last case shows that a multiplier of zero holds the droplet still without showing lines.
    for (const Case c : {Case{1.0f, false}, Case{1.75f, true}, Case{0.0f, false}}) {
        WaterDroplet& droplet = SpawnOnPath(path);
        droplet.speedMultiplier = c.multiplier;
        Frames(30);
        EXPECT_NEAR(droplet.distanceTravelled, 5.0f * 0.5f * c.multiplier, 1e-4f) << c.multiplier;
        EXPECT_EQ(droplet.speedLines->IsPlaying(), c.hasSpeedLines) << c.multiplier;
        const glm::vec3 onPath = path.GetPath().GetPointAtDistance(droplet.distanceTravelled,
                                                                   EndOfPathInstruction::Stop);
        EXPECT_NEAR(glm::distance(droplet.GetTransform().GetPosition(), onPath), 0.0f, 1e-4f);
        // Handing the droplet back keeps hand-placed droplets from piling up on the path from case
        // to case.
        ObjectPool::Get().Despawn(droplet.GetGameObject());
    }
}

// The speed lines and the bonus icon follow the boost and the speed bonus as they start and end,
// also for a droplet taken out of the pool again while they last.
TEST_F(WaterDropletTest, SpeedLinesAndTheBonusIconFollowTheirBoostsAcrossLives) {
    LaunchQuiet();
    PathCreator& path = *gm().activeStage->stagePaths[0];
    WaterDroplet* droplet = &SpawnOnPath(path);
    GameObject* object = &droplet->GetGameObject();
    // `droplet` is captured by reference, so after the respawn below the same lambda checks the
    // pointer's new value.
    auto expectShown = [&](bool lines, bool icon, const char* when) {
        EXPECT_EQ(droplet->speedLines->IsPlaying(), lines) << when;
        EXPECT_EQ(droplet->speedBonusIcon->IsActiveSelf(), icon) << when;
    };
    Frames(2);
    expectShown(false, false, "plain");
    droplet->speedMultiplier = 1.75f;
    // 100 seconds outlast both lives, so the bonus ends only where the test sets it to zero. The
    // multiplier belongs to the droplet and is set again after the respawn, while the bonus
    // belongs to the game manager and carries on.
    gm().speedBonusTimeRemaining = 100.0f;
    Frames(2);
    expectShown(true, true, "boosted");
    ObjectPool::Get().Despawn(*object);
    droplet = &SpawnOnPath(path);
    ASSERT_EQ(&droplet->GetGameObject(), object);  // the same droplet, in a new life
    droplet->speedMultiplier = 1.75f;
    Frames(2);
    expectShown(true, true, "boosted again");
    // The two boosts end one after the other, which shows that the icon depends on the bonus alone
    // and the lines on the multiplier alone.
    gm().speedBonusTimeRemaining = 0.0f;
    Frames(2);
    expectShown(true, false, "bonus over");
    droplet->speedMultiplier = 1.0f;
    Frames(2);
    expectShown(false, false, "boost over");
}

TEST_F(WaterDropletTest, EveryDropletHearsTheSpeedChanges) {
    LaunchQuiet();
    WaterDroplet& first = SpawnOnPath(*gm().activeStage->stagePaths[0]);
    WaterDroplet& second = SpawnOnPath(*gm().activeStage->stagePaths[1]);
    // One tap must reach both droplets although they run on different paths.
    Tap();
    EXPECT_EQ(first.speedMultiplier, 1.75f);
    EXPECT_EQ(second.speedMultiplier, 1.75f);
}

TEST_F(WaterDropletTest, APathOfLengthZeroJumpsInTheFirstFrame) {
    LaunchQuiet();
    GameObject& holder = engine->GetScene().CreateObject("Point");
    PathCreator& point = holder.AddComponent<PathCreator>();
    // A single control point makes a path without length, so the droplet is at its end as soon as
    // it is updated. It must then let go of the path and stop being kinematic, so that physics can
    // carry the jump.
    point.SetControlPoints({{0.0f, 1.8f, 0.0f}});
    WaterDroplet& droplet = SpawnOnPath(point);
    Frames(1);
    EXPECT_TRUE(droplet.isJumping);
    EXPECT_EQ(droplet.currentPath, nullptr);
    EXPECT_FALSE(droplet.rgbd->isKinematic);
}

TEST_F(WaterDropletTest, ADropletRunsJumpsLandsPaysAndGoesBackToThePool) {
    LaunchQuiet();
    WaterDroplet& droplet = SpawnOnPath(*gm().activeStage->stagePaths[0]);
    GameObject& object = droplet.GetGameObject();
    const float length = gm().activeStage->stagePaths[0]->GetPath().GetLength();
    // The time to cover the path at speed 5 plus three frames of slack: a path of 20 units gives
    // 4.05 s. The droplet has then just begun its jump and has not landed yet.
    Seconds(length / 5.0f + 0.05f);
    EXPECT_TRUE(droplet.isJumping);
    // Nothing is unlocked in this game, so only the two plain animations, 0 and 1, can be drawn.
    EXPECT_EQ(
        droplet.anim->GetInteger("jumpAnim") == 0 || droplet.anim->GetInteger("jumpAnim") == 1,
        true);
    // Both values are read in mid-jump, so the rise checked below comes from landing. The checks
    // are lower bounds because another droplet may land in the same three seconds.
    const float money = gm().money;
    const float water = gm().currentWaterLevel;
    Seconds(3.0f);
    EXPECT_FALSE(object.IsActiveSelf());
    EXPECT_FALSE(engine->GetPool().IsSpawned(object));
    EXPECT_GE(gm().currentWaterLevel, water + 1.0f);
    EXPECT_GE(gm().money, money + 1.0f);
}

// The jump steers toward where its target is now: a target whose grandparent moves mid-jump is
// followed at once, frame by frame, however often it turns back.
TEST_F(WaterDropletTest, AJumpFollowsATargetWhoseCarrierMoves) {
    LaunchQuiet();
    WaterDroplet& droplet = SpawnOnPath(*gm().activeStage->stagePaths[0]);
    GameObject& carrier = engine->GetScene().CreateObject("Carrier");
    GameObject& arm = engine->GetScene().CreateObject("Arm", &carrier.transform);
    // The arm sits one unit ahead of its carrier. Placing the carrier at z - 1 therefore puts the
    // target at the droplet's own z, leaving only x to steer along.
    arm.transform.localPosition = {0.0f, 0.0f, 1.0f};
    GameObject& target = engine->GetScene().CreateObject("Target", &arm.transform);
    droplet.finalDestination = &target.transform;
    // Starts the jump directly, without running the path first. The destination is replaced
    // beforehand so that the jump steers to the test's target from its first frame.
    droplet.PathEndReached();
    // The farthest a droplet may steer in one frame. The targets lie 10 units away, so each frame
    // should use the full step and not arrive.
    const float step = Frame * WaterDroplet::JumpSteerSpeed;
    for (const float side : {10.0f, -10.0f, 10.0f}) {
        const glm::vec3 before = droplet.GetTransform().GetPosition();
        // Only the grandparent moves; the target's local position stays the same. With the droplet
        // at x = 2 and side = -10 the target lands at x = -8, so a world position remembered from
        // an earlier frame would steer the wrong way.
        carrier.transform.localPosition = {before.x + side, 0.0f, before.z - 1.0f};
        Frames(1);
        const glm::vec3 after = droplet.GetTransform().GetPosition();
        EXPECT_NEAR(after.x - before.x, side > 0.0f ? step : -step, 1e-4f) << side;
        EXPECT_NEAR(after.z, before.z, 1e-4f) << side;
    }
    // The carrier stands still now: the target moving on its own, or another target taking its
    // place, is followed as well.
    const glm::vec3 start = droplet.GetTransform().GetPosition();
    carrier.transform.localPosition = {start.x, 0.0f, start.z - 1.0f};
    GameObject& other = engine->GetScene().CreateObject("Other", &arm.transform);
    struct Move {
        GameObject* destination;
        float side;
    };
    for (const Move move : {Move{&target, 10.0f}, Move{&target, -10.0f}, Move{&other, 10.0f}}) {
        const glm::vec3 before = droplet.GetTransform().GetPosition();
        droplet.finalDestination = &move.destination->transform;
        // The arm now stands at start.x, so the local x has to make up for the droplet's drift
        // since then. With start.x = 2, before.x = 2.1 and side = -10, the local x is -9.9 and the
        // world x is -7.9, which is 10 to the left of the droplet.
        move.destination->transform.localPosition = {before.x - start.x + move.side, 0.0f, 0.0f};
        Frames(1);
        const glm::vec3 after = droplet.GetTransform().GetPosition();
        EXPECT_NEAR(after.x - before.x, move.side > 0.0f ? step : -step, 1e-4f)
            << move.destination->name << " " << move.side;
    }
}

TEST_F(WaterDropletTest, UpgradesMarkEveryDropletOutAndTheIconsGoBackOnLanding) {
    LaunchQuiet();
    WaterDroplet& droplet = SpawnOnPath(*gm().activeStage->stagePaths[0]);
    um().UpgradeSpawnRate(true);
    um().UpgradeDropletSize(true);
    um().UpgradeIncome(true);
    // Each upgrade adds one icon, in the order of the upgrades. A failed size check must stop the
    // test, because the next lines index into the list.
    ASSERT_EQ(droplet.icons.size(), 3u);
    EXPECT_EQ(droplet.icons[0].Get()->poolItemName, "LevelUpSpeed");
    EXPECT_EQ(droplet.icons[1].Get()->poolItemName, "LevelUpSize");
    EXPECT_EQ(droplet.icons[2].Get()->poolItemName, "LevelUpIncome");
    EXPECT_EQ(droplet.icons[0].Get()->transform.GetParent(), &droplet.GetTransform());
    Seconds(6.0f);  // landed
    // The counts are never negative, so a sum of zero means that all three kinds are back in the
    // pool.
    EXPECT_EQ(engine->GetPool().CountSpawned("LevelUpSpeed") +
                  engine->GetPool().CountSpawned("LevelUpSize") +
                  engine->GetPool().CountSpawned("LevelUpIncome"),
              0u);
}

TEST_F(WaterDropletTest, IconsOfADropletThatVanishedDoNotComeBackWithItsNextLife) {
    LaunchQuiet();
    WaterDroplet& droplet = SpawnOnPath(*gm().activeStage->stagePaths[0]);
    um().UpgradeIncome(true);
    // Fills the pool so far that one more droplet's water completes the stage while this droplet
    // is still out with its icon.
    gm().currentWaterLevel = 39.5f;
    gm().WaterAdded(false);  // the stage completes; droplets shrink away
    Seconds(0.5f);
    EXPECT_FALSE(droplet.GetGameObject().IsActiveSelf());
    EXPECT_EQ(engine->GetPool().CountSpawned("LevelUpIncome"), 0u);
    // Both droplets that vanished (the start-up one and this one) come out clean.
    for (int i = 0; i < 2; ++i) {
        GameObject* again = ObjectPool::Get().Spawn(DropletTemplates::OrdinaryDroplet, {0, 0, 0},
                                                    glm::quat(1, 0, 0, 0));
        EXPECT_TRUE(again->GetComponent<WaterDroplet>()->icons.empty());
        // The icon list and the transform tree are checked separately, since an icon dropped from
        // the list could still hang on the droplet. `rfind` from position 0 returns 0 only for
        // names that begin with "LevelUp".
        for (const Transform* child : again->transform.GetChildren()) {
            EXPECT_NE(child->GetGameObject().poolItemName.rfind("LevelUp", 0), 0u)
                << "an icon still attached";
        }
        EXPECT_EQ(again->transform.localScale, glm::vec3(1.0f))
            << "the vanishing shrink is not carried over";
    }
    EXPECT_EQ(engine->GetPool().CountSpawned("LevelUpIncome"), 0u);
}

TEST_F(WaterDropletTest, JumpAnimationsFavourTheUnlockedOnes) {
    struct Case {
        std::vector<int> list;
        double plainShare;  // probability of 0 or 1
    };
    // The shares equal (2/n) squared for n animations: with three, 2/3 * 2/3 = 4/9, and with five,
    // 2/5 * 2/5 = 4/25. That is the chance of drawing a plain animation twice in a row, less than
    // the 2/n of a single even draw.
    const Case cases[] = {
        {{0, 1}, 1.0},
        {{0, 1, 3}, 4.0 / 9.0},
        {{0, 1, 2, 3, 4}, 4.0 / 25.0},
    };
    // A fixed seed makes the counts repeatable, so the tolerances cannot fail by chance from run
    // to run.
    Random::Seed(11);
    for (const Case& c : cases) {
        std::map<int, int> counts;
        const int draws = 20000;
        for (int i = 0; i < draws; ++i) {
            ++counts[WaterDroplet::GetRandomAnimation(static_cast<int>(c.list.size()), c.list)];
        }
        const double plain = static_cast<double>(counts[0] + counts[1]) / draws;
        EXPECT_NEAR(plain, c.plainShare, 0.02) << c.list.size() << " animations";
        // Neither plain animation may be preferred: the two counts may differ by 600 in 20,000
        // draws. Indexing `counts` can add an empty entry for 0 or 1, which is harmless below
        // because every list contains both.
        EXPECT_NEAR(counts[0], counts[1], draws * 0.03);
        for (const auto& [animation, count] : counts) {
            EXPECT_NE(std::find(c.list.begin(), c.list.end(), animation), c.list.end());
        }
    }
}

TEST_F(WaterDropletTest, EquipmentAndAnimationsFollowTheShopWhenTakenFromThePool) {
    LaunchQuiet();
    // The purchases come before the droplet is taken out, because it reads the shop at that
    // moment. The second argument is the stage, and stage 0 is the one running.
    shop().UnlockEquipment(DropletEquipmentType::Sunglasses, 0);
    shop().UnlockAnimation(DropletAnimationType::Backflip, 0);
    shop().UnlockAnimation(DropletAnimationType::Frontflip, 3);  // another stage: not in effect
    WaterDroplet& droplet = SpawnOnPath(*gm().activeStage->stagePaths[0]);
    EXPECT_TRUE(droplet.sunglasses->IsActiveSelf());
    EXPECT_FALSE(droplet.shoes->IsActiveSelf());
    EXPECT_FALSE(droplet.backpack->IsActiveSelf());
    EXPECT_TRUE(droplet.hasBacklfip);
    EXPECT_FALSE(droplet.hasFrontflip);
    EXPECT_FALSE(droplet.hasSpin);
    // A later purchase does not change a droplet already out.
    shop().UnlockEquipment(DropletEquipmentType::Shoes, 0);
    Frames(1);
    EXPECT_FALSE(droplet.shoes->IsActiveSelf());
}

TEST_F(WaterDropletTest, OrdinaryDropletsWearTheStageMaterialsAndGrowIn) {
    LaunchQuiet();
    // Set before spawning, so that the droplet grows to this scale. The mesh starts at 0.25 and
    // must end at exactly 1.5, with no overshoot left after 0.3 s.
    gm().activeStage->stageSpecificDropletScale = 1.5f;
    WaterDroplet& droplet = SpawnOnPath(*gm().activeStage->stagePaths[0]);
    EXPECT_EQ(droplet.meshBoy->transform.localScale, glm::vec3(0.25f));
    Seconds(0.3f);
    EXPECT_EQ(droplet.meshBoy->transform.localScale, glm::vec3(1.5f));
}

TEST_F(WaterDropletTest, AChangedPathReprojectsTheDropletsOnIt) {
    LaunchQuiet();
    PathCreator& path = *gm().activeStage->stagePaths[0];
    WaterDroplet& droplet = SpawnOnPath(path);
    // 20 frames at speed 5 cover about 1.67 units. The new first point adds 3 units in front, so
    // the same place is now about 4.67 units along; a droplet keeping its old distance would stay
    // below 3 and fail the check.
    Frames(20);
    std::vector<glm::vec3> points = path.controlPoints;
    points.insert(points.begin(), points.front() + glm::vec3(0.0f, 0.0f, -3.0f));
    path.SetControlPoints(points);
    Frames(1);
    // The droplet's place on the new path, 3 units further from the start.
    EXPECT_GT(droplet.distanceTravelled, 3.0f);
}

TEST_F(WaterDropletTest, EveryPathOfEveryShippedStageReachesTheWater) {
    // Bonus stages are laid out like stages: check them in the same run.
    config.stages = GameScene::DefaultStages();
    for (const StageTemplate& bonus : GameScene::DefaultBonusStages()) {
        config.stages.push_back(bonus);
    }
    config.upgrades.baseSpawnRate = 0.001f;
    for (std::size_t s = 0; s < config.stages.size(); ++s) {
        // The saved stage number decides which stage the next launch opens. The old engine is
        // destroyed first, so each stage starts in a fresh game.
        SaveGameplay(static_cast<int>(s));
        engine.reset();
        Launch();
        // A completed stage makes its droplets vanish on the way, so the pool must not fill up
        // while the paths are tried one after another.
        KeepPoolFromFilling();
        Seconds(6.0f);  // the start-up droplet has landed
        Stage& stage = *gm().activeStage;
        for (std::size_t p = 0; p < stage.stagePaths.size(); ++p) {
            const float water = gm().currentWaterLevel;
            WaterDroplet& droplet = SpawnOnPath(*stage.stagePaths[p], 5.0f * stage.stageSpeedMulti);
            GameObject& object = droplet.GetGameObject();
            // Running time at the stage's own speed, plus four seconds to jump and land. A path of
            // 20 units with a multiplier of 1 gets 8 s.
            Seconds(stage.stagePaths[p]->GetPath().GetLength() / (5.0f * stage.stageSpeedMulti) +
                    4.0f);
            EXPECT_FALSE(engine->GetPool().IsSpawned(object))
                << stage.GetGameObject().name << " path " << p;
            // Being back in the pool is not enough, as a vanished droplet goes there too; the
            // higher water level shows that it landed.
            EXPECT_GT(gm().currentWaterLevel, water) << stage.GetGameObject().name << " path " << p;
        }
    }
}

}  // namespace

TEST_F(WaterDropletTest, ARunningDropletBendsTheStageGrassUntilItLands) {
    LaunchQuiet();
    Seconds(1.0f);  // the start-up droplet is out, on a stage without grass yet
    GrassPhysics& grass = GrowGrass();
    WaterDroplet& droplet = SpawnOnPath(*gm().activeStage->stagePaths[0]);
    ASSERT_NE(droplet.grassActor, nullptr);
    EXPECT_TRUE(grass.IsRegistered(droplet.grassActor));
    Seconds(1.0f);
    std::array<glm::vec4, GrassPhysics::MaxActors> spheres{};
    // Exactly one sphere, because the start-up droplet set out before the grass existed. It must
    // follow the droplet in x and z; height is left out.
    ASSERT_EQ(grass.GetActorSpheres(spheres), 1);
    EXPECT_NEAR(spheres[0].x, droplet.GetTransform().GetPosition().x, 0.5f);
    EXPECT_NEAR(spheres[0].z, droplet.GetTransform().GetPosition().z, 0.5f);
    // A new path (the next life's) registers once, not twice.
    droplet.StartNewPath(gm().activeStage->stagePaths[0], 5.0f, gm().activeStage->jumpEndTransform,
                         nullptr);
    EXPECT_EQ(grass.GetActorCount(), 1);
    // The path was started again from its beginning, so this wait covers the whole run as well as
    // the jump.
    Seconds(6.0f);  // jumped and landed
    ASSERT_FALSE(droplet.GetGameObject().IsActiveSelf());
    EXPECT_FALSE(grass.IsRegistered(droplet.grassActor));
    EXPECT_EQ(grass.GetActorCount(), 0);
}

TEST_F(WaterDropletTest, ADropletThatVanishesLeavesTheGrassStanding) {
    LaunchQuiet();
    GrassPhysics& grass = GrowGrass();
    WaterDroplet& droplet = SpawnOnPath(*gm().activeStage->stagePaths[0]);
    Seconds(0.5f);
    gm().currentWaterLevel = 39.5f;
    gm().WaterAdded(false);  // the stage completes; the droplet shrinks away into the pool
    Seconds(0.5f);
    ASSERT_FALSE(droplet.GetGameObject().IsActiveSelf());
    std::array<glm::vec4, GrassPhysics::MaxActors> spheres{};
    EXPECT_EQ(grass.GetActorSpheres(spheres), 0);
    // Out of the pool again it is a new droplet, registered only once it runs.
    bool isOutAgain = false;
    // The pool may hand out either of the two vanished droplets first, so a second spawn is
    // allowed before giving up.
    for (int i = 0; i < 2 && !isOutAgain; ++i) {  // the start-up droplet vanished too
        isOutAgain = ObjectPool::Get().Spawn(DropletTemplates::OrdinaryDroplet, {0, 0, 0},
                                             glm::quat(1, 0, 0, 0)) == &droplet.GetGameObject();
    }
    ASSERT_TRUE(isOutAgain);
    // `Spawn` alone must not register the droplet; that waits for a path.
    EXPECT_EQ(grass.GetActorCount(), 0);
}

TEST_F(WaterDropletTest, SpawnedDropletsOfAGrassyStageRegisterThemselves) {
    config.upgrades.baseSpawnRate = 120.0f;  // one every half second
    Launch();
    // The field is added before any frame runs, so that droplets find it when they set out.
    GrassPhysics& grass = GrowGrass();
    Seconds(3.0f);
    int running = 0;
    for (WaterDroplet* droplet : Droplets()) {
        // Droplets resting in the pool, or out but neither on a path nor jumping, are not expected
        // to bend the grass.
        if (droplet->IsActiveAndEnabled() &&
            (droplet->currentPath != nullptr || droplet->isJumping)) {
            ++running;
            EXPECT_TRUE(grass.IsRegistered(droplet->grassActor));
        }
    }
    // Keeps the loop from passing with nothing checked. Three seconds at two droplets a second
    // leave room for a few that are not running.
    EXPECT_GE(running, 3);
}
