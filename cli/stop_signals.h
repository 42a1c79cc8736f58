#pragma once

namespace ostrel::cli {

// Ctrl-C (SIGINT) and SIGTERM ask a running export to stop at the next line instead of ending
// the process at once, so that no unfinished file is left behind and no earlier output is touched.
// A second one ends the process at once.
void CatchStopSignals();

// The signal that asked to stop, or 0 when none came.
int StopSignal();

}  // namespace ostrel::cli
