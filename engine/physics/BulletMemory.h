#pragma once
#include <cstddef>

namespace engine {

/// Bullet's heap. Bullet allocates as contacts come and go (a pair the first time two bounds
/// overlap, the contact arrays of a new compound pair, a longer manifold list); with this heap
/// installed those blocks come from free lists of a few sizes, so that a frame in play asks the
/// system for no memory. Blocks go back to their list, never to the system; Reserve tops every list
/// up to its reserve (the game calls it when it sets a level up), so the next growth is served too.
class BulletMemory {
public:
    /// Routes Bullet's allocations here; runs before any Bullet object exists (static start-up).
    static void Install();
    /// Fills each free list up to its reserve (a few hundred kilobytes in all).
    static void Reserve();
    /// Bytes held in blocks, in use or free.
    static size_t heldBytes();
};

}  // namespace engine
