/*
 * Turns downward rays into a row of surface samples along x and searches that row for places to
 * put a piece down. Look has to run first: it fills the heights, the flags for load and unsteady
 * tops, and the load's sums, and it drops the stored footings. The searches then walk the samples
 * from left to right and keep the cheapest or the roomiest one. Until the next Look they answer
 * from this snapshot, so pieces that have moved since are not noticed.
 */
#include "game/autoplay/StackView.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace game {

namespace {

// Rays start here and go down, so a surface higher than this is missed.
constexpr float kEyeHeight = 40.0f;
// Depths looked at: the swing plane and either side of it, where a piece's depth reaches.
constexpr float kDepths[] = {-0.45f, 0.0f, 0.45f};
// Surfaces this close below the top count as holding the piece (bevels, a slight heel).
constexpr float kSupportTolerance = 0.2f;
// Cost weights: scene units of height against units of the load's middle away from the balance
// point and against a missing share of support.
constexpr float kBalanceWeight = 1.0f;
constexpr float kSupportWeight = 2.0f;
// A footprint of 7 samples with 5 held has 0.71 and passes; with 4 held it has 0.57 and is
// refused.
constexpr float kMinSupport = 0.6f;
// Bare deck a blasting piece needs beyond its footprint at least, scene units.
constexpr float kLeastBlastRoom = 0.2f;
// The share of a piece's half-width that may hang over the deck's end without it falling.
constexpr float kOverhang = 0.5f;

}  // namespace

void StackView::Look(float centreX, const engine::Rigidbody* ship, float deckHeight, float deckSlope,
                     const std::function<bool(const engine::Rigidbody&)>& unsteady) {
    // The span of 16 units at 5 samples each gives 80 steps, and the one added closes the far end:
    // 81 samples, 0.2 apart, with `centreX` at index 40.
    const int count = static_cast<int>(2.0f * kHalfSpan * kSamplesPerUnit) + 1;
    _firstX = centreX - kHalfSpan;
    _centreX = centreX;
    _deckHeight = deckHeight;
    _deckSlope = deckSlope;
    _keepClear.clear();
    // Footings are worked out from the heights, so keeping them past this point would answer for
    // the old scene.
    _footings.clear();
    _heights.assign(size_t(count), kNoSurface);
    _unsteady.assign(size_t(count), false);
    _load.assign(size_t(count), false);
    _loadMiddles.clear();
    std::vector<const engine::Rigidbody*> seen;
    _loadArea = 0.0f;
    _loadMoment = 0.0f;
    for (int i = 0; i < count; ++i) {
        bool load = false;
        for (const float z : kDepths) {
            engine::RaycastHit hit;
            if (!engine::Physics::Raycast({SampleX(i), kEyeHeight, z}, {0.0f, -1.0f, 0.0f}, hit)) continue;
            // The highest hit of the three depths gives the sample its height, and the unsteady
            // flag follows that same hit. A lower unsteady body therefore does not spoil a steady
            // top.
            if (hit.point.y > _heights[size_t(i)]) {
                _heights[size_t(i)] = hit.point.y;
                _unsteady[size_t(i)] = hit.rigidbody && unsteady(*hit.rigidbody);
            }
            // Load is marked when a piece is hit at any depth, even if the ship gives the top at
            // another one. Hits without a body count as surface but not as load.
            if (!hit.rigidbody || hit.rigidbody == ship) continue;
            load = true;
            // A wide piece is hit by many rays, but its centre of mass must be listed once.
            if (std::find(seen.begin(), seen.end(), hit.rigidbody) != seen.end()) continue;
            seen.push_back(hit.rigidbody);
            _loadMiddles.emplace_back(hit.rigidbody->worldCenterOfMass());
        }
        _load[size_t(i)] = load;
        const float above = _heights[size_t(i)] - DeckAt(SampleX(i));
        // On a heeled ship the deck line differs per sample, so height is taken from the line at
        // this x. Load at or below the line adds nothing, which keeps the area from going
        // negative.
        if (!load || above <= 0.0f) continue;
        _loadArea += above;
        _loadMoment += above * SampleX(i);
    }
}

void StackView::KeepClear(float fromX, float toX) { _keepClear.emplace_back(fromX, toX); }

