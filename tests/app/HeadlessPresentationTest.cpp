// Headless sessions skip the work whose only effect is what a player sees. The game they play must
// be exactly the one a presenting session plays: the same script with the same seed dumps the
// same state, line for line, both ways.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "ScratchDir.h"
#include "ScriptRun.h"
#include "app/CommandLine.h"
#include "app/GameSession.h"
#include "app/HeadlessBackends.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "platform/engine/WallClock.h"
#include "platform/pool/ObjectPool.h"

namespace {

CommandLine HeadlessOptions(const ScratchDir& dataDir, std::optional<bool> presents) {
    CommandLine options;
    options.isHeadless = true;
    options.dataDir = dataDir.path;
    options.seed = 7;
    options.ads = "always";
    options.presents = presents;
    return options;
}

TEST(HeadlessPresentationTest, ASessionThatDrawsNothingPresentsNothingUnlessAsked) {
    for (const std::optional<bool> presents :
         {std::optional<bool>{}, std::optional<bool>{false}, std::optional<bool>{true}}) {
        const ScratchDir dataDir;
        const CommandLine options = HeadlessOptions(dataDir, presents);
        GameSession session(options, HeadlessBackends::Make(options));
        EXPECT_EQ(session.GetEngine().IsPresenting(), presents.value_or(false));
    }
}

TEST(HeadlessPresentationTest, SkippingWhatOnlyShowsPlaysTheSameGame) {
    // Taps, upgrades, the bot playing through stages with videos and pop-ups, a million from the
    // debug key spent on upgrades, a restart with time away: about five minutes of play.
    const std::string script =
        "wait 2\ntap 0.5 0.6\nbuy Speed\nbuy Income\nwait 20\ndump\n"
        "bot 100\ndump\n"
        "key SPACE\nbuy Size\nbuy Size\nbuy Speed\nbuy Income\nwait 5\ndump\n"
        "bot 120\ndump\n"
        "restart 600\nwait 30\ndump\nevents\n";
    std::string outs[2];
    for (const bool presents : {true, false}) {
        SCOPED_TRACE(presents ? "presenting" : "skipping");
        const ScratchDir dataDir;
        // As a launch with --seed does, and on the same day.
        Random::Seed(7);
        WallClock::Set(Timestamp::FromUnixSeconds(1.8e9));
        std::string err;
        ASSERT_EQ(ScriptRun::Run(HeadlessOptions(dataDir, presents), script, outs[presents], err),
                  0)
            << err;
        WallClock::Reset();
    }
    ASSERT_FALSE(outs[1].empty());
    EXPECT_NE(outs[1].find("\"currentStageNum\":1"), std::string::npos)
        << "a stage is completed on the way:\n"
        << outs[1];
    EXPECT_EQ(outs[0], outs[1]);
}

// Where nothing is presented, splashes keep only their particles' lifetimes. What the pool holds
// out, and so what it hands out next, must still change on the same frames: each frame of the
// first minute of play, both ways, has as many objects out of the pool and in the scene.
TEST(HeadlessPresentationTest, SplashesGoBackToThePoolOnTheSameFramesEitherWay) {
    std::vector<std::pair<std::size_t, std::size_t>> frames[2];
    for (const bool presents : {true, false}) {
        const ScratchDir dataDir;
        Random::Seed(7);
        WallClock::Set(Timestamp::FromUnixSeconds(1.8e9));
        {
            const CommandLine options = HeadlessOptions(dataDir, presents);
            GameSession session(options, HeadlessBackends::Make(options));
            for (int frame = 0; frame < 60 * 60; ++frame) {
                session.Frame(GameSession::HeadlessStep);
                frames[presents].emplace_back(ObjectPool::Get().CountSpawned(),
                                              session.GetEngine().GetScene().ObjectCount());
            }
        }
        WallClock::Reset();
    }
    ASSERT_EQ(frames[0].size(), frames[1].size());
    for (std::size_t i = 0; i < frames[0].size(); ++i) {
        ASSERT_EQ(frames[0][i], frames[1][i]) << "at frame " << i;
    }
}

}  // namespace
