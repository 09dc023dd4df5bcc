// autoplay_test.cpp -- the automatic player on the real designer data: the first regular stages
// from a fresh progress with the starter gun are won, the same seed plays the same match.
#include <gtest/gtest.h>

#include <memory>

#include "engine/scene/clock.h"
#include "engine/scene/frame_loop.h"
#include "engine/scene/scene.h"
#include "gameplay/match/match_session.h"
#include "tests/gameplay/support/shipped_config.h"

namespace Ombrel::Gameplay {
namespace {

using Testing::ShippedConfig;

MatchSummary Play(int stage, std::uint32_t seed,
                  Model::SaveFile::GameMode mode = Model::SaveFile::GameMode::Regular) {
    engine::Scene scene;
    engine::VirtualClock clock;
    engine::FrameLoop loop(scene, clock);
    MatchSessionOptions o;
    o.stage = stage;
    o.mode = mode;
    o.autoplay = true;
    o.seed = seed;
    MatchSession session(scene, ShippedConfig(), o);
    session.Begin();
    return RunHeadless(session, loop, 60 * 60 * 20);
}

TEST(Autoplay, WinsTheFirstFiveRegularStagesWithTheStarterGun) {
    for (int stage = 0; stage < 5; ++stage) {
        const MatchSummary s = Play(stage, 1);
        EXPECT_EQ(s.result, "victory") << s.ToJson();
        EXPECT_EQ(s.stage, stage);
        EXPECT_GT(s.enemiesDestroyed, 0);
        EXPECT_GT(s.coinsEarned, 0);
    }
}

TEST(Autoplay, TheSameSeedPlaysTheSameMatch) {
    EXPECT_EQ(Play(3, 42).ToJson(), Play(3, 42).ToJson());
}

TEST(Autoplay, AChallengeRunEndsInGameOver) {
    const MatchSummary s = Play(12, 5, Model::SaveFile::GameMode::Challenge);
    EXPECT_EQ(s.result, "gameover") << s.ToJson();
    EXPECT_GT(s.turns, 0);
}

}  // namespace
}  // namespace Ombrel::Gameplay
