#pragma once
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/Math.h"

namespace engine {
class Rigidbody;
}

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
    /// The deck runs through (`centreX`, `deckHeight`) with `deckSlope` (height per unit of x, as the
    /// ship heels); surfaces of `ship` itself (its deck, its cabin) are the floor and what stands
    /// above the deck elsewhere is load.
    /// Tops of bodies that `unsteady` names (pieces that will move on their own) hold nothing.
    void Look(float centreX, const engine::Rigidbody* ship, float deckHeight, float deckSlope,
              const std::function<bool(const engine::Rigidbody&)>& unsteady);

    /// BestLanding keeps the middle of a piece out of [fromX, toX] until the next Look.
    void KeepClear(float fromX, float toX);

    /// Where a piece of half-width `halfWidth` and half-height `halfHeight` (scene units) is best
    /// dropped: low above the deck, fully supported, and so that the load's middle stays over `balanceX` (the
    /// point that levels the ship). Returns false when no place holds the piece.
    bool BestLanding(float halfWidth, float halfHeight, float balanceX, float& landingX, float& landingHeight) const;

    /// The middle of the load along x, weighted by its height above the deck; `fallback` when
    /// nothing is aboard.
    float LoadMiddle(float fallback) const;
    /// Whether anything but the ship stands above the deck.
    bool HasLoad() const { return _loadArea > 0.0f; }

    /// Top height under the footprint centred at `x`; kNoSurface if any of it is over water or
    /// over an unsteady piece.
    float HeightUnder(float x, float halfWidth) const;

private:
    float SampleX(int index) const { return _firstX + static_cast<float>(index) / kSamplesPerUnit; }
    int IndexOf(float x) const;
    float DeckAt(float x) const { return _deckHeight + _deckSlope * (x - _centreX); }
    /// Fraction of the footprint's samples that lie within a piece's bevel of `height`.
    float SupportUnder(float x, float halfWidth, float height) const;

    float _firstX = 0.0f;
    float _centreX = 0.0f;
    float _deckHeight = 0.0f;
    float _deckSlope = 0.0f;
    std::vector<float> _heights;
    std::vector<std::pair<float, float>> _keepClear;
    // Samples whose top belongs to an unsteady body.
    std::vector<bool> _unsteady;
    // Height above the deck summed over the samples (units × samples), and its moment about x = 0.
    float _loadArea = 0.0f;
    float _loadMoment = 0.0f;
};

}  // namespace game
