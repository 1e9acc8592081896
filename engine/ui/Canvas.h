#pragma once
#include <tuple>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/PrefabFields.h"
#include "engine/ui/RectTransform.h"

namespace engine {

/// The root of a UI tree. Put it on a root object; the objects below it with a RectTransform are its
/// elements, drawn parent before children and siblings in order (a later sibling is on top).
///
/// Screen space: the canvas covers the window. Its world space is window pixels (origin bottom-left,
/// as Input reports positions): the layout pass puts the canvas object at the window centre with a
/// uniform scale `scaleFactor()`. The scale shrinks to fit: `min(width / 1080, height / 1920)` for the
/// default reference, so the whole reference rectangle is always visible and the canvas is taller
/// (or wider) than the reference when the window's aspect differs; anchored panels follow the edges.
///
/// World space: the canvas object's Transform places it in the scene and `sizeDelta` of its
/// RectTransform is its size in canvas units; the layout pass does not move it. World canvases are
/// drawn in the 3D pass and are hit-tested only when the event system has a world-to-screen projector.
///
/// Sort order: screen canvases are drawn over world ones, in rising `sortOrder`; among equals the
/// one created first is drawn first. A canvas below another canvas is an ordinary element of it.
class Canvas : public Component {
public:
    using Requires = std::tuple<RectTransform>;
    enum class RenderMode { ScreenSpace, WorldSpace };

    RenderMode renderMode = RenderMode::ScreenSpace;
    Vec2 referenceResolution{1080.0f, 1920.0f};
    int sortOrder = 0;
    /// World space only: drawn over the whole scene, ignoring depth (labels that nothing may hide).
    bool drawOnTop = false;

    Canvas();
    Canvas(const Canvas& other);
    ~Canvas() override;

    bool isScreenSpace() const { return renderMode == RenderMode::ScreenSpace; }
    /// Window pixels per canvas unit for a screen canvas at the given window size.
    float ScaleFactorFor(int windowWidth, int windowHeight) const;
    /// As of the last layout pass (1 for a world canvas).
    float scaleFactor() const { return _scaleFactor; }
    /// Sizes and places a screen canvas for the window (the layout pass calls it).
    void FitToWindow(int windowWidth, int windowHeight);
    /// True for an active canvas on a scene object that has no canvas above it.
    bool isRootCanvas() const;
    RectTransform& rectTransform() const { return *GetComponent<RectTransform>(); }

    /// Active root canvases in drawing order (world ones first, then screen ones by sort order).
    /// Fills `out` (cleared first) so that a caller can keep its buffer between frames.
    static void CollectRootCanvases(std::vector<Canvas*>& out);

    /// A screen canvas takes the window's size at once, so that rectangles are right before the first pass.
    void Awake() override;
    void ReadFields(const PrefabFields& fields);

private:
    float _scaleFactor = 1.0f;
    uint64_t _creationSerial = 0;
};

}  // namespace engine
