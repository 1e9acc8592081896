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

void UiLayout::UpdateCanvas(Canvas& canvas) {
    if (canvas.isScreenSpace()) {
        const Engine& engine = Engine::Get();
        canvas.FitToWindow(engine.screenWidth(), engine.screenHeight());
    } else {
        canvas.FitToWindow(0, 0);
    }
    RectTransform& root = canvas.rectTransform();
    if (auto* group = root.GetComponent<LayoutGroup>(); group && group->enabled()) group->Arrange();
    const Rect own = root.rect();
    for (Transform* child : root.transform().children())
        if (auto* rect = child->gameObject().GetComponent<RectTransform>()) UpdateSubtree(*rect, own);
}

void UiLayout::UpdateSubtree(RectTransform& root) {
    const RectTransform* parent = root.parentRect();
    UpdateSubtree(root, parent ? parent->rect() : Rect{});
}

void UiLayout::UpdateSubtree(RectTransform& root, const Rect& parentRect) {
    root.ApplyToTransform(parentRect);
    if (auto* group = root.GetComponent<LayoutGroup>(); group && group->enabled()) group->Arrange();
    const Rect own = root.RectIn(parentRect);
    for (Transform* child : root.transform().children())
        if (auto* rect = child->gameObject().GetComponent<RectTransform>()) UpdateSubtree(*rect, own);
}

}  // namespace engine
