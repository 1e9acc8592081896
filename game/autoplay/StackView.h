#pragma once
#include <vector>

#include "engine/core/Math.h"

namespace game {

/// What the bot sees of the ship and its load, looking straight down on the swing plane: the
/// height of the top surface along x (the deck, the cabin, the pieces on them), and no surface
/// where there is only water. Rebuilt from downward rays; triggers are not seen.
class StackView {
public:
    /// Samples per scene unit along x.
    static constexpr float kSamplesPerUnit = 5.0f;
    /// Half the width of the band of x looked at, around the ship.
    static constexpr float kHalfSpan = 8.0f;
    static constexpr float kNoSurface = -1000.0f;

    /// Looks at the band around `centreX`, at a few depths of the swing plane's neighbourhood.
    void Look(float centreX);

    /// Where a piece of half-width `halfWidth` (scene units, along x) is best dropped: low, fully
    /// supported, and near `balanceX` (the point that levels the ship). Returns false when no
    /// place holds the piece.
    bool BestLanding(float halfWidth, float balanceX, float& landingX, float& landingHeight) const;

    /// Top height under the footprint centred at `x`; kNoSurface if any of it is over water.
    float HeightUnder(float x, float halfWidth) const;

private:
    float SampleX(int index) const { return _firstX + static_cast<float>(index) / kSamplesPerUnit; }
    int IndexOf(float x) const;
    /// Fraction of the footprint's samples that lie within a piece's bevel of `height`.
    float SupportUnder(float x, float halfWidth, float height) const;

    float _firstX = 0.0f;
    std::vector<float> _heights;
};

}  // namespace game
