/*
 * Resolves anchors, pivot and offsets into a rectangle, and keeps the Transform's local position
 * in step with them. Sizes are not cached: rect() asks the parent's rect(), and so on up the
 * chain. ApplyToTransform writes the position and remembers it, so that the next call can detect a
 * move made directly on the Transform. Elements not yet applied register in one shared list, which
 * the destructor keeps free of dangling pointers.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {
Rect ParentRectOf(const RectTransform& element) {
    const RectTransform* parent = element.parentRect();
    // Without a parent rectangle the anchors contribute nothing, so the size is just sizeDelta.
    return parent ? parent->rect() : Rect{};
}
}  // namespace

RectTransform::RectTransform() {
    Unplaced().push_back(this);
    _listedUnplaced = true;
}

RectTransform::RectTransform(const RectTransform& other)
    : Component(other),
      anchorMin(other.anchorMin),
      anchorMax(other.anchorMax),
      pivot(other.pivot),
      anchoredPosition(other.anchoredPosition),
      sizeDelta(other.sizeDelta),
      _appliedPosition(other._appliedPosition),
      _applied(other._applied) {
    // A copy of an applied element inherits its remembered position and stays off the list; any
    // other copy must list itself, under its own address.
    if (_applied) return;
    Unplaced().push_back(this);
    _listedUnplaced = true;
}

RectTransform::~RectTransform() {
    if (_listedUnplaced) std::erase(Unplaced(), this);
}

std::vector<RectTransform*>& RectTransform::Unplaced() {
    static std::vector<RectTransform*> unplaced;
    return unplaced;
}

RectTransform* RectTransform::parentRect() const {
    Transform* parent = transform().parent();
    return parent ? parent->gameObject().GetComponent<RectTransform>() : nullptr;
}

Rect RectTransform::rect() const { return RectIn(ParentRectOf(*this)); }

Rect RectTransform::RectIn(const Rect& parent) const {
    // Anchors 0 to 1 in an 800 wide parent with sizeDelta -40 give 760. The local origin is the
    // pivot, so a pivot of 0.5 puts the left edge at -380.
    Vec2 size = (anchorMax - anchorMin) * parent.size + sizeDelta;
    return {-pivot * size, size};
}

void RectTransform::SetSize(const Vec2& size) {
    Vec2 parentSize = ParentRectOf(*this).size;
    // The inverse of RectIn: for 500 wide between anchors 0.25 and 0.75 of an 800 wide parent,
    // sizeDelta is 500 - 400 = 100.
    sizeDelta = size - (anchorMax - anchorMin) * parentSize;
}

void RectTransform::SetAnchors(const Vec2& min, const Vec2& max) {
    anchorMin = min;
    anchorMax = max;
}

void RectTransform::Place(const Vec2& anchorAndPivot, const Vec2& position, const Vec2& size) {
    anchorMin = anchorMax = pivot = anchorAndPivot;
    anchoredPosition = position;
    sizeDelta = size;
}

void RectTransform::Stretch(float inset) {
    anchorMin = Vec2(0.0f);
    anchorMax = Vec2(1.0f);
    pivot = Vec2(0.5f);
    anchoredPosition = Vec2(0.0f);
    // The inset counts once per side: 10 makes the element 20 smaller, and the centred pivot
    // splits that evenly.
    sizeDelta = Vec2(-2.0f * inset);
}

Vec2 RectTransform::ComputeLocalPosition() const { return ComputeLocalPosition(ParentRectOf(*this)); }

Vec2 RectTransform::ComputeLocalPosition(const Rect& parent) const {
    Vec2 anchorLow = parent.min + anchorMin * parent.size;
    Vec2 anchorHigh = parent.min + anchorMax * parent.size;
    // The pivot picks the point between the anchors that the offset starts from; with point
    // anchors it has no effect here.
    Vec2 reference = anchorLow + (anchorHigh - anchorLow) * pivot;
    return reference + anchoredPosition;
}

void RectTransform::ApplyToTransform() { ApplyToTransform(ParentRectOf(*this)); }

void RectTransform::ApplyToTransform(const Rect& parent) {
    Transform& own = transform();
    Vec2 current(own.localPosition.x, own.localPosition.y);
    // A move made on the Transform since the last apply is folded into the offset, not
    // overwritten: 100 written and 130 found adds 30. On the first apply there is nothing to
    // compare with, so the existing position is replaced.
    if (_applied && current != _appliedPosition) anchoredPosition += current - _appliedPosition;
    Vec2 position = ComputeLocalPosition(parent);
    own.localPosition.x = position.x;
    own.localPosition.y = position.y;
    _appliedPosition = position;
    _applied = true;
}

// Brings an element that was applied before up to date at once, in case its parent's rectangle
// changed meanwhile.
void RectTransform::OnEnable() {
    // A canvas root is placed by its canvas, never by its rectangle.
    if (_applied && parentRect()) ApplyToTransform();
}

std::array<Vec3, 4> RectTransform::GetWorldCorners() const {
    Rect local = rect();
    Mat4 toWorld = transform().localToWorldMatrix();
    auto world = [&](float x, float y) { return Vec3(toWorld * Vec4(x, y, 0.0f, 1.0f)); };
    Vec2 lo = local.min, hi = local.max();
    return {world(lo.x, lo.y), world(lo.x, hi.y), world(hi.x, hi.y), world(hi.x, lo.y)};
}

Rect RectTransform::WorldBounds() const {
    std::array<Vec3, 4> corners = GetWorldCorners();
    // All four corners are compared because rotation or a negative scale can make any of them the
    // lowest or highest.
    Vec2 lo(corners[0]), hi(corners[0]);
    for (const Vec3& corner : corners) {
        lo = glm::min(lo, Vec2(corner));
        hi = glm::max(hi, Vec2(corner));
    }
    return Rect::FromMinMax(lo, hi);
}

Vec2 RectTransform::WorldToLocal(const Vec3& worldPoint) const {
    return Vec2(transform().worldToLocalMatrix() * Vec4(worldPoint, 1.0f));
}

void RectTransform::ReadFields(const PrefabFields& fields) {
    anchorMin = fields.Vector2("anchorMin", anchorMin);
    anchorMax = fields.Vector2("anchorMax", anchorMax);
    pivot = fields.Vector2("pivot", pivot);
    anchoredPosition = fields.Vector2("anchoredPosition", anchoredPosition);
    sizeDelta = fields.Vector2("sizeDelta", sizeDelta);
}

}  // namespace engine
