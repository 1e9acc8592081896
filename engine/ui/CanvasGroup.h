#pragma once
#include "engine/core/Component.h"

namespace engine {

class Transform;

/// Fades and gates a whole subtree: `alpha` multiplies the alpha of every graphic below (this
/// object included); with `interactable` false no control below reacts; with `blocksRaycasts` false
/// nothing below is hit by the pointer. Groups nest by multiplying alphas and and-ing the flags.
class CanvasGroup : public Component {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;

    /// Product of the alphas of the active groups on `element` and its ancestors.
    static float AlphaAt(const Transform& element);
    /// False when an active group on `element` or an ancestor is not interactable.
    static bool InteractableAt(const Transform& element);
};

}  // namespace engine
