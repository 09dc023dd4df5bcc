// Scene-bound utilities: singletons, Messager, routines.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/scene/scene.h"
#include "framework/util/created_msg.h"
#include "framework/util/draw.h"
#include "framework/util/messager.h"
#include "framework/util/routine_runner.h"
#include "framework/util/routine_util.h"
#include "framework/util/scene_object_extensions.h"
#include "framework/util/singleton.h"

namespace Ombrel::Util {
namespace {

// Drives the scene-bound helpers by hand: objects are created in code, time moves when
// AdvanceFrame is called, and log lines are read back through a LogCapture. Tests that need a
// scene build their own, and singleton state belongs to that scene: one test leaves Audio
// unavailable for good, yet a later one gets a working Audio from a new scene. Audio and Music
// serve as sample managers, and Shot is a bare message payload. The Draw geometry test works on
// returned lines and needs no scene.
class Audio : public Singleton<Audio> {
public:
    // The last segment names the created object, "(singleton) Audio", while the full string
    // appears in the already-destroyed message.
    static constexpr std::string_view kQualifiedName = "Ombrel.Test.Audio";
};

constexpr double kFrame = 1.0 / 60.0;

TEST(Singleton, CreatesItsOwnObjectWhenNoneExists) {
    engine::Scene scene;
    engine::LogCapture log;
    Audio* first = Audio::Instance(scene);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetObject().Name(), "(singleton) Audio");
    EXPECT_TRUE(first->GetObject().SurvivesSceneChange());
    EXPECT_EQ(Audio::Instance(scene), first);
    // Counting the components catches a repeated lookup that adds a duplicate yet still answers
    // the first.
    EXPECT_EQ(scene.FindObjectsOfType<Audio>().size(), 1u);
}

TEST(Singleton, UsesTheOneAlreadyInTheScene) {
    engine::Scene scene;
    auto& placed = scene.CreateObject("Sound").AddComponent<Audio>();
    // The capture has to exist before Instance runs, because the message is logged during the
    // lookup.
    engine::LogCapture log;
    EXPECT_EQ(Audio::Instance(scene), &placed);
    EXPECT_TRUE(log.Has("[Singleton] Using instance already created: Sound"));
}

TEST(Singleton, TwoInTheSceneIsAnErrorAndTheFirstIsKept) {
    engine::Scene scene;
    auto& first = scene.CreateObject("One").AddComponent<Audio>();
    scene.CreateObject("Two").AddComponent<Audio>();
    engine::LogCapture log;
    EXPECT_EQ(Audio::Instance(scene), &first);
    EXPECT_TRUE(
        log.Has("[Singleton] Something went really wrong  - there should never be more than 1 "
                "singleton! Reopening the scene might fix it."));
}

TEST(Singleton, AfterDestructionAnswersNoneForGood) {
    engine::Scene scene;
    Audio* audio = Audio::Instance(scene);
    scene.DestroyImmediate(&audio->GetObject());
    // Capturing starts after the destruction, so the message below must come from the lookup
    // itself.
    engine::LogCapture log;
    EXPECT_EQ(Audio::Instance(scene), nullptr);
    EXPECT_TRUE(
        log.Has("[Singleton] Instance 'Ombrel.Test.Audio' already destroyed on application "
                "quit. Won't create again - returning null."));
    // A live Audio in the scene does not undo the destroyed mark: the mark wins over a search of
    // the scene.
    scene.CreateObject("Late").AddComponent<Audio>();
    EXPECT_EQ(Audio::Instance(scene), nullptr);
}

// Wakes needing another singleton, as managers that play through a shared one do.
class Music : public Singleton<Music> {
public:
    static constexpr std::string_view kQualifiedName = "Ombrel.Test.Music";
    // Runs inside Music::Instance, so one singleton lookup is nested in another. Both must be
    // ready when the outer call returns, with no frame advanced in between.
    void Awake() override { audio = Audio::Instance(GetScene()); }
    Audio* audio = nullptr;
};

TEST(Singleton, OneMadeWhileAnotherWakesIsMadeToo) {
    engine::Scene scene;
    Music* music = Music::Instance(scene);
    ASSERT_NE(music, nullptr);
    EXPECT_NE(music->audio, nullptr);
    EXPECT_EQ(Audio::Instance(scene), music->audio);
}

struct Shot {
    int id;
};

TEST(Messager, DeliversToEveryHandlerOfTheTypeInOrder) {
    engine::Scene scene;
    Messager* hub = Messager::Instance(scene);
    ASSERT_NE(hub, nullptr);
    std::vector<int> seen;
    auto a = hub->AddMessageHandler<Shot>([&](const Shot& s) { seen.push_back(s.id); });
    auto b = hub->AddMessageHandler<Shot>([&](const Shot& s) { seen.push_back(s.id * 10); });
    hub->SendMessage(Shot{1});
    // With the first handler gone, Shot{2} reaches the second alone and adds 20 after the 1 and 10
    // from Shot{1}.
    hub->RemoveMessageHandler<Shot>(a);
    hub->SendMessage(Shot{2});
    EXPECT_EQ(seen, (std::vector<int>{1, 10, 20}));
}

TEST(RoutineUtil, CallAfterSecondsWaitsScaledGameTime) {
    engine::Scene scene;
    auto& runner = scene.CreateObject("Runner").AddComponent<RoutineRunner>();
    int calls = 0;
    runner.StartRoutine(RoutineUtil::CallAfterSeconds(0.2f, [&] { ++calls; }));
    for (int i = 0; i < 6; ++i)
        scene.AdvanceFrame(kFrame);  // 0.1 s
    EXPECT_EQ(calls, 0);
    scene.GetTime().SetTimeScale(0.0f);
    for (int i = 0; i < 60; ++i)
        scene.AdvanceFrame(kFrame);  // paused: game time stands
    EXPECT_EQ(calls, 0);
    scene.GetTime().SetTimeScale(1.0f);
    // Eight more frames bring game time to 14/60, about 0.233 s. Six would land on the 0.2 s limit
    // itself, where rounding could decide the result.
    for (int i = 0; i < 8; ++i)
        scene.AdvanceFrame(kFrame);
    EXPECT_EQ(calls, 1);
    // No callback is fine too.
    runner.StartRoutine(RoutineUtil::CallAfterSeconds(0.0f, {}));
    // Nothing is asserted after this: the test passes if the frame completes with an empty
    // callback.
    scene.AdvanceFrame(kFrame);
}

TEST(SceneObjectExtensions, GetOrAddComponentAddsOnce) {
    engine::Scene scene;
    auto& object = scene.CreateObject("Thing");
    auto& first = SceneObjectExtensions::GetOrAddComponent<RoutineRunner>(object);
    auto& second = SceneObjectExtensions::GetOrAddComponent<RoutineRunner>(object);
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(object.GetComponents<RoutineRunner>().size(), 1u);
}

TEST(Messager, CarriesCreatedMessages) {
    engine::Scene scene;
    auto& bullet = scene.CreateObject("Bullet").AddComponent<RoutineRunner>();
    engine::Handle<RoutineRunner> seen;
    auto subscription =
        Messager::Instance(scene)
            ->AddMessageHandler<Gameplay::CreatedMsg<engine::Handle<RoutineRunner>>>(
                [&](const auto& msg) { seen = msg.Object; });
    Messager::Instance(scene)->SendMessage(Gameplay::CreatedMsg<engine::Handle<RoutineRunner>>(
        engine::Handle<RoutineRunner>(&bullet)));
    EXPECT_EQ(seen.Get(), &bullet);
}

TEST(Draw, CrossAndBoxGeometry) {
    using V = engine::Vector2;
    // The arms reach one unit from the centre on both axes, so centre (2, 3) gives x of 1 and 3
    // and y of 2 and 4.
    auto x = Draw::XLines({2, 3}, engine::Color::Red());
    EXPECT_EQ(x[0].from, V(1, 4));
    EXPECT_EQ(x[0].to, V(3, 2));
    EXPECT_EQ(x[1].from, V(1, 2));
    EXPECT_EQ(x[1].to, V(3, 4));
    // The 2 is half a side: corners lie at -2 and 2, so the box is 4 wide.
    auto box = Draw::BoxLines({0, 0}, 2, engine::Color::Green());
    const V expected[] = {{-2, 2}, {2, 2}, {2, -2}, {-2, -2}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(box[i].from, expected[i]);
        EXPECT_EQ(box[i].to, expected[(i + 1) % 4]);
    }
}

TEST(Draw, LinesLastOneFrameInDevelopmentBuilds) {
    engine::Scene scene;
    Draw::X(scene, {0, 0}, engine::Color::White());
    Draw::Box(scene, {0, 0}, 1, engine::Color::White());
    const auto& lines = scene.GetExtension<DebugLines>().Lines();
    // Two lines for the cross plus four for the box.
    EXPECT_EQ(lines.size(), Draw::ENABLED ? 6u : 0u);
    scene.AdvanceFrame(kFrame);
    EXPECT_TRUE(lines.empty());
}

}  // namespace
}  // namespace Ombrel::Util
