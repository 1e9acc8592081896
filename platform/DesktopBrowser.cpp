#include "platform/DesktopBrowser.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace platform {
namespace {

// Runs in the forked child: starts the opener in a grandchild and reports whether the exec worked.
// The grandchild is adopted by init, so the game waits for nothing and leaves no zombie. The pipe
// closes on a successful exec (close-on-exec) and carries errno when the exec fails.
[[noreturn]] void StartOpener(char* const arguments[], int readEnd, int writeEnd) {
    const pid_t opener = ::fork();
    if (opener == 0) {
        ::close(readEnd);
        ::execvp(arguments[0], arguments);
        const int error = errno;
        [[maybe_unused]] const ssize_t ignored = ::write(writeEnd, &error, sizeof error);
        ::_exit(127);
    }
    ::close(writeEnd);
    if (opener < 0) ::_exit(1);
    int error = 0;
    ssize_t got;
    do {
        got = ::read(readEnd, &error, sizeof error);
    } while (got < 0 && errno == EINTR);
    ::_exit(got > 0 ? 2 : 0);
}

}  // namespace

bool DesktopBrowser::Launch(std::string_view address) {
    // Everything the child needs is made before fork: after it only async-signal-safe calls run.
    const std::string target(address);
    char* const arguments[] = {const_cast<char*>(_opener.c_str()), const_cast<char*>(target.c_str()), nullptr};
    int pipeEnds[2];
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0) return false;
    const pid_t child = ::fork();
    if (child == 0) StartOpener(arguments, pipeEnds[0], pipeEnds[1]);
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
    if (child < 0) return false;
    int status = 0;
    while (::waitpid(child, &status, 0) < 0)
        if (errno != EINTR) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace platform
