#pragma once
#include "engine/ui/Rect.h"

namespace engine {

class Canvas;
class RectTransform;

/// The layout pass: fits screen canvases to the window, lets layout groups place their children and
/// writes every active element's Transform from its RectTransform, parents before children. The
/// event system runs it for every root canvas before its hit test (OnInput), and the draw-list
/// builder lays out what it draws in the same walk; call it yourself to read world corners right
/// after changing a layout. Inactive elements are skipped once they have been placed: an element is
/// placed by the first pass after it is made (hidden or not, RectTransform::Unplaced), again when
/// it becomes active (RectTransform::OnEnable), and by every pass while it stays active.
class UiLayout {
public:
    /// Every active root canvas, at the current window size, and the elements never placed yet.
    static void UpdateAll();
    /// Places the elements of active root canvases that were never placed, hidden ones included.
    static void PlaceUnplaced();
    static void UpdateCanvas(Canvas& canvas);
    /// One subtree (inactive objects included, so that they are in place when shown).
    static void UpdateSubtree(RectTransform& root);

    /// The first step of a canvas's pass: fitted to the window, its layout group arranged. Returns
    /// the canvas's rectangle, for its children.
    static Rect LayOutCanvasRoot(Canvas& canvas);
    /// One element of a pass, after its parent: placed in `parentRect`, its layout group arranged.
    /// Returns its own rectangle, for its children.
    static Rect LayOutElement(RectTransform& element, const Rect& parentRect);

private:
    static void ArrangeChildren(RectTransform& element);
    /// `parentRect` is the rectangle of root's parent, passed down so that each element is placed
    /// in one step rather than by walking up to the canvas.
    static void UpdateSubtree(RectTransform& root, const Rect& parentRect, bool includeInactive);
};

}  // namespace engine
