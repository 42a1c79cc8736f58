#include "cli/stop_signals.h"

#include <csignal>

namespace ostrel::cli {

namespace {

volatile std::sig_atomic_t stopSignal = 0;

extern "C" void RememberStopSignal(int signal) {
    stopSignal = signal;
#ifdef _WIN32
    std::signal(signal, SIG_DFL);  // the next one ends the process
#endif
}

}  // namespace

void CatchStopSignals() {
#ifdef _WIN32
    std::signal(SIGINT, RememberStopSignal);
    std::signal(SIGTERM, RememberStopSignal);
#else
    struct sigaction action {};
    action.sa_handler = RememberStopSignal;
    sigemptyset(&action.sa_mask);
    // Without SA_RESTART a read that waits on a pipe returns at once, so the stop is seen; with
    // SA_RESETHAND the next signal ends the process.
    action.sa_flags = SA_RESETHAND;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
#endif
}

int StopSignal() {
    return stopSignal;
}

}  // namespace ostrel::cli
