/*
 * Checks how actors bend grass: which of them a field holds, what spheres they give it, and where
 * BladePoint puts a blade as a result. Each test builds actors in the fixture's scene, hands them
 * to the fixture's one field and reads back counts, spheres, blade points or an actor's trail.
 * Wind starts switched off, so a lean comes from actors unless a test turns the wind on. Tests
 * that step time write the shared Time::deltaTime and must reset it at the end, because it
 * outlives the fixture.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/grass/GrassActor.h"
#include "platform/grass/GrassPhysics.h"
#include "platform/pool/ObjectPool.h"

namespace {

// Gives each test a fresh scene, a pool that can spawn walkers and one windless field. Actors made
// here are not registered; a test has to call AddGrassActor itself.
class GrassPhysicsTest : public ::testing::Test {
protected:
    void SetUp() override {
        pool.SetScene(&scene);
        pool.RegisterTemplate("Walker", [](Scene& s) -> GameObject& {
            GameObject& o = s.CreateObject("walker");
            o.AddComponent<GrassActor>();
            return o;
        });
        grass = &scene.CreateObject("Grass").AddComponent<GrassPhysics>();
        // With no wind a blade out of reach of actors stands exactly upright, which the tests of
        // straight blades compare against.
        grass->windStrength = 0.0f;
    }

    // Places a new actor without registering it. The counter gives each object its own name, and
    // the position is set before the component is added, so the actor starts out where the test
    // wants it.
    GrassActor& Actor(const glm::vec3& at, float radius = 0.5f) {
        GameObject& object = scene.CreateObject("actor" + std::to_string(++made));
        object.transform.SetPosition(at);
        GrassActor& actor = object.AddComponent<GrassActor>();
        actor.radius = radius;
        return actor;
    }

    // Takes a walker from the pool at the origin; the rotation {1, 0, 0, 0} is the identity, with
    // w first. After a Despawn the next call gives back the same object.
    GrassActor& Walker() {
        return *pool.Spawn("Walker", {0, 0, 0}, {1, 0, 0, 0})->GetComponent<GrassActor>();
    }

    // Counts the spheres that would bend grass now. This can be lower than the number of actors
    // added, as for an actor that has gone back to the pool.
    int Spheres() const {
        std::array<glm::vec4, GrassPhysics::MaxActors> out{};
        return grass->GetActorSpheres(out);
    }

    // Declared before the pool so that it is destroyed after it: the pool is given a pointer to
    // this scene.
    Scene scene;
    ObjectPool pool;
    GrassPhysics* grass = nullptr;
    int made = 0;
};

TEST_F(GrassPhysicsTest, AddingTwiceRegistersOnceAndRemovingTheUnknownChangesNothing) {
    GrassActor& a = Actor({0, 0, 0});
    GrassActor& b = Actor({1, 0, 0});
    EXPECT_TRUE(grass->AddGrassActor(&a));
    // Adding an actor twice answers true again but takes no second place, so one removal is enough
    // to let it go.
    EXPECT_TRUE(grass->AddGrassActor(&a));
    EXPECT_EQ(grass->GetActorCount(), 1);
    grass->RemoveGrassActor(&b);
    grass->RemoveGrassActor(nullptr);
    EXPECT_EQ(grass->GetActorCount(), 1);
    EXPECT_FALSE(grass->AddGrassActor(nullptr));
    grass->RemoveGrassActor(&a);
    grass->RemoveGrassActor(&a);
    EXPECT_EQ(grass->GetActorCount(), 0);
    EXPECT_FALSE(grass->IsRegistered(&a));
}

TEST_F(GrassPhysicsTest, AFullFieldRefusesMoreActorsUntilOneLeaves) {
    std::vector<GrassActor*> actors;
    // The <= makes one actor more than the field can hold; the last one is the extra that must be
    // refused.
    for (int i = 0; i <= GrassPhysics::MaxActors; ++i) {
        actors.push_back(&Actor({static_cast<float>(i), 0, 0}));
    }
    for (int i = 0; i < GrassPhysics::MaxActors; ++i) {
        ASSERT_TRUE(grass->AddGrassActor(actors[static_cast<std::size_t>(i)]));
    }
    GrassActor* extra = actors.back();
    EXPECT_FALSE(grass->AddGrassActor(extra));
    EXPECT_TRUE(grass->AddGrassActor(actors[0]));  // already in: still fine
    EXPECT_EQ(grass->GetActorCount(), GrassPhysics::MaxActors);
    EXPECT_EQ(Spheres(), GrassPhysics::MaxActors);
    grass->RemoveGrassActor(actors[3]);
    EXPECT_TRUE(grass->AddGrassActor(extra));
    EXPECT_TRUE(grass->IsRegistered(extra));
}

TEST_F(GrassPhysicsTest, ADestroyedActorDropsOutAndFreesItsPlace) {
    GrassActor& stays = Actor({0, 0, 0});
    GrassActor& doomed = Actor({1, 0, 0});
    grass->AddGrassActor(&stays);
    grass->AddGrassActor(&doomed);
    // Both calls are made before the count is read: the test is about the state once the destroyed
    // object has been flushed from the scene.
    scene.Destroy(doomed.GetGameObject());
    scene.FlushDestroyed();
    EXPECT_EQ(grass->GetActorCount(), 1);
    std::array<glm::vec4, GrassPhysics::MaxActors> out{};
    // An ASSERT, since out[0] means something only if one sphere was written. That sphere must be
    // the survivor's, at the origin, and not the destroyed actor's at x = 1.
    ASSERT_EQ(grass->GetActorSpheres(out), 1);
    EXPECT_EQ(out[0], glm::vec4(0, 0, 0, stays.radius));
    // A new actor may reuse the freed memory; the old entry must not count for it.
    GrassActor& fresh = Actor({2, 0, 0});
    EXPECT_FALSE(grass->IsRegistered(&fresh));
    EXPECT_TRUE(grass->AddGrassActor(&fresh));
    EXPECT_EQ(grass->GetActorCount(), 2);
}

TEST_F(GrassPhysicsTest, AnActorInThePoolBendsNothingAndIsForgottenWhenTakenOutAgain) {
    GrassActor& walker = Walker();
    grass->AddGrassActor(&walker);
    EXPECT_EQ(Spheres(), 1);
    pool.Despawn(walker.GetGameObject());
    EXPECT_EQ(Spheres(), 0);
    GrassActor& again = Walker();
    ASSERT_EQ(&again, &walker);  // the same object, a new life
    EXPECT_FALSE(grass->IsRegistered(&again));
    // The address is the same as before, so a field that compared pointers alone would still count
    // the walker. Its earlier registration must end with its earlier life.
    EXPECT_EQ(grass->GetActorCount(), 0);
    EXPECT_TRUE(grass->AddGrassActor(&again));
    EXPECT_EQ(Spheres(), 1);
}

// The centre offset and the radius both scale with the object. At scale 0.5 the offset 0.5 becomes
// 0.25, which puts the sphere at y = 2 + 0.25, and the radius 0.4 becomes 0.2.
TEST_F(GrassPhysicsTest, TheSphereFollowsTheObjectAndShrinksWithIt) {
    GrassActor& actor = Actor({1, 2, 3}, 0.4f);
    actor.centre = {0, 0.5f, 0};
    actor.GetTransform().localScale = glm::vec3(0.5f);
    const glm::vec4 sphere = actor.GetSphere();
    EXPECT_NEAR(glm::distance(glm::vec3(sphere), glm::vec3(1, 2.25f, 3)), 0.0f, 1e-5f);
    EXPECT_NEAR(sphere.w, 0.2f, 1e-6f);
}

// Blades 0.3 tall standing at the origin; an actor of radius 0.5 in various places.
TEST_F(GrassPhysicsTest, BladesLeanAwayFromANearbyActorAndStandStraightOtherwise) {
    const GrassPhysics::Blade blade{.root = {0, 0, 0}, .height = 0.3f};
    struct Case {
        const char* what;
        glm::vec3 actorAt;
        bool isBent;
    };
    const Case cases[] = {
        {"beside, touching the blade", {0.2f, 0.2f, 0.0f}, true},
        {"just behind it", {0.0f, 0.3f, -0.1f}, true},
        {"out of reach across", {0.8f, 0.2f, 0.0f}, false},
        {"high above the tip, in a jump", {0.1f, 1.5f, 0.0f}, false},
        {"below the ground", {0.1f, -1.0f, 0.0f}, false},
    };
    for (const Case& c : cases) {
        GrassActor& actor = Actor(c.actorAt);
        grass->AddGrassActor(&actor);
        // The second argument is the place along the blade, 1 being the tip, and the third is the
        // time, which has no effect while the wind is off.
        const glm::vec3 tip = grass->BladePoint(blade, 1.0f, 0.0f);
        const glm::vec2 lean{tip.x, tip.z};
        // Points across the ground from the actor to the blade at the origin. For the actor at x =
        // 0.2 it is (-0.2, 0), so a positive dot product with the lean means the blade bends away
        // from the actor.
        const glm::vec2 away{-c.actorAt.x, -c.actorAt.z};
        if (c.isBent) {
            EXPECT_GT(glm::length(lean), 0.1f) << c.what;
            EXPECT_GT(glm::dot(lean, away), 0.0f) << c.what;
            EXPECT_LT(tip.y, 0.29f) << c.what;
        } else {
            EXPECT_LT(glm::length(lean), 1e-4f) << c.what;
            EXPECT_NEAR(tip.y, 0.3f, 1e-5f) << c.what;
        }
        // A bent blade keeps its length (roughly) and never tips over below its root.
        EXPECT_LE(glm::length(tip), 0.3f + 1e-4f) << c.what;
        EXPECT_GT(tip.y, 0.1f) << c.what;
        // Lets the actor go so that the next case has a single actor in the field. The object
        // itself stays in the scene and bends nothing.
        grass->RemoveGrassActor(&actor);
    }
}

// The left actor is 0.15 from the blade and pushes towards +x; the right one is 0.35 away and
// pushes towards -x. Both reach it with their radius of 0.5, and the tip must end up on the +x
// side.
TEST_F(GrassPhysicsTest, TwoActorsOnEitherSidePushAgainstEachOtherAndTheCloserWins) {
    GrassActor& left = Actor({-0.15f, 0.2f, 0.0f});
    GrassActor& right = Actor({0.35f, 0.2f, 0.0f});
    grass->AddGrassActor(&left);
    grass->AddGrassActor(&right);
    const GrassPhysics::Blade blade{.root = {0, 0, 0}, .height = 0.3f};
    EXPECT_GT(grass->BladePoint(blade, 1.0f, 0.0f).x, 0.0f);
}

TEST_F(GrassPhysicsTest, AMovingActorLeavesAPartedPathThatClosesBehindIt) {
    GrassActor& actor = Actor({0.0f, 0.2f, 0.0f}, 0.4f);
    actor.trailSeconds = 0.25f;
    grass->AddGrassActor(&actor);
    // A blade half a unit behind the actor's final place, off its line by a little.
    const GrassPhysics::Blade behind{.root = {0.5f, 0.0f, 0.1f}, .height = 0.3f};
    // The tip's offset from the blade's own root, as (x, z). The root is not at the origin here,
    // so the bare tip position would not do.
    auto lean = [&] {
        const glm::vec3 tip = grass->BladePoint(behind, 1.0f, 0.0f);
        return glm::vec2(tip.x - behind.root.x, tip.z - behind.root.z);
    };
    // Moves the actor and calls its LateUpdate by hand, because this test never runs the scene's
    // passes. Each step is speed / 60 units, so 12 steps at speed 5 cover 1 unit.
    auto frames = [&](int count, float speed) {
        for (int i = 0; i < count; ++i) {
            Time::deltaTime = 1.0f / 60.0f;
            Transform& t = actor.GetTransform();
            t.SetPosition(t.GetPosition() + glm::vec3(speed / 60.0f, 0.0f, 0.0f));
            actor.LateUpdate();
        }
    };
    frames(12, 5.0f);  // ran 1 unit along +x, past the blade
    // The actor is now at about x = 1 and its sphere of radius 0.4 ends near x = 0.6, short of the
    // blade at x = 0.5. What bends the blade from here on is the trail.
    ASSERT_GT(actor.GetTransform().GetPosition().x - behind.root.x, 0.45f);
    // The y of this vec2 is the world's z. The blade stands at z = 0.1, to the +z side of the
    // path, so it must be pushed further to that side.
    EXPECT_GT(lean().y, 0.05f) << "the blade behind is not pushed aside";
    frames(60, 0.0f);  // standing still for a second: the path closes
    EXPECT_LT(glm::length(lean()), 0.01f);
    // Without a trail, only the actor's own sphere bends blades.
    actor.trailSeconds = 0.0f;
    frames(12, 5.0f);
    EXPECT_LT(glm::length(lean()), 1e-4f);
    Time::Reset();
}

// An actor no field holds sits out the scene's LateUpdate pass; taken in, its trail follows it
// through the pass from then on, and let go, it sits out again.
TEST_F(GrassPhysicsTest, AnActorFollowsItsTrailInTheScenesPassOnlyWhileAFieldHoldsIt) {
    GrassActor& actor = Actor({0.0f, 0.2f, 0.0f}, 0.4f);
    actor.trailSeconds = 0.25f;
    scene.RunStarts();
    Transform& t = actor.GetTransform();
    // Moves the actor first and then runs the scene's passes, so LateUpdate sees the new position.
    // Six frames cover 6 * 5 / 60 = 0.5 units.
    auto frames = [&](int count) {
        for (int i = 0; i < count; ++i) {
            Time::deltaTime = 1.0f / 60.0f;
            t.SetPosition(t.GetPosition() + glm::vec3(5.0f / 60.0f, 0.0f, 0.0f));
            scene.RunUpdates();
            scene.RunLateUpdates();
        }
    };
    frames(6);
    ASSERT_TRUE(grass->AddGrassActor(&actor));
    const float takenInAt = t.GetPosition().x;
    // The actor has already moved 0.5 units while no field held it. Its trail must start where it
    // is taken in, not where it was made, or grass it passed earlier would bend.
    EXPECT_FLOAT_EQ(actor.GetTrail().x, takenInAt);
    frames(6);
    const float trail = actor.GetTrail().x;
    EXPECT_GT(trail, takenInAt + 0.05f) << "the trail's end follows the actor";
    EXPECT_LT(trail, t.GetPosition().x - 0.05f) << "and lags behind it";
    grass->RemoveGrassActor(&actor);
    frames(6);
    EXPECT_FLOAT_EQ(actor.GetTrail().x, trail) << "no field holds it: its trail stays put";
    Time::Reset();
}

TEST_F(GrassPhysicsTest, WindSwaysTheBladesOverTimeAlongItsDirection) {
    grass->windStrength = 0.2f;
    // A direction of length 2: the limit below, 0.3 * 0.2 = 0.06, must still hold, so the
    // direction's length may not multiply the sway.
    grass->windDirection = {0.0f, 2.0f};
    const GrassPhysics::Blade blade{.root = {0, 0, 0}, .height = 0.3f, .phase = 0.4f};
    // Both start beyond what a blade 0.3 tall can reach, so the first sample replaces them.
    float lowest = 1.0f, highest = -1.0f;
    for (int i = 0; i < 40; ++i) {
        const glm::vec3 tip = grass->BladePoint(blade, 1.0f, static_cast<float>(i) * 0.1f);
        EXPECT_NEAR(tip.x, 0.0f, 1e-5f);
        lowest = std::min(lowest, tip.z);
        highest = std::max(highest, tip.z);
    }
    EXPECT_GT(lowest, 0.0f);                  // always leaning downwind
    EXPECT_LT(highest, 0.3f * 0.2f * 1.01f);  // by at most the strength
    EXPECT_GT(highest - lowest, 0.02f);       // and swaying
    // Halfway up the blade leans a quarter as far as at its tip: the blade curves.
    const glm::vec3 tip = grass->BladePoint(blade, 1.0f, 0.0f);
    const glm::vec3 middle = grass->BladePoint(blade, 0.5f, 0.0f);
    EXPECT_NEAR(middle.z, tip.z * 0.25f, 1e-5f);
}

}  // namespace
