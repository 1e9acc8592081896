#pragma once
#include <functional>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Canvas;
class GameObject;
class Transform;

/// Maps a world point to window pixels (origin bottom-left); false when it is behind the camera.
using WorldToScreen = std::function<bool(const Vec3& world, Vec2& screen)>;

/// Finds the topmost raycast target under a point of the window: screen canvases from the highest
/// sort order down, then world canvases (only with a projector); inside a canvas the last drawn
/// element first. Inactive objects, disabled graphics, graphics that are not raycast targets, canvas
/// groups that do not block raycasts and points outside a RectMask's rectangle are passed over.
/// Uses the world matrices of the last layout pass.
class UiRaycaster {
public:
    /// `canvases` in drawing order, as Canvas::CollectRootCanvases gives them.
    static GameObject* Raycast(const std::vector<Canvas*>& canvases, const Vec2& screenPoint,
                               const WorldToScreen* projector = nullptr);

private:
    static GameObject* HitIn(const Transform& node, const Vec2& point, bool screenSpace, const WorldToScreen* projector);
};

}  // namespace engine