float StackView::LoadMiddle(float fallback) const {
    return _loadArea > 0.0f ? _loadMoment / _loadArea : fallback;
}

// Rounds to the nearest sample and does not clamp: x left of the band gives a negative index, so
// callers have to check the range.
int StackView::IndexOf(float x) const {
    return static_cast<int>(std::lround((x - _firstX) * kSamplesPerUnit));
}

float StackView::HeightUnder(float x, float halfWidth) const {
    const int first = IndexOf(x - halfWidth);
    const int last = IndexOf(x + halfWidth);
    // A footprint that reaches past the band is treated like water, since nothing is known there.
    if (first < 0 || last >= static_cast<int>(_heights.size())) return kNoSurface;
    float top = kNoSurface;
    for (int i = first; i <= last; ++i) {
        if (_heights[size_t(i)] <= kNoSurface || _unsteady[size_t(i)]) return kNoSurface;
        top = std::max(top, _heights[size_t(i)]);
    }
    return top;
}

// The indices are not checked here; the caller must first have got a real height from HeightUnder
// for this footprint. The middle sample counts for both sides. With 7 samples, the left three and
// the middle held give 4/7, while the left three alone give 0.
float StackView::SupportUnder(float x, float halfWidth, float height) const {
    const int first = IndexOf(x - halfWidth);
    const int last = IndexOf(x + halfWidth);
    int held = 0, heldLeft = 0, heldRight = 0;
    const int middle = IndexOf(x);
    for (int i = first; i <= last; ++i) {
        if (_heights[size_t(i)] < height - kSupportTolerance) continue;
        ++held;
        heldLeft += i <= middle ? 1 : 0;
        heldRight += i >= middle ? 1 : 0;
    }
    // Held on one side only, the piece tips over the edge below it.
    if (heldLeft == 0 || heldRight == 0) return 0.0f;
    return static_cast<float>(held) / static_cast<float>(last - first + 1);
}

bool StackView::BareDeck(int index) const {
    // The load flag is needed besides the height test, because a thin piece could lie within the
    // tolerance of the deck line.
    if (index < 0 || index >= static_cast<int>(_heights.size()) || _load[size_t(index)]) return false;
    return std::fabs(_heights[size_t(index)] - DeckAt(SampleX(index))) <= kSupportTolerance;
}

float StackView::RoomAround(float x, float halfWidth, float most) const {
    const int first = IndexOf(x - halfWidth);
    const int last = IndexOf(x + halfWidth);
    for (int i = first; i <= last; ++i)
        if (!BareDeck(i)) return -1.0f;
    // Load beyond the footprint holds a piece that slides, as the deck does; the water and the
    // cabin do not.
    const auto holds = [this](int i) { return i >= 0 && i < static_cast<int>(_heights.size()) && (BareDeck(i) || _load[size_t(i)]); };
    // The distance becomes whole samples: `most` of 1.0 is 5 steps. Both sides must hold at each
    // step, so the nearer obstacle sets the result; 3 steps give 0.6.
    const int steps = static_cast<int>(std::lround(most * kSamplesPerUnit));
    int room = 0;
    while (room < steps && holds(first - room - 1) && holds(last + room + 1)) ++room;
    return static_cast<float>(room) / kSamplesPerUnit;
}

float StackView::NearestLoadMiddle(float x, float y) const {
    float nearest = 1e9f;
    for (const engine::Vec2& middle : _loadMiddles) nearest = std::min(nearest, glm::length(middle - engine::Vec2(x, y)));
    return nearest;
}

// Scores each bare place by its smaller margin. With half-width 0.6, room 0.4, clearance 1.5 and
// `enough` 2, the margin is min(0.4 + 0.3, 1.5, 2) = 0.7. A negative clearance can still win, so
// true means that bare deck was found, not that every piece is out of `reach`.
bool StackView::BlastSafeLanding(float halfWidth, float halfHeight, float reach, float enough, float& landingX,
                                 float& landingHeight) const {
    const float loadMiddle = LoadMiddle(_centreX);
    float best = -1e9f;
    float bestAway = -1.0f;
    for (int i = 0; i < static_cast<int>(_heights.size()); ++i) {
        const float x = SampleX(i);
        const float room = RoomAround(x, halfWidth, enough);
        if (room < kLeastBlastRoom) continue;
        const float clearance = NearestLoadMiddle(x, DeckAt(x) + halfHeight) - reach;
        // A piece stays aboard until its middle passes the deck's end.
        const float margin = std::min({room + kOverhang * halfWidth, clearance, enough});
        const float away = std::fabs(x - loadMiddle);
        // Capping at `enough` makes roomy places tie exactly, and the tie goes to the one farther
        // from the load's middle.
        if (margin < best || (margin == best && away <= bestAway)) continue;
        best = margin;
        bestAway = away;
        landingX = x;
        landingHeight = DeckAt(x);
    }
    return best > -1e9f;
}

