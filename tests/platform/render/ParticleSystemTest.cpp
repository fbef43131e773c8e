#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/pool/ObjectPool.h"
#include "platform/render/ParticleSystem.h"

namespace {

constexpr float Step = 1.0f / 60.0f;

class ParticleSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        Time::Reset();
        engine = std::make_unique<Engine>();
        engine->LoadScene([](Scene&) {});
    }
    void TearDown() override { engine.reset(); }

    ParticleSystem& Make(bool playOnEnable) {
        Scene& scene = engine->GetScene();
        scene.BeginBatch();
        GameObject& object = scene.CreateObject("Effect");
        ParticleSystem& p = object.AddComponent<ParticleSystem>();
        p.playOnEnable = playOnEnable;
        scene.EndBatch();
        return p;
    }
    void Run(float seconds) {
        for (float t = 0.0f; t < seconds; t += Step) {
            engine->Step(Step);
        }
    }

    std::unique_ptr<Engine> engine;
};

}  // namespace

TEST_F(ParticleSystemTest, BurstsAreCappedAndEveryParticleDiesAtTheEndOfItsLife) {
    ParticleSystem& p = Make(false);
    p.maxParticles = 20;
    p.startLifetime = 0.5f;
    p.Burst(50);
    EXPECT_EQ(p.GetParticles().size(), 20u);
    EXPECT_FALSE(p.IsPlaying());
    EXPECT_TRUE(p.IsAlive());
    Run(0.3f);
    EXPECT_FALSE(p.GetParticles().empty());
    Run(0.5f);  // lifetimes vary up to 1.2 times the start lifetime
    EXPECT_TRUE(p.GetParticles().empty());
    EXPECT_FALSE(p.IsAlive());
}

TEST_F(ParticleSystemTest, EmissionRateAndGravityActOverTime) {
    ParticleSystem& p = Make(false);
    p.emissionRate = 30.0f;
    p.startLifetime = 10.0f;
    p.startSpeed = {0.0f, 0.0f};
    p.gravity = {0.0f, -10.0f, 0.0f};
    p.Play();
    Run(1.0f);
    EXPECT_NEAR(static_cast<float>(p.GetParticles().size()), 30.0f, 1.5f);
    // The first particles have fallen for about a second: about 5 units.
    float lowest = 0.0f;
    for (const auto& particle : p.GetParticles()) {
        lowest = std::min(lowest, particle.position.y);
    }
    EXPECT_LT(lowest, -3.5f);
    p.Stop();
    const std::size_t left = p.GetParticles().size();
    Run(0.1f);
    EXPECT_EQ(p.GetParticles().size(), left);  // stopped: no new ones, old ones live on
    p.Stop(true);
    EXPECT_TRUE(p.GetParticles().empty());
}

// An idle system sleeps out of the Update pass; played after any time asleep (or cleared and
// played again), it emits and ages its particles exactly as one played at once.
TEST_F(ParticleSystemTest, ASystemPlayedAfterSleepingEmitsAsOnePlayedAtOnce) {
    auto ages = [](const ParticleSystem& p) {
        std::vector<float> out;
        for (const auto& particle : p.GetParticles()) {
            out.push_back(particle.age);
        }
        return out;
    };
    auto setUp = [](ParticleSystem& p) {
        p.emissionRate = 45.0f;
        p.burstCount = 3;
        p.isLooping = false;
        p.duration = 0.3f;
        p.startLifetime = 100.0f;  // lifetimes vary at random: none ends within the test
    };
    ParticleSystem& fresh = Make(false);
    ParticleSystem& sleeper = Make(false);
    setUp(fresh);
    setUp(sleeper);
    fresh.Play();
    std::vector<std::vector<float>> expected;
    for (int frame = 0; frame < 40; ++frame) {
        engine->Step(Step);
        expected.push_back(ages(fresh));
    }
    EXPECT_FALSE(fresh.IsPlaying());
    for (int round = 0; round < 2; ++round) {  // played again once its first play has ended
        SCOPED_TRACE(round);
        Run(0.5f);
        sleeper.Play();
        for (int frame = 0; frame < 40; ++frame) {
            engine->Step(Step);
            ASSERT_EQ(ages(sleeper), expected[static_cast<std::size_t>(frame)]) << frame;
        }
        sleeper.Clear();
    }
}

