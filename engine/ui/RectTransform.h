#pragma once
#include <array>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/PrefabFields.h"
#include "engine/ui/Rect.h"
#include "engine/ui/UiNodeParts.h"

namespace engine {

/// The rectangle of a UI element, placed inside its parent's rectangle.
///
/// Units are canvas units (a screen canvas is 1080 units wide or 1920 high at its reference size,
/// see Canvas). The anchors are fractions of the parent's rectangle (0,0 bottom-left, 1,1 top-right);
/// with `anchorMin == anchorMax` the element has a fixed size `sizeDelta`, otherwise its size is the
/// anchored span plus `sizeDelta`. `pivot` is the fraction of the element's own rectangle about which
/// it is placed, scaled and rotated. `anchoredPosition` is the pivot's offset from the anchor
/// reference point (the anchors' span interpolated at the pivot).
///
/// Scale and rotation come from the object's Transform (`localScale`, `localRotation`): rotate about
/// the screen normal with a z rotation. The layout pass (UiLayout, run by the event system before its
/// hit test and by the draw-list builder) writes `Transform::localPosition` from the anchored position.
/// Moving the Transform directly (a position tween, SetParent keeping the world pose) is noticed by
/// the next pass and folded into `anchoredPosition`, so both ways of moving an element work.
class RectTransform : public Component {
public:
    RectTransform();
    RectTransform(const RectTransform& other);
    ~RectTransform() override;

    Vec2 anchorMin{0.5f};
    Vec2 anchorMax{0.5f};
    Vec2 pivot{0.5f};
    Vec2 anchoredPosition{0.0f};
    Vec2 sizeDelta{100.0f};

    /// The element's rectangle in its own local space, relative to its pivot.
    Rect rect() const;
    /// The same, for a parent whose rectangle is `parent` (saves walking up to the root).
    Rect RectIn(const Rect& parent) const;
    Vec2 size() const { return rect().size; }
    /// Sets the size while keeping the anchors (sizeDelta is derived).
    void SetSize(const Vec2& size);
    void SetAnchors(const Vec2& min, const Vec2& max);
    /// Anchors to a point of the parent (both anchors and the pivot there), at an offset, with a size.
    void Place(const Vec2& anchorAndPivot, const Vec2& position, const Vec2& size);
    /// Fills the parent's rectangle, inset by `inset` canvas units on every side.
    void Stretch(float inset = 0.0f);

    /// The parent's RectTransform, or null at a root.
    RectTransform* parentRect() const;
    /// The pivot's position in the parent's local space, from the current fields (no pass needed).
    Vec2 ComputeLocalPosition() const;
    Vec2 ComputeLocalPosition(const Rect& parent) const;
    /// The layout pass: folds an outside move of the Transform into anchoredPosition, then writes
    /// the Transform's local x and y (z is kept).
    void ApplyToTransform();
    /// The same pass for a parent whose rectangle is `parent`.
    void ApplyToTransform(const Rect& parent);

    /// Corners in world space (window pixels for a screen canvas), as of the last layout pass:
    /// bottom-left, top-left, top-right, bottom-right.
    std::array<Vec3, 4> GetWorldCorners() const;
    /// The axis-aligned bounds of the world corners, in x and y.
    Rect WorldBounds() const;
    /// A world point brought into this element's local plane (relative to the pivot).
    Vec2 WorldToLocal(const Vec3& worldPoint) const;
    /// A world point that projects inside this element's rectangle (along its local z).
    bool ContainsWorldPoint(const Vec3& worldPoint) const { return rect().Contains(WorldToLocal(worldPoint)); }

    /// An element shown again is placed at once: passes skip inactive elements, so it may have
    /// missed some while hidden. One never placed waits for the next pass.
    void OnEnable() override;
    /// Elements never placed yet, active or not, in creation order: the next pass places them
    /// (UiLayout), so that a panel built hidden is in place when it is shown.
    static std::vector<RectTransform*>& Unplaced();
    bool placed() const { return _applied; }

    void ReadFields(const PrefabFields& fields);

private:
    friend class UiLayout;
    friend struct UiNodeParts;
    Vec2 _appliedPosition{0.0f};
    bool _applied = false;
    bool _listedUnplaced = false;  // in Unplaced(), until a pass finds it placed
    // The object's parts as of its components' version `_partsVersion` (UiNodeParts::Of); never copied.
    UiNodeParts _parts;
    uint64_t _partsVersion = 0;
    bool _partsKept = false;
};

}  // namespace engine
