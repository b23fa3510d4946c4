/*
 * Keeps the number of the last caught SIGINT or SIGTERM in one atomic, zero until a signal
 * arrives, for the two queries to read.
 */
#include "cli/Interrupt.h"

#include <atomic>
#include <csignal>

namespace zrt::cli {

namespace {

std::atomic<int> caught{0};

extern "C" void OnInterrupt(int signal) {
    caught.store(signal);
}

} // namespace

void InstallInterruptHandler() {
    struct sigaction action {};
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    // The zeroed flags leave out SA_RESTART, so a blocking system call can return early with
    // EINTR.
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

bool Interrupted() {
    return caught.load() != 0;
}

ExitStatus InterruptedStatus() {
    return caught.load() == SIGTERM ? ExitTerminated : ExitInterrupted;
}

} // namespace zrt::cli
