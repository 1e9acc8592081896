#pragma once

namespace engine {

/// SIGINT and SIGTERM as a quit request: once installed, either signal only sets a flag, which
/// the frame loop reads after every frame and answers with the normal quit (quit hooks and saves
/// included). A second signal while that quit runs is no different from the first.
class QuitSignals {
public:
    static void Install();
    /// The number of the first quit signal received since Install, or 0.
    static int Received();
    /// Forgets a received signal (tests).
    static void Clear();
};

}  // namespace engine