// Particles die at random ages among living ones: the survivors close up in the order they were
// emitted, each with exactly the motion it would have alone (v = (v + g dt) keep, x += v dt).
TEST_F(ParticleSystemTest, SurvivorsKeepTheirOrderAndMotionWhileOthersDie) {
    ParticleSystem& p = Make(false);
    p.maxParticles = 64;
    p.startLifetime = 0.3f;  // lifetimes spread from 0.24 to 0.36 s
    p.drag = 0.7f;
    p.gravity = {0.5f, -9.0f, 0.25f};
    p.Burst(64);
    std::vector<ParticleSystem::Particle> expected(p.GetParticles().begin(),
                                                   p.GetParticles().end());
    bool diedAmongTheLiving = false;
    while (!expected.empty()) {
        engine->Step(Step);
        const float dt = Time::deltaTime;
        const float keep = 1.0f - p.drag * dt;
        std::vector<ParticleSystem::Particle> alive;
        for (ParticleSystem::Particle e : expected) {
            e.age += dt;
            e.velocity = (e.velocity + p.gravity * dt) * keep;
            e.position += e.velocity * dt;
            if (e.age < e.lifetime) {
                alive.push_back(e);
            }
        }
        expected = alive;
        const ParticleSystem::Particles& actual = p.GetParticles();
        ASSERT_EQ(actual.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            ASSERT_EQ(actual[i].position, expected[i].position) << i;
            ASSERT_EQ(actual[i].velocity, expected[i].velocity) << i;
            ASSERT_EQ(actual[i].age, expected[i].age) << i;
            ASSERT_EQ(actual[i].lifetime, expected[i].lifetime) << i;
            ASSERT_EQ(actual[i].size, expected[i].size) << i;
        }
        diedAmongTheLiving = diedAmongTheLiving || (!alive.empty() && alive.size() < 64);
    }
    EXPECT_TRUE(diedAmongTheLiving);
}

