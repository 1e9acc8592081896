#pragma once
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace game {

/// What the bot learns by watching released pieces fall, as a player learns it: how fast each kind
/// of piece (known by its looks, its model name) starts down, how hard the release pushes it along
/// the swing for each radian per second of swing rate, and whether a level's releases push at all.
/// A fall is measured from three looks at 0.1, 0.3 and 0.5 s after the release; a fall that does not
/// follow gravity between them (it met something, or something pulled it) teaches nothing.
class FallObserver {
public:
    enum class Push { Unknown, Yes, No };

    /// The level played now, (world, level); may be called every frame. What earlier attempts of a
    /// level showed stays known; a change of level drops the fall being followed.
    void BeginLevel(int world, int level);
    /// The piece was released now, swinging at `swingRate` radians per second (0: not known).
    void Released(engine::GameObject& piece, const std::string& kind, float swingRate, double now);
    /// Looks at the falling piece; call once a frame.
    void Follow(double now);

    /// Whether this level's releases push the pieces along the swing.
    Push LevelPush() const;
    /// Release push per radian per second of swing rate (scene units per second); from the kinds
    /// seen when this kind has not been measured yet, 0 when none has.
    float PushPerRate(const std::string& kind) const;
    /// Downward speed at release, scene units per second; likewise from the kinds seen, else 1.
    float StartDown(const std::string& kind) const;

private:
    struct Kind {
        std::optional<float> pushPerRate;
        std::optional<float> startDown;
        int pushes = 0;
        int falls = 0;
    };
    /// Falls a kind's figures average over at most: later falls still count after that.
    static constexpr int kRemembered = 8;
    /// Folds `sample` into the running mean `mean` of `count` earlier ones.
    static void Average(std::optional<float>& mean, int& count, float sample);
    struct Look {
        double t = 0.0;
        float x = 0.0f;
        float y = 0.0f;
    };
    static constexpr double kLookTimes[3] = {0.1, 0.3, 0.5};
    static constexpr float kGravity = 9.81f;
    /// Scene units per second: the two halves of a free fall agree this well.
    static constexpr float kFreeFallTolerance = 0.6f;
    /// Along-swing speeds below this are no push.
    static constexpr float kNoPushSpeed = 0.3f;

    void Learn();
    float MeanOverKinds(std::optional<float> Kind::*field, float fallback) const;

    std::map<std::string, Kind> _kinds;
    std::map<std::pair<int, int>, Push> _levels;
    std::pair<int, int> _level{-1, -1};
    engine::Ref<engine::GameObject> _falling;
    std::string _fallingKind;
    float _releaseRate = 0.0f;
    double _releaseTime = 0.0;
    Look _looks[3];
    int _looksTaken = 0;
};

}  // namespace game
