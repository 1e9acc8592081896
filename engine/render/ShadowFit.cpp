#include "engine/render/ShadowFit.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

/// The map's rectangle snaps to steps of the power of two next above this share of its side.
constexpr float kSnapShare = 1.0f / 32.0f;
/// Depth kept before the nearest caster and beyond the farthest receiver, world units.
constexpr float kDepthMargin = 1.0f;

float SnapStep(float side) { return std::exp2(std::ceil(std::log2(std::max(side * kSnapShare, 1e-3f)))); }

}  // namespace

void ShadowFit::Span::Add(const Vec3& point) {
    lo = glm::min(lo, point);
    hi = glm::max(hi, point);
}

template <typename Points>
ShadowFit::Span ShadowFit::LightSpan(const Points& points) const {
    Span span;
    for (const Vec3& point : points) span.Add(Vec3(_lightView * Vec4(point, 1.0f)));
    return span;
}

ShadowFit::Box ShadowFit::BoxOf(const Vec3& min, const Vec3& max, const Mat4& model) {
    Box box;
    for (int corner = 0; corner < 8; ++corner)
        box[corner] = Vec3(model * Vec4(corner & 1 ? max.x : min.x, corner & 2 ? max.y : min.y, corner & 4 ? max.z : min.z, 1.0f));
    return box;
}

ShadowFit::ViewCorners ShadowFit::CornersOf(const Mat4& projection, const Mat4& view, float distance) {
    // The depth in normalized device coordinates of a point `distance` in front of the camera.
    const Vec4 clip = projection * Vec4(0.0f, 0.0f, -distance, 1.0f);
    const float farDepth = std::min(clip.z / clip.w, 1.0f);
    const Mat4 toWorld = glm::inverse(projection * view);
    ViewCorners corners;
    for (int i = 0; i < 8; ++i) {
        const Vec4 world = toWorld * Vec4(i & 1 ? 1.0f : -1.0f, i & 2 ? 1.0f : -1.0f, i & 4 ? farDepth : -1.0f, 1.0f);
        corners[i] = Vec3(world) / world.w;
    }
    return corners;
}

void ShadowFit::SetSides(const ViewCorners& view) {
    // Three corners of each side (left, right, bottom, top, near, far), and the centre to tell inside.
    static constexpr int kSides[6][3] = {{0, 2, 4}, {1, 3, 5}, {0, 1, 4}, {2, 3, 6}, {0, 1, 2}, {4, 5, 6}};
    Vec3 centre(0.0f);
    for (const Vec3& corner : view) centre += corner / 8.0f;
    for (int side = 0; side < 6; ++side) {
        const Vec3& a = view[kSides[side][0]];
        Vec3 normal = glm::cross(view[kSides[side][1]] - a, view[kSides[side][2]] - a);
        const float length = glm::length(normal);
        normal = length > 0.0f ? normal / length : Vec3(0.0f);
        if (glm::dot(normal, centre - a) < 0.0f) normal = -normal;
        _sides[side] = Vec4(normal, -glm::dot(normal, a));
    }
}

bool ShadowFit::InView(const Box& box) const {
    // Outside when every corner lies beyond one side (a box across a corner of the view may pass).
    for (const Vec4& side : _sides)
        if (std::none_of(box.begin(), box.end(), [&](const Vec3& p) { return glm::dot(Vec3(side), p) + side.w >= 0.0f; }))
            return false;
    return true;
}

bool ShadowFit::OverRectangle(const Span& span) const {
    return span.lo.x < _hi.x && span.hi.x > _lo.x && span.lo.y < _hi.y && span.hi.y > _lo.y;
}

ShadowFit ShadowFit::Fit(const Vec3& sunDirection, const ViewCorners& view, const std::vector<Box>& receivers,
                         const std::vector<Box>& casters) {
    ShadowFit fit;
    const Vec3 up = std::abs(sunDirection.y) > 0.99f ? Vec3(0.0f, 0.0f, 1.0f) : Vec3(0.0f, 1.0f, 0.0f);
    // Looking along the light from the origin: depth grows along the sunlight (−z of this view).
    fit._lightView = glm::lookAt(Vec3(0.0f), sunDirection, up);
    fit.SetSides(view);
    const Span seen = fit.LightSpan(view);
    // Each receiver in view, cut to the box around the view: the sky above the scene takes no room.
    Vec3 viewMin(1e30f), viewMax(-1e30f);
    for (const Vec3& corner : view) {
        viewMin = glm::min(viewMin, corner);
        viewMax = glm::max(viewMax, corner);
    }
    Span received;
    std::vector<Span> inView;
    for (const Box& box : receivers) {
        if (!fit.InView(box)) continue;
        Vec3 boxMin(1e30f), boxMax(-1e30f);
        for (const Vec3& corner : box) {
            boxMin = glm::min(boxMin, corner);
            boxMax = glm::max(boxMax, corner);
        }
        inView.push_back(fit.LightSpan(BoxOf(glm::max(boxMin, viewMin), glm::min(boxMax, viewMax), Mat4(1.0f))));
        received.Add(inView.back().lo);
        received.Add(inView.back().hi);
    }
    const Vec2 lo = glm::max(Vec2(seen.lo), Vec2(received.lo));
    const Vec2 hi = glm::min(Vec2(seen.hi), Vec2(received.hi));
    if (lo.x >= hi.x || lo.y >= hi.y) return fit;
    const float step = SnapStep(std::max(hi.x - lo.x, hi.y - lo.y));
    fit._lo = glm::floor(lo / step) * step;
    fit._hi = glm::ceil(hi / step) * step;
    // Depth (along the light: the view's −z) from the nearest caster over the rectangle to the
    // farthest receiver under it.
    float nearest = 1e30f, farthest = -1e30f;
    for (const Span& span : inView) {
        if (!fit.OverRectangle(span)) continue;
        nearest = std::min(nearest, -span.hi.z);
        farthest = std::max(farthest, -span.lo.z);
    }
    bool anyCaster = false;
    for (const Box& box : casters) {
        const Span span = fit.LightSpan(box);
        if (!fit.OverRectangle(span) || -span.hi.z > farthest) continue;
        nearest = std::min(nearest, -span.hi.z);
        anyCaster = true;
    }
    if (!anyCaster) return fit;
    fit._empty = false;
    const Mat4 projection = glm::ortho(fit._lo.x, fit._hi.x, fit._lo.y, fit._hi.y, nearest - kDepthMargin, farthest + kDepthMargin);
    fit._lightViewProjection = projection * fit._lightView;
    return fit;
}

bool ShadowFit::Covers(const Box& box) const { return !_empty && OverRectangle(LightSpan(box)); }

bool ShadowFit::Receives(const Box& box) const { return !_empty && InView(box) && OverRectangle(LightSpan(box)); }

}  // namespace engine
