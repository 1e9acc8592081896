/*
 * Starts a program with fork and execv and follows it by polling waitpid without blocking. Ended
 * stores the wait status in _status when it reaps the child; the waiting methods and the
 * destructor rely on that field to know whether the process is gone.
 */
#include "ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

namespace testing_support {

bool WaitUntil(const std::function<bool()>& condition, std::chrono::steady_clock::duration timeout,
               std::chrono::steady_clock::duration poll) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        if (condition()) return true;
        std::this_thread::sleep_for(poll);
    }
    // One more check after the deadline: a condition that came true during the last sleep still
    // counts, and a zero timeout still tests once.
    return condition();
}

ChildProcess::ChildProcess(const std::vector<std::string>& arguments, const std::filesystem::path& log) {
    // The argument strings are copied before the fork: the child only calls what is safe after one.
    std::vector<std::string> copies = arguments;
    // These pointers lead into the strings of `copies`, which must stay unchanged until execv has
    // run; execv also needs the closing null.
    std::vector<char*> argv;
    for (std::string& argument : copies) argv.push_back(argument.data());
    argv.push_back(nullptr);
    const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    _pid = ::fork();
    if (_pid == 0) {
        ::dup2(out, STDOUT_FILENO);
        ::dup2(out, STDERR_FILENO);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(out);
}

ChildProcess::~ChildProcess() {
    // After a failed fork _pid is -1, and kill(-1) would signal every process it may reach. A
    // reaped pid may already belong to another process.
    if (_pid <= 0 || _status) return;
    ::kill(_pid, SIGKILL);
    ::waitpid(_pid, nullptr, 0);
}

bool ChildProcess::Ended() {
    if (_status) return true;
    int status = 0;
    // WNOHANG makes waitpid return 0 while the child runs, leaving _status empty.
    if (_pid > 0 && ::waitpid(_pid, &status, WNOHANG) == _pid) _status = status;
    return _status.has_value();
}

std::optional<int> ChildProcess::WaitForExit(std::chrono::steady_clock::duration timeout) {
    WaitUntil([this] { return Ended(); }, timeout);
    return _status;
}

bool ChildProcess::WaitWhileRunning(const std::function<bool()>& condition, std::chrono::steady_clock::duration timeout) {
    bool met = false;
    // The condition is tested before Ended, so it still wins when the process has ended by the
    // same poll.
    WaitUntil([&] { return (met = condition()) || Ended(); }, timeout);
    return met;
}

void ChildProcess::Signal(int signal) const {
    if (_pid > 0) ::kill(_pid, signal);
}

}  // namespace testing_support
