#include "cli/stop_signals.h"

#include <csignal>

#ifdef _WIN32
#include <windows.h>
#endif

#include "files/stop_wake.h"
#include "files/temporary_files.h"

namespace ostrel::cli {

namespace {

volatile std::sig_atomic_t stopSignal = 0;

#ifdef _WIN32
// Runs on a thread of its own. Ctrl-C and Ctrl-Break ask to stop (the first one; the next ends
// the process); closing the console, logging off and shutting down give the process only moments,
// so the unfinished files are removed at once.
BOOL WINAPI StopOnConsoleEvent(DWORD event) {
    const bool interrupt = event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT;
    if (interrupt && stopSignal == 0) {
        stopSignal = SIGINT;
        WakeStoppedWaits();
        return TRUE;
    }
    RemovePendingTemporaryFiles();
    return FALSE;  // the default handler ends the process
}
#else
extern "C" void StopOnSignal(int signal) {
    if (stopSignal == 0) {
        stopSignal = signal;
        WakeStoppedWaits();
        return;
    }
    // The second signal: no waiting for the next line. The handler calls only what is safe in a
    // signal handler; the signal ends the process once the handler returns.
    RemovePendingTemporaryFiles();
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}
#endif

}  // namespace

void CatchStopSignals() {
#ifdef _WIN32
    std::signal(SIGTERM, [](int signal) {
        stopSignal = signal;
        WakeStoppedWaits();
    });
    SetConsoleCtrlHandler(StopOnConsoleEvent, TRUE);
#else
    struct sigaction action {};
    action.sa_handler = StopOnSignal;
    sigemptyset(&action.sa_mask);
    // Without SA_RESTART a read that waits on a pipe returns at once, so the stop is seen.
    action.sa_flags = 0;
    // A soft CPU time limit (SIGXCPU) ends the run as SIGTERM does; the hard one kills it outright.
    for (const int signal : {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGXCPU}) sigaction(signal, &action, nullptr);
    // A write beyond the file size limit then fails with its reason ("File too large"), as on a
    // full disk, instead of killing the process with its unfinished files.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
}

int StopSignal() {
    return stopSignal;
}

}  // namespace ostrel::cli
