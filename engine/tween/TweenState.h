#pragma once
// Internal to the tween library: one slot of the TweenSystem's pool. Users hold Tween handles.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/tween/Ease.h"

namespace engine {

/// What happens when a loop ends and another follows.
enum class LoopType : uint8_t {
    /// Every loop runs from the start value to the end value again.
    Restart,
    /// Every loop continues from where the last one ended, by the same change.
    Incremental,
};

/// Parameters of a shake: the value swings about its origin and comes back to it.
struct ShakeSettings {
    /// Largest offset along each axis.
    Vec3 strength{1.0f};
    /// Swings per second; a shake swings at least once.
    float vibrato = 10.0f;
    /// 0: every swing is the exact opposite of the one before, at full strength per axis;
    /// 1: every swing's offset along each axis is random in ±strength. Between: a blend.
    float randomness = 0.0f;
    /// Each later swing is smaller, shrinking linearly towards the end.
    bool fadeOut = true;
};

enum class TweenKind : uint8_t { Value, Shake };

struct TweenState {
    // Identity: a handle is valid while its generation matches and the slot is in use.
    uint32_t generation = 0;
    bool inUse = false;
    TweenKind kind = TweenKind::Value;
    bool hasOwner = false;
    std::shared_ptr<const LifeToken> owner;
    const void* valueKey = nullptr;
    std::function<Vec4()> get;
    std::function<void(const Vec4&)> set;

    // Settings.
    Vec4 end{0.0f};
    Vec4 from{0.0f};
    bool hasFrom = false;
    bool relative = false;
    float duration = 0.0f;
    float delay = 0.0f;
    Ease ease = Ease::Linear;
    int loops = 1;  // -1: for ever
    LoopType loopType = LoopType::Restart;
    bool kept = false;
    bool snapping = false;
    bool unscaled = false;
    std::function<void()> onComplete;
    ShakeSettings shake;
    std::vector<Vec3> swings;  // offsets of the shake's turning points, after the origin

    // Recorded when the tween first starts (its delay first over); Restart and Rewind return here.
    bool recorded = false;
    Vec4 start{0.0f};
    Vec4 target{0.0f};  // end, or start + end when relative

    // A shake's origin follows other writers of the value; see TweenSystem.
    Vec3 origin{0.0f};
    Vec3 lastWritten{0.0f};

    // Playback.
    bool playing = false;
    bool listed = false;      // present in the system's active list
    bool begun = false;       // this play is past its delay
    bool complete = false;
    bool overridden = false;  // a newer tween took over the value: the clock runs, nothing is written
    float delayLeft = 0.0f;
    float time = 0.0f;       // seconds into the current loop
    float stepDelta = 0.0f;  // seconds of the current advance still to run, past the delay
    int loop = 0;
};

}  // namespace engine
