#pragma once
#include <cstdint>

namespace engine {

class CanvasGroup;
class GameObject;
class Graphic;
class LayoutGroup;
class RectMask;
class RectTransform;

/// The parts of a UI node that the layout pass, the hit test and the draw-list builder read: for
/// each kind, the first live component of it as GetComponent finds it (enabled or not).
struct UiNodeParts {
    RectTransform* rect = nullptr;
    Graphic* graphic = nullptr;
    CanvasGroup* group = nullptr;
    RectMask* mask = nullptr;
    LayoutGroup* layout = nullptr;

    /// Found in one pass over the object's components, and kept by its RectTransform until the
    /// object's components change (GameObject::componentsVersion): a node asked every frame is
    /// looked up once.
    static UiNodeParts Of(const GameObject& object);
    /// The same for the object of `rect`, which keeps them.
    static const UiNodeParts& Of(RectTransform& rect);
    /// Always by a pass over the components.
    static UiNodeParts Find(const GameObject& object);
};

}  // namespace engine
