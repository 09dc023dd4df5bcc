// match_hud_presenter_test.cpp -- the HUD follows the match flow only through its events, and a
// flow plays the same with nobody listening.
#include "gameplay/match/match_hud_presenter.h"

#include <gtest/gtest.h>

#include "engine/scene/scene.h"
#include "tests/gameplay/match/controller_fixture.h"

namespace Ombrel::Gameplay::Testing {
namespace {

TEST(MatchHudPresenter, ASecondPresenterFollowsTheSameFlowAndLetsGoWhenDestroyed) {
    MatchSetup s;
    s.waves = {"n.....", "n.....", "n....."};
    ControllerFixture f(s);
    // The object stays inactive until match is set, so the presenter never becomes active without
    // a match to follow.
    engine::SceneObject& other = f.scene.CreateObject("SecondHud");
    other.SetActive(false);
    auto& second = other.AddComponent<MatchHudPresenter>();
    second.match = engine::Handle<GameController>(f.controller);
    other.SetActive(true);
    // Counted with the second presenter already active, so its own handler is included and
    // destroying it must lower the number by exactly one.
    const std::size_t listeners = f.Gc().OnWaveChanged.HandlerCount();
    f.Start();
    ASSERT_TRUE(f.WaitForAim());
    EXPECT_EQ(second.Hud().currentWave, 1);
    EXPECT_EQ(second.Hud().wallHealth, 10);
    EXPECT_EQ(second.Hud().currentStageText, "1");

    // Immediate, so the handler count can be checked on the next line without a frame in between.
    engine::DestroyImmediate(&other);
    EXPECT_EQ(f.Gc().OnWaveChanged.HandlerCount(), listeners - 1);
    ASSERT_TRUE(f.SkipTurn());
    ASSERT_TRUE(f.WaitForAim());
    EXPECT_EQ(f.Hud().currentWave, 2);  // the fixture's own presenter goes on
}

TEST(MatchFlow, PlaysToItsVictoryWithNoReporterAndNoMachine) {
    MatchSetup s;
    s.waves = {"x.....", "x....."};
    ControllerFixture f(s);
    int victories = 0;
    // The returned subscription is kept in v for the whole test, so the handler stays connected
    // until the victory.
    auto v = f.Gc().OnGameVictory.Subscribe([&] { ++victories; });
    f.results = std::make_shared<Model::Gameplay::StageResults>();
    f.Gc().Initialize(f.config, f.progress, f.results);  // no reporter: nothing is reported
    // Two waves of one piece each, so two turns of KillAll clear the match.
    for (int turn = 0; turn < 2; ++turn) {
        ASSERT_TRUE(f.WaitForAim());
        f.KillAll();
    }
    // The victory may come some frames after the last kill, so the match runs on until it is
    // heard.
    ASSERT_TRUE(f.RunUntil([&] { return victories > 0; }, 10.0));
    EXPECT_EQ(f.results->stats["GamesWon"], 1);
    EXPECT_EQ(f.Music(), "music_match");
    EXPECT_TRUE(f.logs.empty());
}

}  // namespace
}  // namespace Ombrel::Gameplay::Testing
