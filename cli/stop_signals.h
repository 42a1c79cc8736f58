#pragma once

namespace ostrel::cli {

// Ctrl-C (SIGINT), SIGTERM, a closed terminal (SIGHUP), SIGQUIT and a soft CPU time limit (SIGXCPU)
// ask a running export to stop at the next line instead of ending the process at once, so that no
// unfinished file is left behind and no earlier output is touched; a wait for a pipe or a device
// ends at once. A second one removes the unfinished files and ends the process at once. On
// Windows, Ctrl-C, Ctrl-Break and closing the console window do the same. A file size limit
// (SIGXFSZ) no longer ends the process: the write fails with its reason, as on a full disk.
void CatchStopSignals();

// The signal that asked to stop, or 0 when none came.
int StopSignal();

}  // namespace ostrel::cli
