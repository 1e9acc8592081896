/*
 * Measures the free fall of one released piece at a time and turns it into figures for its kind
 * and level. Released starts a fall, Follow collects three timed looks at it, and the third hands
 * over to Learn, which either discards the fall or folds it into the kind's running means and the
 * level's push verdict. The query functions answer from those maps and fall back on the other
 * kinds' figures when a kind has none.
 */
#include "game/autoplay/FallObserver.h"

#include <algorithm>
#include <cmath>

namespace game {

void FallObserver::BeginLevel(int world, int level) {
    // The bot names the level every frame: only a change of level drops the fall in view.
    if (_level == std::pair(world, level)) return;
    // Learn files its verdict under the current level, so a fall carried over a change would be
    // credited to the wrong one.
    _level = {world, level};
    _falling.Reset();
}

void FallObserver::Released(engine::GameObject& piece, const std::string& kind, float swingRate, double now) {
    _falling = engine::MakeRef(&piece);
    _fallingKind = kind;
    _releaseRate = swingRate;
    _releaseTime = now;
    _looksTaken = 0;
}

void FallObserver::Follow(double now) {
    const engine::GameObject* piece = _falling.Get();
    if (!piece) return;
    // The index stays below three because the third look empties the reference, which ends
    // following until the next release.
    if (now - _releaseTime < kLookTimes[_looksTaken]) return;
    const engine::Vec3 at = piece->transform.position();
    // Keeps the time that really passed, since a frame seldom lands exactly on the wanted moment
    // and the speeds divide by it.
    _looks[_looksTaken++] = {now - _releaseTime, at.x, at.y};
    if (_looksTaken < 3) return;
    _falling.Reset();
    Learn();
}

void FallObserver::Learn() {
    // Under gravity alone y + g t²/2 grows linearly with t; its slope is the starting speed.
    auto lifted = [](const Look& look) { return look.y + 0.5f * kGravity * static_cast<float>(look.t * look.t); };
    // Starting down at 1, y is -0.149 at 0.1 s and -0.741 at 0.3 s; lifted these are -0.1 and
    // -0.3, so the slope is -1.
    auto slope = [&](const Look& a, const Look& b) { return (lifted(b) - lifted(a)) / static_cast<float>(b.t - a.t); };
    const float early = slope(_looks[0], _looks[1]);
    const float late = slope(_looks[1], _looks[2]);
    const float alongEarly = (_looks[1].x - _looks[0].x) / static_cast<float>(_looks[1].t - _looks[0].t);
    const float alongLate = (_looks[2].x - _looks[1].x) / static_cast<float>(_looks[2].t - _looks[1].t);
    if (std::fabs(early - late) > kFreeFallTolerance || std::fabs(alongEarly - alongLate) > kFreeFallTolerance) return;
    const float along = (_looks[2].x - _looks[0].x) / static_cast<float>(_looks[2].t - _looks[0].t);
    Kind& kind = _kinds[_fallingKind];
    Average(kind.startDown, kind.falls, std::max(0.0f, -0.5f * (early + late)));
    const bool pushed = std::fabs(along) > kNoPushSpeed;
    // The latest accepted fall overrides what earlier ones showed for the level.
    _levels[_level] = pushed ? Push::Yes : Push::No;
    if (pushed && _releaseRate > 0.0f) Average(kind.pushPerRate, kind.pushes, std::fabs(along) / _releaseRate);
}

// With the count capped at 8, a new sample keeps a weight of 1/8: a mean of 2 and a sample of 4
// give 2.25.
void FallObserver::Average(std::optional<float>& mean, int& count, float sample) {
    count = std::min(count + 1, kRemembered);
    mean = mean ? *mean + (sample - *mean) / static_cast<float>(count) : sample;
}

FallObserver::Push FallObserver::LevelPush() const {
    const auto found = _levels.find(_level);
    return found == _levels.end() ? Push::Unknown : found->second;
}

// Kinds weigh equally here, however many falls each has behind it.
float FallObserver::MeanOverKinds(std::optional<float> Kind::*field, float fallback) const {
    float sum = 0.0f;
    int count = 0;
    for (const auto& [name, kind] : _kinds)
        if (kind.*field) {
            sum += *(kind.*field);
            ++count;
        }
    return count ? sum / static_cast<float>(count) : fallback;
}

float FallObserver::PushPerRate(const std::string& kind) const {
    const auto found = _kinds.find(kind);
    if (found != _kinds.end() && found->second.pushPerRate) return *found->second.pushPerRate;
    return MeanOverKinds(&Kind::pushPerRate, 0.0f);
}

float FallObserver::StartDown(const std::string& kind) const {
    const auto found = _kinds.find(kind);
    if (found != _kinds.end() && found->second.startDown) return *found->second.startDown;
    return MeanOverKinds(&Kind::startDown, 1.0f);
}

}  // namespace game
