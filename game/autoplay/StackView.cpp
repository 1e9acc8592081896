#include "game/autoplay/StackView.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/Physics.h"

namespace game {

namespace {

constexpr float kEyeHeight = 40.0f;
// Depths looked at: the swing plane and either side of it, where a piece's depth reaches.
constexpr float kDepths[] = {-0.45f, 0.0f, 0.45f};
// Surfaces this close below the top count as holding the piece (bevels, a slight heel).
constexpr float kSupportTolerance = 0.2f;
// Kept clear of the deck's edges for the aim's error, scene units.
constexpr float kEdgeMargin = 0.35f;
// Cost weights: scene units of height against units of distance from the balance point and
// against a missing share of support.
constexpr float kBalanceWeight = 0.35f;
constexpr float kSupportWeight = 2.0f;
constexpr float kMinSupport = 0.6f;

}  // namespace

void StackView::Look(float centreX) {
    const int count = static_cast<int>(2.0f * kHalfSpan * kSamplesPerUnit) + 1;
    _firstX = centreX - kHalfSpan;
    _heights.assign(size_t(count), kNoSurface);
    for (int i = 0; i < count; ++i) {
        for (const float z : kDepths) {
            engine::RaycastHit hit;
            if (engine::Physics::Raycast({SampleX(i), kEyeHeight, z}, {0.0f, -1.0f, 0.0f}, hit))
                _heights[size_t(i)] = std::max(_heights[size_t(i)], hit.point.y);
        }
    }
}

int StackView::IndexOf(float x) const {
    return static_cast<int>(std::lround((x - _firstX) * kSamplesPerUnit));
}

float StackView::HeightUnder(float x, float halfWidth) const {
    const int first = IndexOf(x - halfWidth);
    const int last = IndexOf(x + halfWidth);
    if (first < 0 || last >= static_cast<int>(_heights.size())) return kNoSurface;
    float top = kNoSurface;
    for (int i = first; i <= last; ++i) {
        if (_heights[size_t(i)] <= kNoSurface) return kNoSurface;
        top = std::max(top, _heights[size_t(i)]);
    }
    return top;
}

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

bool StackView::BestLanding(float halfWidth, float balanceX, float& landingX, float& landingHeight) const {
    float bestCost = 1e9f;
    for (int i = 0; i < static_cast<int>(_heights.size()); ++i) {
        const float x = SampleX(i);
        if (HeightUnder(x, halfWidth + kEdgeMargin) <= kNoSurface) continue;
        const float height = HeightUnder(x, halfWidth);
        const float support = SupportUnder(x, halfWidth, height);
        if (support < kMinSupport) continue;
        const float cost = height + kBalanceWeight * std::fabs(x - balanceX) + kSupportWeight * (1.0f - support);
        if (cost >= bestCost) continue;
        bestCost = cost;
        landingX = x;
        landingHeight = height;
    }
    return bestCost < 1e9f;
}

}  // namespace game
