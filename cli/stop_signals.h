#pragma once

namespace ostrel::cli {

// Ctrl-C (SIGINT), SIGTERM, a closed terminal (SIGHUP) and SIGQUIT ask a running export to stop at
// the next line instead of ending the process at once, so that no unfinished file is left behind
// and no earlier output is touched. A second one removes the unfinished files and ends the process
// at once. On Windows, Ctrl-C, Ctrl-Break and closing the console window do the same.
void CatchStopSignals();

// The signal that asked to stop, or 0 when none came.
int StopSignal();

}  // namespace ostrel::cli
