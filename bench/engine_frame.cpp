// Cost of the engine's frame: empty, and with 1,000 objects each carrying a trivial updating
// component. Also reports the allocations of a steady frame (expected: 0).
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace {

struct Spinner : engine::Component {
    float angle = 0.0f;
    void Update() override { angle += 1.0f; }
    void FixedUpdate() override { angle -= 0.5f; }
};

void Populate(int objects) {
    for (int i = 0; i < objects; ++i) engine::GameObject::Create("spinner")->AddComponent<Spinner>();
}

void RunFrames(benchmark::State& state, int objects) {
    engine::Engine engine;
    engine.scenes().RegisterBuilder("Bench", [](engine::Scene&) {});
    engine.scenes().LoadSceneAdditive("Bench");
    Populate(objects);
    for (int i = 0; i < 120; ++i) engine.Step();  // warm up: starts run, buffers reach their size
    const long long before = bench::g_allocations.load();
    for (auto _ : state) engine.Step();
    const long long allocations = bench::g_allocations.load() - before;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
    state.counters["objects"] = objects;
}

void BM_EmptyFrame(benchmark::State& state) { RunFrames(state, 0); }
void BM_FrameWith1000Objects(benchmark::State& state) { RunFrames(state, 1000); }

}  // namespace

BENCHMARK(BM_EmptyFrame);
BENCHMARK(BM_FrameWith1000Objects);
BENCHMARK_MAIN();
