/*
 * Converts between world space and window pixels through view and projection matrices rebuilt from
 * the transform and screen size on each call, so nothing goes stale when either changes.
 * ScreenPointToRay inverts the combined matrix, and ScreenToWorldPoint extends that ray to the
 * wanted depth.
 */
#include "engine/scene/Camera.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/PrefabFields.h"

namespace engine {

namespace {

// At least 1 by 1, so aspect and the pixel conversions never divide by zero.
Vec2 ScreenSize() {
    return {static_cast<float>(std::max(1, Screen::width())), static_cast<float>(std::max(1, Screen::height()))};
}

}  // namespace

Camera* Camera::main() {
    if (!Engine::IsRunning()) return nullptr;
    Camera* first = nullptr;
    for (const auto& object : Engine::Get().objects()) {
        if (!object || !object->IsAlive() || !object->activeInHierarchy()) continue;
        Camera* camera = object->GetComponent<Camera>();
        if (!camera || !camera->enabled()) continue;
        if (object->CompareTag("MainCamera")) return camera;
        if (!first) first = camera;
    }
    return first;
}

float Camera::aspect() const {
    const Vec2 size = ScreenSize();
    return size.x / size.y;
}

Mat4 Camera::viewMatrix() const {
    const Transform& t = transform();
    // The object's scale is left out, so it cannot stretch the picture.
    const Mat4 cameraToWorld = glm::translate(Mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
    // The camera looks along its +z; OpenGL's view looks down −z: flip z.
    return glm::scale(Mat4(1.0f), Vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(cameraToWorld);
}

Mat4 Camera::projectionMatrix() const {
    return glm::perspective(glm::radians(fieldOfView), aspect(), nearClipPlane, farClipPlane);
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
    const Vec4 view = viewMatrix() * Vec4(world, 1.0f);
    const Vec4 clip = projectionMatrix() * view;
    const float depth = -view.z;
    // The w from a perspective matrix equals the depth, so it is 0 for a point level with the
    // camera; the tiny value avoids dividing by zero.
    const float w = std::abs(clip.w) > 1e-12f ? clip.w : 1e-12f;
    const Vec2 ndc = Vec2(clip.x, clip.y) / w;
    const Vec2 size = ScreenSize();
    return {(ndc.x + 1.0f) * 0.5f * size.x, (ndc.y + 1.0f) * 0.5f * size.y, depth};
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& screen) const {
    const Ray ray = ScreenPointToRay(Vec2(screen));
    // The ray's length along the forward axis grows by dot(direction, forward) per unit.
    const Vec3 forward = transform().forward();
    const Vec3 eye = transform().position();
    const float along = glm::dot(ray.direction, forward);
    // Measured from the eye, not from the ray's origin on the near plane. With z 10 and along 0.8
    // the point lies 12.5 units out.
    return eye + ray.direction * (screen.z / along);
}

Ray Camera::ScreenPointToRay(const Vec2& screen) const {
    const Vec2 size = ScreenSize();
    // Maps pixels to the range -1 to 1: x 600 on an 800 wide screen gives 0.5.
    const Vec2 ndc = screen / size * 2.0f - 1.0f;
    const Mat4 inverse = glm::inverse(viewProjectionMatrix());
    Vec4 nearPoint = inverse * Vec4(ndc, -1.0f, 1.0f);
    Vec4 farPoint = inverse * Vec4(ndc, 1.0f, 1.0f);
    // Inverting a projection yields homogeneous points, so each must be divided by its w before
    // the two are subtracted.
    nearPoint /= nearPoint.w;
    farPoint /= farPoint.w;
    return {Vec3(nearPoint), glm::normalize(Vec3(farPoint - nearPoint))};
}

void Camera::ReadFields(const PrefabFields& fields) {
    fieldOfView = fields.Float("fieldOfView", fieldOfView);
    nearClipPlane = fields.Float("nearClipPlane", nearClipPlane);
    farClipPlane = fields.Float("farClipPlane", farClipPlane);
    backgroundColor = fields.Color("backgroundColor", backgroundColor);
    drawSky = fields.Bool("drawSky", drawSky);
    skyTopColor = fields.Color("skyTopColor", skyTopColor);
    skyHorizonColor = fields.Color("skyHorizonColor", skyHorizonColor);
}

}  // namespace engine
