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
///
/// A UI that moves all the time (a game's screen in play) would pay for the record and still be
/// tested: after a take that does not match, the next `kRestFrames` frames take none (they do not
/// match), and the frame after them takes one that only starts the comparison again.
class UiHitInputs {
public:
    static constexpr int kRestFrames = 30;

    /// Records the UI as it stands, the frame after the last call; true when it matches the record
    /// of that call.
    bool Take(const std::vector<Canvas*>& canvases, const WorldToScreen* projector);
    /// A frame with nothing to take: the next Take does not match.
    void Forget() { _hasTaken = false; }

private:
    /// The words of one node, gathered before they join the record.
    struct NodeWords {
        uint32_t words[48];
        int count = 0;
        void Add(uint32_t word) { words[count++] = word; }
        void AddPointer(const void* pointer);
        void AddFloats(const float* values, int count);
    };
    void AddNode(const Transform& node);
    void Append(const NodeWords& node) { _taking.insert(_taking.end(), node.words, node.words + node.count); }

    std::vector<uint32_t> _taking, _taken;
    bool _hasTaken = false;
    int _resting = 0;  // frames left without a take
};

}  // namespace engine