TEST_F(ParticleSystemTest, ColourAndSizeFollowTheAgeOfAParticle) {
    ParticleSystem& p = Make(false);
    p.startColor = {1.0f, 0.0f, 0.0f, 1.0f};
    p.endColor = {0.0f, 0.0f, 1.0f, 0.0f};
    p.endSizeFactor = 3.0f;
    ParticleSystem::Particle young;
    young.lifetime = 2.0f;
    young.size = 1.0f;
    ParticleSystem::Particle halfway = young;
    halfway.age = 1.0f;
    EXPECT_EQ(p.ColorOf(young), glm::vec4(1.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(p.ColorOf(halfway), glm::vec4(0.5f, 0.0f, 0.5f, 0.5f));
    EXPECT_FLOAT_EQ(p.SizeOf(halfway), 2.0f);
}

TEST_F(ParticleSystemTest, AOneShotSplashGoesBackToThePoolWhenItsLastParticleDies) {
    engine->GetPool().RegisterTemplate("Splash", [](Scene& scene) -> GameObject& {
        GameObject& root = scene.CreateObject("Splash");
        ParticleSystem& p = root.AddComponent<ParticleSystem>();
        p.isLooping = false;
        p.duration = 0.05f;
        p.emissionRate = 0.0f;
        p.burstCount = 12;
        p.startLifetime = 0.4f;
        p.stopAction = ParticleSystem::StopAction::ReturnToPool;
        return root;
    });
    GameObject* splash = engine->GetPool().Spawn("Splash", {0, 1, 0}, glm::quat(1, 0, 0, 0));
    ASSERT_NE(splash, nullptr);
    engine->Step(Step);
    EXPECT_EQ(splash->GetComponent<ParticleSystem>()->GetParticles().size(), 12u);
    EXPECT_TRUE(engine->GetPool().IsSpawned(*splash));
    Run(0.7f);
    EXPECT_FALSE(engine->GetPool().IsSpawned(*splash));
    // Taken out again, it bursts again.
    GameObject* again = engine->GetPool().Spawn("Splash", {0, 1, 0}, glm::quat(1, 0, 0, 0));
    EXPECT_EQ(again, splash);
    EXPECT_EQ(again->GetComponent<ParticleSystem>()->GetParticles().size(), 12u);
}

TEST_F(ParticleSystemTest, EffectsLeaveTheGamesRandomSequenceAlone) {
    Random::Seed(42);
    const float expected = Random::Value();
    Random::Seed(42);
    ParticleSystem& p = Make(true);
    p.emissionRate = 100.0f;
    p.Burst(10);
    Run(0.2f);
    EXPECT_EQ(Random::Value(), expected);
}

// Systems are drawn in the order they were enabled; one enabled again goes to the back. However
// leaving and coming back interleave (many leaving before anyone looks, some coming back in
// between, the list read at every step or only now and then), the list holds exactly the enabled
// systems in that order.
TEST_F(ParticleSystemTest, TheDrawOrderIsTheOrderOfEnablingAfterAnyMixOfLeavingAndComingBack) {
    struct Case {
        const char* name;
        int systems;
        int steps;
        int readEvery;      // GetActive is looked at every this many steps
        unsigned offShare;  // out of 8: how often a step turns a system off rather than on
    };
    const Case cases[] = {
        {"read every step", 12, 400, 1, 4},
        {"read rarely, mostly leaving", 40, 600, 37, 6},
        {"read rarely, mostly coming back", 40, 600, 53, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<ParticleSystem*> systems;
        for (int i = 0; i < c.systems; ++i) {
            systems.push_back(&Make(false));
        }
        // What the list held before leaving took constant time: removed where it stood.
        std::vector<ParticleSystem*> expected = systems;
        ASSERT_EQ(ParticleSystem::GetActive(), expected);
        std::uint32_t state = 12345u;
        auto next = [&state] {
            state = state * 1664525u + 1013904223u;
            return state >> 8;
        };
        for (int step = 1; step <= c.steps; ++step) {
            const bool turnOff = next() % 8 < c.offShare;
            ParticleSystem* system = systems[next() % systems.size()];
            GameObject& object = system->GetGameObject();
            if (turnOff && object.IsActiveSelf()) {
                object.SetActive(false);
                std::erase(expected, system);
            } else if (!turnOff && !object.IsActiveSelf()) {
                object.SetActive(true);
                expected.push_back(system);
            }
            if (step % c.readEvery == 0) {
                ASSERT_EQ(ParticleSystem::GetActive(), expected) << "at step " << step;
            }
        }
        EXPECT_EQ(ParticleSystem::GetActive(), expected);
        // Destroying the systems leaves the list empty, with nothing stale behind.
        for (ParticleSystem* system : systems) {
            engine->GetScene().Destroy(system->GetGameObject());
        }
        engine->Step(Step);
        EXPECT_TRUE(ParticleSystem::GetActive().empty());
    }
}

// Where nothing is presented, particles are not simulated, only counted down. A system must still
// hold as many live particles at every frame, end (and take its stop action) on the same frame, and
// leave its random stream where a seen one leaves it: a case each for the three shapes, bursts and
// steady emission, the particle cap reached while others die, and frames of zero time.
TEST_F(ParticleSystemTest, ASystemNobodySeesLivesExactlyAsLongAsOneThatIsSeen) {
    struct Case {
        const char* name;
        ParticleSystem::Shape shape;
        int burstCount;
        float emissionRate;
        bool isLooping;
        int maxParticles;
        float startLifetime;
    };
    const Case cases[] = {
        {"a splash", ParticleSystem::Shape::Cone, 26, 0.0f, false, 256, 0.7f},
        {"capped while dying", ParticleSystem::Shape::Sphere, 10, 240.0f, false, 15, 0.1f},
        {"steady and stopped", ParticleSystem::Shape::Point, 0, 45.0f, true, 256, 0.3f},
    };
    struct Frame {
        std::size_t alive;
        bool isAlive;
        bool isActive;
        bool operator==(const Frame&) const = default;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Frame> traces[2];
        ParticleSystem::Particle next[2];
        for (const bool presents : {true, false}) {
            engine->SetPresenting(presents);
            ParticleSystem& p = Make(false);
            p.shape = c.shape;
            p.burstCount = c.burstCount;
            p.emissionRate = c.emissionRate;
            p.isLooping = c.isLooping;
            p.duration = 0.4f;
            p.maxParticles = c.maxParticles;
            p.startLifetime = c.startLifetime;
            p.stopAction = ParticleSystem::StopAction::Deactivate;
            p.SeedStream(99);
            p.Play();
            std::vector<Frame>& trace = traces[presents ? 1 : 0];
            for (int frame = 0; frame < 120; ++frame) {
                if (frame == 60) {
                    p.Stop();
                }
                engine->Step(frame % 17 == 5 ? 0.0f : Step);
                trace.push_back({p.CountAlive(), p.IsAlive(), p.GetGameObject().IsActiveSelf()});
                if (presents) {
                    ASSERT_EQ(p.CountAlive(), p.GetParticles().size());
                }
            }
            // The stream goes on from the same place: a particle seen next is the same one.
            engine->SetPresenting(true);
            p.Clear();
            p.Burst(1);
            ASSERT_EQ(p.GetParticles().size(), 1u);
            next[presents ? 1 : 0] = p.GetParticles()[0];
        }
        EXPECT_FALSE(traces[1].back().isActive) << "every case ends";
        EXPECT_EQ(traces[0], traces[1]);
        EXPECT_EQ(next[0].lifetime, next[1].lifetime);
        EXPECT_EQ(next[0].size, next[1].size);
        EXPECT_EQ(next[0].velocity, next[1].velocity);
    }
}
