/*
 * Replaces the test binary's global operator new with a counting one and checks that advancing
 * tweens takes no heap memory. Setup may allocate freely; only the 200 steps between setting and
 * clearing g_counting are counted, over a mix of endless, kept, released and shaking tweens.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "engine/tween/TweenSystem.h"

// Counts every allocation of this test binary while `g_counting` is set.
namespace {
std::atomic<bool> g_counting{false};
std::atomic<int> g_allocations{0};
}  // namespace

void* operator new(std::size_t size) {
    if (g_counting) ++g_allocations;
    // malloc(0) may return null, which would look like a failure here, so an empty request asks
    // for one byte.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using namespace engine;

TEST(TweenAllocationTest, AdvancingAllocatesNothing) {
    TweenSystem system;
    std::vector<float> floats(100, 0.0f);
    std::vector<Vec3> shaken(20, Vec3(0.0f));
    int completions = 0;
    for (size_t i = 0; i < floats.size(); ++i) {
        float* v = &floats[i];
        Tween t = system.To<float>(TweenTarget{nullptr, v}, [v] { return *v; }, [v](float x) { *v = x; }, 1.0f,
                                   0.25f * static_cast<float>(1 + i % 8));
        t.SetDelay(0.01f * static_cast<float>(i % 5)).OnComplete([&completions] { ++completions; });
        // The rest are released on completion. The longest finite tween ends by 2.04 s, well
        // within the 3.33 s that are counted.
        if (i % 3 == 0) t.SetLoops(-1, LoopType::Incremental);
        if (i % 3 == 1) t.SetKept();
    }
    for (Vec3& s : shaken) {
        Vec3* v = &s;
        system.Shake(TweenTarget{nullptr, v}, [v] { return *v; }, [v](const Vec3& x) { *v = x; }, 1.0f,
                     ShakeSettings{Vec3(1.0f), 10.0f, 0.5f, true});
    }
    system.Advance(0.0f, 0.0f);  // shakes record their swings on their first step

    g_allocations = 0;
    g_counting = true;
    for (int frame = 0; frame < 200; ++frame) system.Advance(1.0f / 60.0f, 1.0f / 60.0f);
    // Cleared before the checks, which may allocate themselves.
    g_counting = false;

    EXPECT_EQ(g_allocations, 0);
    EXPECT_GT(completions, 0);  // completions and releases happened inside the counted frames
}

}  // namespace
