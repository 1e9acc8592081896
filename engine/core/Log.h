#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// The game's log: plain and warning lines, written to stderr and kept in a ring buffer that the
/// in-game console shows.
class Log {
public:
    enum class Level { Info, Warning, Error };
    struct Line {
        Level level;
        std::string text;
    };

    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);

    /// The most recent lines, oldest first (at most kCapacity).
    static std::vector<Line> Recent();
    static void Clear();
    /// Stops or restarts echoing to stderr (tests that expect noise).
    static void SetEcho(bool echo);
    /// Called with every line as it is written (the recorder and tests listen).
    static void SetObserver(std::function<void(const Line&)> observer);
    static bool Contains(std::string_view fragment);

    static constexpr size_t kCapacity = 512;
};

}  // namespace engine
