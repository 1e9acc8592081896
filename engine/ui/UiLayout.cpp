/*
 * Places UI elements from the top down, handing each one's rectangle to its children so that none
 * has to look it up again. UpdateAll first places new elements, hidden ones included, then passes
 * over the root canvases, where inactive branches are skipped. LayOutCanvasRoot and LayOutElement
 * are the single steps, and other walks can use them as long as they visit parents first.
 */
#include "engine/ui/UiLayout.h"

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/UiNodeParts.h"

namespace engine {

namespace {
/// Whether a pass over the active root canvases reaches this element: a chain of rectangles up to
/// an active root canvas.
bool UnderActiveRootCanvas(const RectTransform& element) {
    // The search starts at the parent, so the element's own canvas does not count. One object
    // without a rectangle breaks the chain, just as it stops the pass downwards.
    for (const Transform* at = element.transform().parent(); at; at = at->parent()) {
        const GameObject& object = at->gameObject();
        if (auto* canvas = object.GetComponent<Canvas>(); canvas && canvas->isRootCanvas()) return true;
        if (!object.GetComponent<RectTransform>()) return false;
    }
    return false;
}
}  // namespace

void UiLayout::PlaceUnplaced() {
    // Placing one element also places the rectangles below it, so the placed() test passes over
    // descendants that come later in the list. Elements not yet under a root canvas stay listed
    // for a later call.
    std::vector<RectTransform*>& unplaced = RectTransform::Unplaced();
    if (unplaced.empty()) return;
    // Placing adds no element, so the list stays as it is while it is walked.
    for (RectTransform* element : unplaced)
        if (!element->placed() && element->gameObject() && !element->gameObject()->isAsset() && element->IsAlive() &&
            UnderActiveRootCanvas(*element))
            UpdateSubtree(*element);
    // Templates are never placed: they leave the list as the placed ones do.
    std::erase_if(unplaced, [](RectTransform* element) {
        const bool done = element->placed() || (element->gameObject() && element->gameObject()->isAsset());
        // Cleared together with the removal, so that the flag and the list agree.
        if (done) element->_listedUnplaced = false;
        return done;
    });
}

void UiLayout::UpdateAll() {
    PlaceUnplaced();
    static std::vector<Canvas*> canvases;
    Canvas::CollectRootCanvases(canvases);
    for (Canvas* canvas : canvases) UpdateCanvas(*canvas);
}

Rect UiLayout::LayOutCanvasRoot(Canvas& canvas) {
    if (canvas.isScreenSpace()) {
        const Engine& engine = Engine::Get();
        canvas.FitToWindow(engine.screenWidth(), engine.screenHeight());
    } else {
        canvas.FitToWindow(0, 0);
    }
    RectTransform& root = canvas.rectTransform();
    // The group runs before any child is visited, because the children are then placed from what
    // it has arranged.
    ArrangeChildren(root);
    return root.rect();
}

void UiLayout::UpdateCanvas(Canvas& canvas) {
    RectTransform& root = canvas.rectTransform();
    // The root gets its rectangle from the canvas, so only its children go through UpdateSubtree.
    const Rect own = LayOutCanvasRoot(canvas);
    for (Transform* child : root.transform().children()) {
        const GameObject& object = child->gameObject();
        if (!object.activeInHierarchy()) continue;
        if (auto* rect = object.GetComponent<RectTransform>()) UpdateSubtree(*rect, own, false);
    }
}

void UiLayout::UpdateSubtree(RectTransform& root) {
    const RectTransform* parent = root.parentRect();
    // Only this entry looks up the parent's rectangle; the recursion passes it down. Without a
    // parent, the element is placed in an empty rectangle.
    UpdateSubtree(root, parent ? parent->rect() : Rect{}, true);
}

Rect UiLayout::LayOutElement(RectTransform& element, const Rect& parentRect) {
    // The order matters: the element is placed, then its group arranges the children, and the
    // rectangle returned is the one they are placed in.
    element.ApplyToTransform(parentRect);
    ArrangeChildren(element);
    return element.RectIn(parentRect);
}

void UiLayout::ArrangeChildren(RectTransform& element) {
    if (LayoutGroup* group = UiNodeParts::Of(element).layout; group && group->enabled()) group->Arrange();
}

void UiLayout::UpdateSubtree(RectTransform& root, const Rect& parentRect, bool includeInactive) {
    // Covers the root of the call; the loop below tests the children itself.
    if (!includeInactive && !root.gameObject()->activeInHierarchy()) return;
    const Rect own = LayOutElement(root, parentRect);
    for (Transform* child : root.transform().children()) {
        // A hidden child is passed over before its components are looked through.
        const GameObject& object = child->gameObject();
        if (!includeInactive && !object.activeInHierarchy()) continue;
        // A child without a RectTransform ends its branch, even if rectangles lie deeper.
        if (auto* rect = object.GetComponent<RectTransform>()) UpdateSubtree(*rect, own, includeInactive);
    }
}

}  // namespace engine
