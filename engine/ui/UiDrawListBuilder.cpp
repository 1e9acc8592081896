/*
 * Walks each root canvas depth first, placing an element, drawing its graphic and then visiting
 * its children, so that layout and drawing share one pass. Alpha, clip and the parent's rectangle
 * travel down as arguments, which keeps siblings from affecting each other. AddSubtree places a
 * node and AddNode draws it; below an object without a rectangle, AddUnplaced takes over and
 * placing stops.
 */
#include "engine/ui/UiDrawListBuilder.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UiNodeParts.h"

namespace engine {
namespace {
/// The layout pass over a subtree that draws nothing (a canvas group at alpha 0): it stays laid out
/// as every active element does.
void LayOutOnly(const Transform& node, const Rect& parentRect) {
    GameObject& object = node.gameObject();
    if (!object.activeInHierarchy()) return;
    RectTransform* rect = UiNodeParts::Of(object).rect;
    if (!rect) return;
    const Rect own = UiLayout::LayOutElement(*rect, parentRect);
    for (const Transform* child : node.children()) LayOutOnly(*child, own);
}
}  // namespace

void UiDrawListBuilder::Build(std::vector<UiDrawList>& lists) {
    // Comes first because the walk below skips inactive objects and would leave new hidden
    // elements without a place.
    UiLayout::PlaceUnplaced();
    static std::vector<Canvas*> canvases;
    Canvas::CollectRootCanvases(canvases);
    lists.resize(canvases.size());
    for (size_t i = 0; i < canvases.size(); ++i) BuildCanvas(*canvases[i], lists[i]);
}

void UiDrawListBuilder::BuildCanvas(Canvas& canvas, UiDrawList& list) {
    list.Clear();
    list.canvas = &canvas;
    list.screenSpace = canvas.isScreenSpace();
    list.drawOnTop = canvas.drawOnTop;
    list.sortOrder = canvas.sortOrder;
    // The root is placed here because AddNode expects its node to be laid out already.
    const Rect canvasRect = UiLayout::LayOutCanvasRoot(canvas);
    AddNode(canvas.transform(), list, 1.0f, false, {}, canvasRect);
}

void UiDrawListBuilder::AddSubtree(const Transform& node, UiDrawList& list, float parentAlpha, bool clipped,
                                   const Rect& clip, const Rect& parentRect) {
    GameObject& object = node.gameObject();
    if (!object.activeInHierarchy()) return;
    // Elements are placed before they draw; an object without a rectangle is not laid out, and
    // neither is anything below it.
    RectTransform* rect = UiNodeParts::Of(object).rect;
    if (!rect) return AddNode(node, list, parentAlpha, clipped, clip, Rect{}, false);
    AddNode(node, list, parentAlpha, clipped, clip, UiLayout::LayOutElement(*rect, parentRect));
}

void UiDrawListBuilder::AddNode(const Transform& node, UiDrawList& list, float parentAlpha, bool clipped, const Rect& clip,
                                const Rect& ownRect, bool laidOut) {
    GameObject& object = node.gameObject();
    const UiNodeParts parts = UiNodeParts::Of(object);
    float alpha = parentAlpha;
    // Nested groups multiply: 0.5 inside 0.5 draws at 0.25. A disabled group passes its parent's
    // alpha on unchanged.
    if (CanvasGroup* group = parts.group; group && group->enabled()) alpha *= group->alpha;
    if (alpha <= 0.0f) {
        if (laidOut)
            for (const Transform* child : node.children()) LayOutOnly(*child, ownRect);
        return;
    }
    // Set again for each node, since the subtree of a sibling walked before may have left its own
    // clip in the list.
    list.SetClip(clipped, clip);
    if (Graphic* graphic = parts.graphic; graphic && graphic->enabled()) graphic->Populate(list, alpha);
    bool childClipped = clipped;
    Rect childClip = clip;
    // The mask is read after the graphic has been added, so it clips the children but not the
    // node's own graphic. Inside another mask the clip can only narrow.
    if (RectMask* mask = parts.mask; mask && mask->enabled()) {
        Rect bounds = parts.rect->WorldBounds();
        childClip = clipped ? clip.Intersect(bounds) : bounds;
        childClipped = true;
    }
    for (const Transform* child : node.children()) {
        if (laidOut)
            AddSubtree(*child, list, alpha, childClipped, childClip, ownRect);
        else
            AddUnplaced(*child, list, alpha, childClipped, childClip);
    }
}

void UiDrawListBuilder::AddUnplaced(const Transform& node, UiDrawList& list, float parentAlpha, bool clipped,
                                    const Rect& clip) {
    if (!node.gameObject().activeInHierarchy()) return;
    // Passing false on keeps the whole branch unplaced, even descendants that have a RectTransform
    // of their own.
    AddNode(node, list, parentAlpha, clipped, clip, Rect{}, false);
}

}  // namespace engine
