#pragma once
#include "engine/core/EngineSystem.h"

namespace platform {
class CompletionQueue;
}

namespace game {

/// Lets the cloud requests of the quit save finish, as a phone finishes them in the background:
/// at shutdown, after the application-quit hooks and before the completion queue drops what it
/// holds, pumps the queue until it is empty (open, read and commit take a pump each), at most
/// kMaxPumps times. Add it to the engine before the queue. A suspend (a hidden browser tab, which
/// may never come back) finishes the suspend save's requests the same way.
class CloudQuitFlush : public engine::EngineSystem {
public:
    static constexpr int kMaxPumps = 16;

    platform::CompletionQueue* queue = nullptr;

    void OnShutdown() override;
    void OnSuspend() override;
};

}  // namespace game
