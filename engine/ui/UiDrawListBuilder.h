#pragma once
#include <vector>

#include "engine/ui/UiDrawList.h"

namespace engine {

class Canvas;
class Transform;

/// Turns the active canvases into draw lists (see UiDrawList.h for what the renderer does with
/// them). Runs the layout pass first. Inactive objects and disabled graphics draw nothing; canvas
/// group alphas multiply down the tree; a RectMask clips what lies below it.
class UiDrawListBuilder {
public:
    /// One list per active root canvas, in drawing order; reuses the lists' buffers.
    static void Build(std::vector<UiDrawList>& lists);
    static void BuildCanvas(Canvas& canvas, UiDrawList& list);

private:
    static void AddSubtree(const Transform& node, UiDrawList& list, float parentAlpha, bool clipped, const Rect& clip,
                           bool screenSpace);
};

}  // namespace engine
