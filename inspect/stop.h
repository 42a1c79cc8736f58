#pragma once

namespace ostrel::inspect {

// An inspection reads its files to their end, which for a device or a stalled pipe may be never.
// The program tells here how to see that the user asked to stop (a signal); every reading loop of
// the inspection looks, and ends as if the file ended there. Without it nothing stops.
void SetStopCheck(bool (*stopRequested)());
bool StopRequested();

}  // namespace ostrel::inspect
