#pragma once
#include "engine/ui/Rect.h"

namespace engine {

class Canvas;
class RectTransform;

/// The layout pass: fits screen canvases to the window, lets layout groups place their children and
/// writes every element's Transform from its RectTransform, parents before children. The event
/// system runs it for every root canvas before its hit test (OnInput), and the draw-list builder
/// before it draws; call it yourself to read world corners right after changing a layout.
class UiLayout {
public:
    /// Every active root canvas, at the current window size.
    static void UpdateAll();
    static void UpdateCanvas(Canvas& canvas);
    /// One subtree (inactive objects included, so that they are in place when shown).
    static void UpdateSubtree(RectTransform& root);

private:
    /// `parentRect` is the rectangle of root's parent, passed down so that each element is placed
    /// in one step rather than by walking up to the canvas.
    static void UpdateSubtree(RectTransform& root, const Rect& parentRect);
};

}  // namespace engine
