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

    /// How BestLanding weighs a place: the cost of each scene unit of height above the deck (against
    /// a unit of the load's middle away from the balance point), and the surface kept under the
    /// piece beyond its footprint on either side for the aim's error (scene units).
    struct LandingWeights {
        float height = 1.0f;
        float edgeMargin = 1.0f;
    };

    /// Where a piece of half-width `halfWidth` and half-height `halfHeight` (scene units) is best
    /// dropped: low above the deck, fully supported, and so that the load's middle stays over `balanceX` (the
    /// point that levels the ship). Returns false when no place holds the piece.
    bool BestLanding(float halfWidth, float halfHeight, float balanceX, float& landingX, float& landingHeight,
                     const LandingWeights& weights) const;
    bool BestLanding(float halfWidth, float halfHeight, float balanceX, float& landingX, float& landingHeight) const {
        return BestLanding(halfWidth, halfHeight, balanceX, landingX, landingHeight, LandingWeights());
    }

    /// The middle of the load along x, weighted by its height above the deck; `fallback` when
    /// nothing is aboard.
    float LoadMiddle(float fallback) const;
    /// Whether anything but the ship stands above the deck.
    bool HasLoad() const { return _loadArea > 0.0f; }

    /// Top height under the footprint centred at `x`; kNoSurface if any of it is over water or
    /// over an unsteady piece.
    float HeightUnder(float x, float halfWidth) const;

    /// Where a piece that throws everything around it apart at its first contact (centres within
    /// `reach` of its own) is best put down: on bare deck, as far as can be both from the middles of
    /// the pieces aboard beyond `reach` and from the deck's ends and the cabin (the smaller of the
    /// two margins is made as large as can be, up to `enough`); among places with `enough` of both,
    /// the one farthest from the load's middle, out of the way of the pieces to come. Returns false
    /// when no bare deck holds the piece.
    bool BlastSafeLanding(float halfWidth, float halfHeight, float reach, float enough, float& landingX,
                          float& landingHeight) const;
    /// The bare deck where such a piece would go if the load keeps away from it: the place farthest
    /// from the load's middle that keeps `endRoom` of bare deck beyond the piece on either side.
    /// Returns false when there is none.
    bool BlastRoom(float halfWidth, float endRoom, float& x) const;

private:
    float SampleX(int index) const { return _firstX + static_cast<float>(index) / kSamplesPerUnit; }
    int IndexOf(float x) const;
    float DeckAt(float x) const { return _deckHeight + _deckSlope * (x - _centreX); }
    /// Fraction of the footprint's samples that lie within a piece's bevel of `height`.
    float SupportUnder(float x, float halfWidth, float height) const;
    /// Bare deck: the ship's own deck, with nothing standing on it.
    bool BareDeck(int index) const;
    /// How far bare deck or load reaches beyond the footprint centred at `x` before the water or the
    /// cabin, on the nearer side (scene units, at most `most`); negative when the footprint is not
    /// all bare deck.
    float RoomAround(float x, float halfWidth, float most) const;
    /// The distance from (x, y) to the nearest middle of a piece aboard; huge when nothing is aboard.
    float NearestLoadMiddle(float x, float y) const;
    /// What BestLanding weighs at a sample for one footprint: whether a piece may land there at
    /// all, the top under it and its share of support.
    struct Footing {
        bool usable = false;
        float height = kNoSurface;
        float support = 0.0f;
    };
    /// Every sample's footing for a piece of `halfWidth` and this edge margin; worked out once per
    /// Look for each footprint asked (the bot asks every frame while it aims).
    const std::vector<Footing>& FootingsFor(float halfWidth, float edgeMargin) const;

    float _firstX = 0.0f;
    float _centreX = 0.0f;
    float _deckHeight = 0.0f;
    float _deckSlope = 0.0f;
    std::vector<float> _heights;
    std::vector<std::pair<float, float>> _keepClear;
    // Samples whose top belongs to an unsteady body, and those whose top is a piece aboard.
    std::vector<bool> _unsteady;
    std::vector<bool> _load;
    // The middles (centres of mass, in the swing plane) of the pieces seen aboard.
    std::vector<engine::Vec2> _loadMiddles;
    // Height above the deck summed over the samples (units × samples), and its moment about x = 0.
    float _loadArea = 0.0f;
    float _loadMoment = 0.0f;
    // The footings of the last footprint asked since the last Look, and that footprint.
    mutable std::vector<Footing> _footings;
    mutable float _footingsHalfWidth = 0.0f;
    mutable float _footingsMargin = 0.0f;
};

}  // namespace game
