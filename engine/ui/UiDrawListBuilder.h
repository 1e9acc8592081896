#pragma once
#include <vector>

#include "engine/ui/UiDrawList.h"

namespace engine {

class Canvas;
class Transform;

/// Turns the active canvases into draw lists (see UiDrawList.h for what the renderer does with
/// them). Lays out each element as it reaches it, parents first, so that drawing needs no separate
/// layout pass (UiLayout::LayOutElement). Inactive objects and disabled graphics draw nothing; canvas
/// group alphas multiply down the tree; a RectMask clips what lies below it.
class UiDrawListBuilder {
public:
    /// One list per active root canvas, in drawing order; reuses the lists' buffers.
    static void Build(std::vector<UiDrawList>& lists);
    static void BuildCanvas(Canvas& canvas, UiDrawList& list);

private:
    /// `parentRect` is the rectangle of the node's parent, laid out just before.
    static void AddSubtree(const Transform& node, UiDrawList& list, float parentAlpha, bool clipped, const Rect& clip,
                           const Rect& parentRect);
    /// A node of an active object: its graphic, then its children. `laidOut` when the node was
    /// placed in this walk (its rectangle is `ownRect`), so that its children are placed too.
    static void AddNode(const Transform& node, UiDrawList& list, float parentAlpha, bool clipped, const Rect& clip,
                        const Rect& ownRect, bool laidOut = true);
    /// A node below an object without a rectangle: drawn where it is, not laid out.
    static void AddUnplaced(const Transform& node, UiDrawList& list, float parentAlpha, bool clipped, const Rect& clip);
};

}  // namespace engine
