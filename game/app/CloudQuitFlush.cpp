/*
 * Finishes pending requests by pumping repeatedly, since one completion can queue the next
 * request; without a queue it does nothing.
 */
#include "game/app/CloudQuitFlush.h"

#include "platform/CompletionQueue.h"

namespace game {

void CloudQuitFlush::OnShutdown() {
    if (!queue) return;
    for (int pump = 0; pump < kMaxPumps && queue->PendingCount() > 0; ++pump) queue->Pump();
}

void CloudQuitFlush::OnSuspend() { OnShutdown(); }

}  // namespace game
