#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/scene/Ray.h"

namespace engine {

class PrefabFields;

/// A perspective camera looking along its object's +z, with +x to the right of the picture and +y
/// up. Screen points are in window pixels with the origin bottom-left, as Input reports them; the
/// screen is Screen::width() × Screen::height() (the configured size headless), so projection works
/// without a window.
class Camera : public Component {
public:
    /// Vertical field of view in degrees.
    float fieldOfView = 60.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    /// Clear colour where the sky is switched off.
    Color backgroundColor = Color::Hex(0x87C8EB);
    /// Sky gradient: the zenith colour above, the horizon colour at the horizon and below.
    bool drawSky = true;
    Color skyTopColor = Color::Hex(0x4A9FE0);
    Color skyHorizonColor = Color::Hex(0xD8EEF7);

    /// The enabled camera of an active object tagged "MainCamera"; else the first enabled camera
    /// of an active object; null when there is none.
    static Camera* main();

    float aspect() const;
    /// World → view: the view looks down −z (OpenGL's convention), x right, y up.
    Mat4 viewMatrix() const;
    Mat4 projectionMatrix() const;
    Mat4 viewProjectionMatrix() const { return projectionMatrix() * viewMatrix(); }

    /// Screen pixels (x, y) and z = distance in front of the camera along its forward axis.
    /// A point behind the camera has a negative z.
    Vec3 WorldToScreenPoint(const Vec3& world) const;
    /// Inverse of WorldToScreenPoint: z is the distance in front of the camera.
    Vec3 ScreenToWorldPoint(const Vec3& screen) const;
    /// The ray from the camera through a screen point (x, y in pixels), starting on the near plane.
    Ray ScreenPointToRay(const Vec2& screen) const;

    void ReadFields(const PrefabFields& fields);
};

}  // namespace engine
