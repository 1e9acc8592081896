#pragma once
#include <cstdint>
#include <vector>

#include "engine/ui/UiRaycaster.h"

namespace engine {

class Canvas;
class Transform;

/// Everything the hit test (UiRaycaster) reads of the UI, taken in the order it reads it: the
/// root canvases and their kinds, and for every node it can reach (the children of active objects,
/// whatever their kind) the object, whether it is active, its parts (UiNodeParts) with the fields
/// the test reads of them (a canvas group's `enabled` and `blocksRaycasts`, a mask's `enabled`, a
/// graphic's `enabled` and `raycastTarget`, the rectangle's anchors, pivot, position and size), its
/// Transform's local pose and its number of children; above a root canvas, its parent's world
/// matrix (and the rectangle of a RectTransform there). Two takes that match give the same hit at every point, so a pointer that has not moved
/// over a UI that matches hits what it hit before. A world canvas tested through a projector (a
/// camera that may move) never matches.
class UiHitInputs {
public:
    /// Records the UI as it stands; true when it matches the previous take.
    bool Take(const std::vector<Canvas*>& canvases, const WorldToScreen* projector);

private:
    void AddNode(const Transform& node);
    void AddWord(uint32_t word) { _taking.push_back(word); }
    void AddPointer(const void* pointer);
    void AddFloats(const float* values, int count);

    std::vector<uint32_t> _taking, _taken;
    bool _hasTaken = false;
};

}  // namespace engine
