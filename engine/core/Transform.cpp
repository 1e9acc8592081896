/*
 * Stores only local poses and derives world values by recursing up the parents, so a world read
 * costs one step per ancestor and no cached pose can go stale. World setters convert through the
 * parent's current pose, so a parent must be placed before its children. Each link is held on both
 * sides, as _parent and as an entry in the parent's _children, and the two must change together.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {

Mat4 Transform::localMatrix() const {
    // Applied right to left: scale, then rotation, then translation. With scale 2, no rotation and
    // position (1,0,0), the point (1,0,0) becomes (3,0,0).
    return glm::translate(Mat4(1.0f), localPosition) * glm::mat4_cast(localRotation) * glm::scale(Mat4(1.0f), localScale);
}

Mat4 Transform::localToWorldMatrix() const {
    return _parent ? _parent->localToWorldMatrix() * localMatrix() : localMatrix();
}

// Needs a nonzero scale on every axis here and in all ancestors, since a flattened matrix has no
// inverse.
Mat4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

Vec3 Transform::position() const { return _parent ? _parent->TransformPoint(localPosition) : localPosition; }

void Transform::SetPosition(const Vec3& worldPosition) {
    localPosition = _parent ? _parent->InverseTransformPoint(worldPosition) : worldPosition;
}

Quat Transform::rotation() const { return _parent ? _parent->rotation() * localRotation : localRotation; }

void Transform::SetRotation(const Quat& worldRotation) {
    // Undoes the parent's rotation first, so that rotation(), which multiplies it back on the
    // left, returns worldRotation.
    localRotation = _parent ? glm::inverse(_parent->rotation()) * worldRotation : worldRotation;
}

void Transform::SetPositionAndRotation(const Vec3& worldPosition, const Quat& worldRotation) {
    SetPosition(worldPosition);
    SetRotation(worldRotation);
}

// Multiplies scales axis by axis and ignores rotations between levels. Under a parent scaled
// (2,1,1), an unscaled child turned 90 degrees about z still reports (2,1,1), though its own y
// axis is the stretched one.
Vec3 Transform::lossyScale() const { return _parent ? _parent->lossyScale() * localScale : localScale; }

Vec3 Transform::eulerAngles() const { return EulerFromQuat(rotation()); }
void Transform::SetEulerAngles(const Vec3& degrees) { SetRotation(QuatFromEuler(degrees)); }
Vec3 Transform::localEulerAngles() const { return EulerFromQuat(localRotation); }
void Transform::SetLocalEulerAngles(const Vec3& degrees) { localRotation = QuatFromEuler(degrees); }

Vec3 Transform::TransformPoint(const Vec3& localPoint) const {
    return Vec3(localToWorldMatrix() * Vec4(localPoint, 1.0f));
}

Vec3 Transform::InverseTransformPoint(const Vec3& worldPoint) const {
    return Vec3(worldToLocalMatrix() * Vec4(worldPoint, 1.0f));
}

Vec3 Transform::TransformDirection(const Vec3& localDirection) const { return rotation() * localDirection; }

Vec3 Transform::InverseTransformDirection(const Vec3& worldDirection) const {
    return glm::inverse(rotation()) * worldDirection;
}

Vec3 Transform::TransformVector(const Vec3& localVector) const {
    // The zero w drops the translation, which suits offsets; TransformPoint uses 1 to keep it.
    return Vec3(localToWorldMatrix() * Vec4(localVector, 0.0f));
}

void Transform::DetachFromParent() {
    if (!_parent) return;
    auto& siblings = _parent->_children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    _parent = nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == _parent) return;
    // A cycle would make every walk up the parents endless. The check comes before any change, so
    // a throw leaves the hierarchy as it was.
    if (newParent && (newParent == this || newParent->IsChildOf(*this)))
        throw std::logic_error("SetParent: '" + _owner->name + "' cannot become a child of its own descendant");
    // The world pose must be read before detaching, because it is derived from the old parent.
    const Vec3 worldPosition = position();
    const Quat worldRotation = rotation();
    const Vec3 worldScale = lossyScale();
    DetachFromParent();
    _parent = newParent;
    if (newParent) newParent->_children.push_back(this);
    if (worldPositionStays) {
        // Works only after _parent is switched, since the setters convert through the new parent.
        SetPositionAndRotation(worldPosition, worldRotation);
        const Vec3 parentScale = newParent ? newParent->lossyScale() : Vec3(1.0f);
        // World scale (2,2,2) under a parent scaled (4,1,1) gives local (0.5,2,2). The parent's
        // scale must not be zero on any axis.
        localScale = worldScale / parentScale;
    }
    _owner->OnParentChanged();
}

// Matches one path segment per level, against direct children only. For "a/b" each child named "a"
// is tried in turn, so a second "a" is still searched when the first holds no "b".
Transform* Transform::Find(std::string_view path) const {
    const size_t slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (Transform* child : _children) {
        if (child->_owner->name != head) continue;
        if (slash == std::string_view::npos) return child;
        if (Transform* found = child->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

int Transform::GetSiblingIndex() const {
    if (!_parent) return 0;
    const auto& siblings = _parent->_children;
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!_parent) return;
    auto& siblings = _parent->_children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    // Clamped after the removal, so index is the final position: moving a to 2 in [a, b, c] gives
    // [b, c, a].
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, this);
}

void Transform::SetAsLastSibling() { SetSiblingIndex(_parent ? static_cast<int>(_parent->_children.size()) : 0); }

// The walk starts at this transform, so a transform counts as a child of itself.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* at = this; at; at = at->_parent)
        if (at == &ancestor) return true;
    return false;
}

Transform& Transform::root() {
    Transform* at = this;
    while (at->_parent) at = at->_parent;
    return *at;
}

}  // namespace engine
