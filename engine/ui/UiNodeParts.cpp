/*
 * Collects a node's UI components in one pass and keeps the result on its RectTransform, stamped
 * with the object's component version. Of(object) goes through the rectangle to reach the kept
 * parts, and makes a fresh pass when there is no rectangle to hold them.
 */
#include "engine/ui/UiNodeParts.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"

namespace engine {

UiNodeParts UiNodeParts::Find(const GameObject& object) {
    UiNodeParts parts;
    for (const auto& owned : object.components()) {
        Component* component = owned.get();
        if (!component->IsAlive()) continue;
        // The tests are independent of each other, and the null check makes the first live match
        // in component order win.
        if (!parts.rect) parts.rect = component->As<RectTransform>();
        if (!parts.graphic) parts.graphic = component->As<Graphic>();
        if (!parts.group) parts.group = component->As<CanvasGroup>();
        if (!parts.mask) parts.mask = component->As<RectMask>();
        if (!parts.layout) parts.layout = component->As<LayoutGroup>();
    }
    return parts;
}

UiNodeParts UiNodeParts::Of(const GameObject& object) {
    // Without a rectangle there is nowhere to keep them (a node without one is rare).
    if (RectTransform* rect = object.GetComponent<RectTransform>()) return Of(*rect);
    return Find(object);
}

const UiNodeParts& UiNodeParts::Of(RectTransform& rect) {
    const GameObject& object = *rect.gameObject();
    // The flag covers the first call: a version that happened to match would otherwise pass off
    // the still empty parts as found.
    if (rect._partsKept && rect._partsVersion == object.componentsVersion()) return rect._parts;
    rect._parts = Find(object);
    rect._partsVersion = object.componentsVersion();
    rect._partsKept = true;
    return rect._parts;
}

}  // namespace engine
