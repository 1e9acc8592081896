#pragma once
#include <array>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

/// Where the sun's shadow map lies: an orthographic view along the sunlight over the part of the
/// scene where a shadow can be seen (what the camera sees up to a distance, where something
/// receives shadows), deep enough towards the sun to hold every caster in front of it. Casters and
/// receivers beside that rectangle need neither the map nor its lookup. The rectangle's edges snap
/// to a grid that scales with its size, so that it moves in steps as the view or the scene changes
/// and shadow edges do not crawl.
class ShadowFit {
public:
    /// The eight world-space corners of a mesh's bounds (a box turned with its object), corner i
    /// at the bounds' maximum in x for bit 0, y for bit 1, z for bit 2.
    using Box = std::array<Vec3, 8>;
    /// The corners of the camera's view up to the distance at which shadows end: corner i is right
    /// of the view for bit 0, above it for bit 1, at that distance (not on the near plane) for bit 2.
    using ViewCorners = std::array<Vec3, 8>;

    static Box BoxOf(const Vec3& min, const Vec3& max, const Mat4& model);
    /// The corners of the view of `projection` and `view` up to `distance` units in front of the
    /// camera (or its far plane, if nearer).
    static ViewCorners CornersOf(const Mat4& projection, const Mat4& view, float distance);
    /// Fits the map to `view` and the receivers in it; the depth range takes in the casters towards
    /// the sun. Empty (`Receives` and `Covers` false for every box) when no caster can throw a shadow
    /// on a receiver in view.
    static ShadowFit Fit(const Vec3& sunDirection, const ViewCorners& view, const std::vector<Box>& receivers,
                         const std::vector<Box>& casters);

    /// World to the map's clip space (x, y, depth in −1 to 1).
    const Mat4& lightViewProjection() const { return _lightViewProjection; }
    bool empty() const { return _empty; }
    /// Whether a caster may throw a shadow on what is seen: some of it lies over the map's
    /// rectangle, seen along the sunlight (boxes around turned shapes: it may say yes for a caster
    /// just beside the rectangle, never no for one over it).
    bool Covers(const Box& box) const;
    /// Whether a receiver may show a shadow from the map: some of it is in view and over the map's
    /// rectangle.
    bool Receives(const Box& box) const;
    /// The map's rectangle across the sunlight, in world units.
    Vec2 extent() const { return _hi - _lo; }

private:
    struct Span {
        Vec3 lo{1e30f}, hi{-1e30f};
        void Add(const Vec3& point);
    };
    template <typename Points>
    Span LightSpan(const Points& points) const;
    bool OverRectangle(const Span& span) const;
    bool InView(const Box& box) const;
    void SetSides(const ViewCorners& view);

    Mat4 _lightView{1.0f};
    Mat4 _lightViewProjection{1.0f};
    Vec2 _lo{0.0f}, _hi{0.0f};
    /// The view's six sides: a normal into the view and an offset (inside where dot + w >= 0).
    std::array<Vec4, 6> _sides{};
    bool _empty = true;
};

}  // namespace engine
