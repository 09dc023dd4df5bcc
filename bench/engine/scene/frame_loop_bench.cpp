// frame_loop_bench.cpp -- the engine's share of a frame: objects with an updating
// component, live tweens and suspended routines, on the virtual clock, headless.
// Each load is measured alone and all together so their costs read side by side;
// "per_object" divides a frame by the object count.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/frame_loop.h"
#include "engine/scene/scene.h"
#include "engine/scene/transform.h"
#include "engine/tween/tweens.h"

namespace engine {
namespace {

constexpr double kFrame = 1.0 / 60.0;

class Drift final : public Component {
public:
    void Update() override {
        Vector3 p = GetTransform().LocalPosition();
        p.x += 0.5f * GetTime().DeltaTime();
        GetTransform().SetLocalPosition(p);
    }
};

class Host final : public Component {};

Routine Sleeper() {
    co_await WaitForSeconds(1.0e6f);
}

// A routine that wakes every frame, for comparison with the sleeping ones.
Routine Ticker() {
    for (;;) {
        auto next = NextFrame();
        co_await next;
    }
}

struct Load {
    int objects = 0;
    int tweens = 0;
    int routines = 0;
    bool routinesTick = false;
    int animators = 0;
};

// A looping idle: the body bobs and swaps between two sprites.
AnimatorControllerPtr IdleController() {
    auto c = std::make_shared<AnimatorController>();
    AnimatorState& idle = c->AddLayer().AddState("Idle", 1.0f, true);
    idle.tracks.push_back(
        Track::Vector(AnimatedProperty::LocalPosition, "Body",
                      {{0.0f, {0, 0, 0}}, {0.5f, {0, 0.2f, 0}}, {1.0f, {0, 0, 0}}}));
    idle.tracks.push_back(
        Track::Flipbook("Body", {MakeSprite(nullptr), MakeSprite(nullptr)}, 2.0f));
    return c;
}

void RunLoad(benchmark::State& state, Load load) {
    Scene scene;
    VirtualClock clock;
    FrameLoop loop(scene, clock);
    std::vector<Transform*> transforms;
    for (int i = 0; i < load.objects; ++i) {
        SceneObject& o = scene.CreateObject("mover");
        o.AddComponent<Drift>();
        transforms.push_back(&o.GetTransform());
    }
    for (int i = 0; i < load.tweens; ++i) {
        SceneObject& o = scene.CreateObject("tweened");
        tween::Move(o.GetTransform(), {1.0f, 2.0f, 0.0f}, 1.0f + 0.001f * static_cast<float>(i))
            .SetLoops(kInfiniteLoops, LoopType::Yoyo)
            .SetEase(Ease::InOutQuad);
    }
    Host& host = scene.CreateObject("routines").AddComponent<Host>();
    std::vector<RoutineHandle> routines;
    for (int i = 0; i < load.routines; ++i)
        routines.push_back(host.StartRoutine(load.routinesTick ? Ticker() : Sleeper()));
    AnimatorControllerPtr idle = IdleController();
    for (int i = 0; i < load.animators; ++i) {
        SceneObject& o = scene.CreateObject("figure");
        scene.CreateObject("Body", &o.GetTransform()).AddComponent<SpriteRenderer>();
        o.AddComponent<Animator>().SetController(idle);
    }
    loop.StepFrames(2, kFrame);  // Start calls and first waits out of the way

    for (auto _ : state)
        loop.StepFrame(kFrame);

    state.SetItemsProcessed(state.iterations());
    if (load.objects > 0) {
        // seconds of frame per object, shown with an SI prefix ("25n" = 25 ns)
        state.counters["per_object"] =
            benchmark::Counter(load.objects, benchmark::Counter::kIsIterationInvariantRate |
                                                 benchmark::Counter::kInvert);
    }
}

void BM_EmptyFrame(benchmark::State& state) {
    RunLoad(state, {});
}
void BM_Objects10k(benchmark::State& state) {
    RunLoad(state, {.objects = 10000});
}
void BM_Tweens2k(benchmark::State& state) {
    RunLoad(state, {.tweens = 2000});
}
void BM_SleepingRoutines1k(benchmark::State& state) {
    RunLoad(state, {.routines = 1000});
}
void BM_TickingRoutines1k(benchmark::State& state) {
    RunLoad(state, {.routines = 1000, .routinesTick = true});
}
void BM_Animators1k(benchmark::State& state) {
    RunLoad(state, {.animators = 1000});
}
// The load: 10,000 updating objects, 2,000 tweens, 1,000 suspended routines.
void BM_FullLoad(benchmark::State& state) {
    RunLoad(state, {.objects = 10000, .tweens = 2000, .routines = 1000});
}

BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Objects10k)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Tweens2k)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SleepingRoutines1k)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TickingRoutines1k)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Animators1k)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FullLoad)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace engine

BENCHMARK_MAIN();