bool StackView::BlastRoom(float halfWidth, float endRoom, float& x) const {
    const float loadMiddle = LoadMiddle(_centreX);
    float farthest = -1.0f;
    for (int i = 0; i < static_cast<int>(_heights.size()); ++i) {
        const float candidate = SampleX(i);
        // RoomAround works in whole samples and may round down, hence half a sample of slack:
        // `endRoom` 0.45 becomes 2 steps, or 0.4, which passes the limit of 0.35.
        if (RoomAround(candidate, halfWidth, endRoom) < endRoom - 0.5f / kSamplesPerUnit) continue;
        if (std::fabs(candidate - loadMiddle) <= farthest) continue;
        farthest = std::fabs(candidate - loadMiddle);
        x = candidate;
    }
    return farthest >= 0.0f;
}

// The result refers to the one stored table, so a call with another footprint or a new Look
// overwrites it.
const std::vector<StackView::Footing>& StackView::FootingsFor(float halfWidth, float edgeMargin) const {
    if (!_footings.empty() && _footingsHalfWidth == halfWidth && _footingsMargin == edgeMargin) return _footings;
    _footings.assign(_heights.size(), Footing());
    for (int i = 0; i < static_cast<int>(_heights.size()); ++i) {
        const float x = SampleX(i);
        // The wider test asks for surface under the edge margin too, and keeps the indices for
        // SupportUnder in range. Height and support below come from the footprint alone.
        if (HeightUnder(x, halfWidth + edgeMargin) <= kNoSurface) continue;
        Footing& footing = _footings[size_t(i)];
        footing.height = HeightUnder(x, halfWidth);
        footing.support = SupportUnder(x, halfWidth, footing.height);
        footing.usable = footing.support >= kMinSupport;
    }
    _footingsHalfWidth = halfWidth;
    _footingsMargin = edgeMargin;
    return _footings;
}

bool StackView::BestLanding(float halfWidth, float halfHeight, float balanceX, float& landingX,
                            float& landingHeight, const LandingWeights& weights) const {
    // The piece adds its footprint's samples times its height to the load.
    const float pieceArea = 2.0f * halfWidth * kSamplesPerUnit * 2.0f * halfHeight;
    const std::vector<Footing>& footings = FootingsFor(halfWidth, weights.edgeMargin);
    float bestCost = 1e9f;
    for (int i = 0; i < static_cast<int>(_heights.size()); ++i) {
        const float x = SampleX(i);
        if (!footings[size_t(i)].usable) continue;
        // Tested here and not in the footings, so KeepClear can add ranges without making the
        // stored table stale. Both ends of a range are excluded.
        if (std::any_of(_keepClear.begin(), _keepClear.end(), [x](const auto& range) { return range.first <= x && x <= range.second; }))
            continue;
        const float height = footings[size_t(i)].height;
        const float support = footings[size_t(i)].support;
        // The load's middle as it would be with the piece at x. A load of area 6 centred at 1 and
        // a piece of area 6 at -1 give (6 - 6) / 12 = 0.
        const float middle = (_loadMoment + pieceArea * x) / (_loadArea + pieceArea);
        // With default weights, 1 unit above the deck, a middle 0.5 off balance and support 0.8
        // cost 1 + 0.5 + 0.4 = 1.9.
        const float cost = weights.height * (height - DeckAt(x)) + kBalanceWeight * std::fabs(middle - balanceX) + kSupportWeight * (1.0f - support);
        if (cost >= bestCost) continue;
        bestCost = cost;
        landingX = x;
        landingHeight = height;
    }
    return bestCost < 1e9f;
}

}  // namespace game
