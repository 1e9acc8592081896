#pragma once
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace testing_support {

/// Polls `condition` every `poll` until it holds or `timeout` passed; the last answer counts.
bool WaitUntil(const std::function<bool()>& condition, std::chrono::steady_clock::duration timeout,
               std::chrono::steady_clock::duration poll = std::chrono::milliseconds(20));

/// A program started as a child process, `arguments` beginning with its path; its stdout and
/// stderr go to `log`. Killed if still running when the object goes.
class ChildProcess {
public:
    ChildProcess(const std::vector<std::string>& arguments, const std::filesystem::path& log);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t pid() const { return _pid; }
    /// True once the process has ended; reaps it.
    bool Ended();
    /// The wait status once the process has ended, or nothing when it still runs after `timeout`.
    std::optional<int> WaitForExit(std::chrono::steady_clock::duration timeout);
    /// Polls `condition` while the process runs: false when it ended first or `timeout` passed.
    bool WaitWhileRunning(const std::function<bool()>& condition, std::chrono::steady_clock::duration timeout);
    void Signal(int signal) const;

private:
    pid_t _pid = -1;
    std::optional<int> _status;
};

}  // namespace testing_support
