#include "engine/ui/UiDrawListBuilder.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/UiLayout.h"

namespace engine {

void UiDrawListBuilder::Build(std::vector<UiDrawList>& lists) {
    static std::vector<Canvas*> canvases;
    Canvas::CollectRootCanvases(canvases);
    for (Canvas* canvas : canvases) UiLayout::UpdateCanvas(*canvas);
    lists.resize(canvases.size());
    for (size_t i = 0; i < canvases.size(); ++i) BuildCanvas(*canvases[i], lists[i]);
}

void UiDrawListBuilder::BuildCanvas(Canvas& canvas, UiDrawList& list) {
    list.Clear();
    list.canvas = &canvas;
    list.screenSpace = canvas.isScreenSpace();
    list.drawOnTop = canvas.drawOnTop;
    list.sortOrder = canvas.sortOrder;
    AddSubtree(canvas.transform(), list, 1.0f, false, {}, canvas.isScreenSpace());
}

void UiDrawListBuilder::AddSubtree(const Transform& node, UiDrawList& list, float parentAlpha, bool clipped,
                                   const Rect& clip, bool screenSpace) {
    GameObject& object = node.gameObject();
    if (!object.activeInHierarchy()) return;
    float alpha = parentAlpha;
    if (auto* group = object.GetComponent<CanvasGroup>(); group && group->enabled()) alpha *= group->alpha;
    if (alpha <= 0.0f) return;
    list.SetClip(clipped, clip);
    if (auto* graphic = object.GetComponent<Graphic>(); graphic && graphic->enabled()) graphic->Populate(list, alpha);
    bool childClipped = clipped;
    Rect childClip = clip;
    if (auto* mask = object.GetComponent<RectMask>(); mask && mask->enabled()) {
        Rect bounds = object.GetComponent<RectTransform>()->WorldBounds();
        childClip = clipped ? clip.Intersect(bounds) : bounds;
        childClipped = true;
    }
    for (const Transform* child : node.children()) AddSubtree(*child, list, alpha, childClipped, childClip, screenSpace);
}

}  // namespace engine
