/*
 * Builds Transform tweens from a getter, a setter and a target, and hands them to the TweenSystem
 * that System() finds on the engine or adds to it. The target pairs the owning GameObject, whose
 * destruction ends the tween, with the address of the stored field, by which tweens override each
 * other. The lambdas hold a raw Transform pointer, so they depend on that owner for its lifetime.
 */
#include "engine/tween/Tweens.h"

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {
namespace {

// Position and local position are one stored value, so they override each other.
TweenTarget PositionOf(Transform& transform) { return TweenTarget::Of(transform.gameObject(), &transform.localPosition); }
// World and local rotation share this address, so RotateTo, LocalRotateTo and RotateBy override
// one another.
TweenTarget RotationOf(Transform& transform) { return TweenTarget::Of(transform.gameObject(), &transform.localRotation); }

}  // namespace

TweenSystem& Tweens::System() {
    Engine& engine = Engine::Get();
    if (TweenSystem* system = engine.GetSystem<TweenSystem>()) return *system;
    return *engine.AddSystem(std::make_unique<TweenSystem>());
}

Tween Tweens::MoveTo(Transform& transform, const Vec3& end, float duration) {
    Transform* t = &transform;
    // The value is read and written in world space, so `end` stays a world position even if a
    // parent moves meanwhile.
    return To<Vec3>(
        PositionOf(transform), [t] { return t->position(); }, [t](const Vec3& v) { t->SetPosition(v); }, end,
        duration);
}

Tween Tweens::LocalMoveTo(Transform& transform, const Vec3& end, float duration) {
    Transform* t = &transform;
    return To<Vec3>(
        PositionOf(transform), [t] { return t->localPosition; }, [t](const Vec3& v) { t->localPosition = v; }, end,
        duration);
}

Tween Tweens::ScaleTo(Transform& transform, const Vec3& end, float duration) {
    Transform* t = &transform;
    return To<Vec3>(
        TweenTarget::Of(transform.gameObject(), &transform.localScale), [t] { return t->localScale; },
        [t](const Vec3& v) { t->localScale = v; }, end, duration);
}

Tween Tweens::ScaleTo(Transform& transform, float end, float duration) {
    return ScaleTo(transform, Vec3(end), duration);
}

Tween Tweens::RotateTo(Transform& transform, const Vec3& endDegrees, float duration) {
    Transform* t = &transform;
    // Each angle is interpolated as a plain number: from 350 to 10 about z it turns back through
    // 340 degrees, not forward 20.
    return To<Vec3>(
        RotationOf(transform), [t] { return t->eulerAngles(); }, [t](const Vec3& v) { t->SetEulerAngles(v); },
        endDegrees, duration);
}

Tween Tweens::LocalRotateTo(Transform& transform, const Vec3& endDegrees, float duration) {
    Transform* t = &transform;
    return To<Vec3>(
        RotationOf(transform), [t] { return t->localEulerAngles(); },
        [t](const Vec3& v) { t->SetLocalEulerAngles(v); }, endDegrees, duration);
}

Tween Tweens::RotateBy(Transform& transform, const Vec3& degrees, float duration) {
    // `degrees` becomes an offset from the start: from z = 90, 360 ends at 450, one full turn.
    return RotateTo(transform, degrees, duration).SetRelative();
}

Tween Tweens::ShakePosition(Transform& transform, float duration, const Vec3& strength, float vibrato,
                            float randomness, bool snapping, bool fadeOut) {
    Transform* t = &transform;
    const ShakeSettings settings{strength, vibrato, randomness, fadeOut};
    return System()
        .Shake(
            PositionOf(transform), [t] { return t->localPosition; }, [t](const Vec3& v) { t->localPosition = v; },
            duration, settings)
        .SetSnapping(snapping);
}

}  // namespace engine
