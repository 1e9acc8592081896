#pragma once
#include <tuple>

#include "engine/core/Component.h"
#include "engine/core/PrefabFields.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDrawList.h"

namespace engine {

/// Base of what a UI element shows (Image, Text). Its colour is multiplied by the state tint a
/// control sets on it (pressed, disabled…) and by the alpha of the canvas groups above it.
/// A graphic with `raycastTarget` is what the pointer hits: the event system's topmost target.
class Graphic : public Component {
public:
    using Requires = std::tuple<RectTransform>;

    Color color;
    bool raycastTarget = true;

    RectTransform& rectTransform() const { return *GetComponent<RectTransform>(); }
    float alpha() const { return color.a; }
    void SetAlpha(float alpha) { color.a = alpha; }
    /// The tint of the control that drives this graphic (white when none).
    const Color& stateTint() const { return _stateTint; }
    void SetStateTint(const Color& tint) { _stateTint = tint; }
    /// The colour the quads get: colour × state tint, alpha × `groupAlpha`.
    Color FinalColor(float groupAlpha) const;

    /// Adds this graphic's quads, in world coordinates (window pixels on a screen canvas).
    virtual void Populate(UiDrawList& list, float groupAlpha) = 0;
    /// Whether a point in this element's local space hits it (its rectangle by default).
    virtual bool HitsLocalPoint(const Vec2& localPoint) const { return rectTransform().rect().Contains(localPoint); }

    void ReadFields(const PrefabFields& fields);

protected:
    /// Quad corners of a local rectangle through this element's world matrix.
    void WorldCorners(const Mat4& toWorld, const Rect& local, Vec3 (&corners)[4]) const;

private:
    Color _stateTint;
};

}  // namespace engine
