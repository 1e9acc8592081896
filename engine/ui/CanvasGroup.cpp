/*
 * Both lookups climb from an element through its parents and combine the enabled groups they meet,
 * recomputing on every call with nothing cached.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"

namespace engine {

float CanvasGroup::AlphaAt(const Transform& element) {
    float alpha = 1.0f;
    // Alphas of 0.5 on the element and 0.5 on its parent give 0.25.
    for (const Transform* at = &element; at; at = at->parent())
        if (auto* group = at->gameObject().GetComponent<CanvasGroup>(); group && group->enabled()) alpha *= group->alpha;
    return alpha;
}

bool CanvasGroup::InteractableAt(const Transform& element) {
    for (const Transform* at = &element; at; at = at->parent())
        if (auto* group = at->gameObject().GetComponent<CanvasGroup>(); group && group->enabled() && !group->interactable)
            return false;
    return true;
}

}  // namespace engine
