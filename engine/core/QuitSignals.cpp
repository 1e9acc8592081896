/*
 * Records the first SIGINT or SIGTERM in a flag to be polled through Received, keeping the handler
 * down to one assignment.
 */
#include "engine/core/QuitSignals.h"

#include <signal.h>

namespace engine {
namespace {

volatile sig_atomic_t received = 0;

void OnQuitSignal(int signal) {
    // Later signals do not replace the first until Clear resets the flag.
    if (received == 0) received = signal;
}

}  // namespace

void QuitSignals::Install() {
    struct sigaction action {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

int QuitSignals::Received() { return received; }

void QuitSignals::Clear() { received = 0; }

}  // namespace engine
