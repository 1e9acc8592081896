#include "engine/ui/UiLayout.h"

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutGroup.h"

namespace engine {

void UiLayout::UpdateAll() {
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
    ArrangeChildren(root);
    return root.rect();
}

void UiLayout::UpdateCanvas(Canvas& canvas) {
    RectTransform& root = canvas.rectTransform();
    const Rect own = LayOutCanvasRoot(canvas);
    for (Transform* child : root.transform().children())
        if (auto* rect = child->gameObject().GetComponent<RectTransform>()) UpdateSubtree(*rect, own, false);
}

void UiLayout::UpdateSubtree(RectTransform& root) {
    const RectTransform* parent = root.parentRect();
    UpdateSubtree(root, parent ? parent->rect() : Rect{}, true);
}

Rect UiLayout::LayOutElement(RectTransform& element, const Rect& parentRect) {
    element.ApplyToTransform(parentRect);
    ArrangeChildren(element);
    return element.RectIn(parentRect);
}

void UiLayout::ArrangeChildren(RectTransform& element) {
    if (auto* group = element.GetComponent<LayoutGroup>(); group && group->enabled()) group->Arrange();
}

void UiLayout::UpdateSubtree(RectTransform& root, const Rect& parentRect, bool includeInactive) {
    if (!includeInactive && !root.gameObject()->activeInHierarchy()) return;
    const Rect own = LayOutElement(root, parentRect);
    for (Transform* child : root.transform().children())
        if (auto* rect = child->gameObject().GetComponent<RectTransform>()) UpdateSubtree(*rect, own, includeInactive);
}

}  // namespace engine
