// component_lookup_bench.cpp -- GetComponent on objects shaped like the match's pieces
// (a handful of components, the asked one last), beside the plain dynamic_cast walk the
// lookups used before, so the ratio reads in one run.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/scene/scene.h"

namespace engine {
namespace {

class Body : public Component {};
class Health : public Component {};
class Look : public Component {};
class Status : public Component {};
class Enemy : public Component {};
// Asked for as Enemy below, so a lookup must match a derived type; comparing exact types would
// miss it.
class Shielded final : public Enemy {};

constexpr int kObjects = 500;

struct Board {
    Scene scene;
    // Borrowed pointers; the scene owns the objects, so they are valid as long as the Board.
    std::vector<SceneObject*> pieces;
    Board() {
        for (int i = 0; i < kObjects; ++i) {
            SceneObject& o = scene.CreateObject("piece");
            o.AddComponent<Body>();
            o.AddComponent<Health>();
            o.AddComponent<Look>();
            o.AddComponent<Status>();
            o.AddComponent<Shielded>();
            pieces.push_back(&o);
        }
    }
};

// Tries components in index order and returns the first that is a T or derives from it. For Enemy,
// the casts on Body, Health, Look and Status fail before Shielded matches.
template <class T>
T* WalkWithDynamicCast(const SceneObject& o) {
    for (int i = 0; i < o.ComponentCount(); ++i) {
        if (auto* t = dynamic_cast<T*>(o.GetComponentAt(i)))
            return t;
    }
    return nullptr;
}

void BM_Lookup_Table(benchmark::State& state) {
    Board board;
    for (auto _ : state) {
        for (SceneObject* o : board.pieces) {
            // One lookup through a base class and one for the exact type. DoNotOptimize keeps the
            // unused results from being removed.
            benchmark::DoNotOptimize(o->GetComponent<Enemy>());
            benchmark::DoNotOptimize(o->GetComponent<Status>());
        }
    }
    // Two lookups on 500 objects make 1,000 items per iteration, so the rate reads as lookups per
    // second.
    state.SetItemsProcessed(state.iterations() * kObjects * 2);
}
BENCHMARK(BM_Lookup_Table);

void BM_Lookup_DynamicCast(benchmark::State& state) {
    Board board;
    for (auto _ : state) {
        for (SceneObject* o : board.pieces) {
            benchmark::DoNotOptimize(WalkWithDynamicCast<Enemy>(*o));
            benchmark::DoNotOptimize(WalkWithDynamicCast<Status>(*o));
        }
    }
    state.SetItemsProcessed(state.iterations() * kObjects * 2);
}
BENCHMARK(BM_Lookup_DynamicCast);

}  // namespace
}  // namespace engine
