#pragma once

namespace ostrel {

// A program started with standard input, output or error closed (as cron and some launchers start
// them) would hand that descriptor to the first file it opens, and its messages would land in that
// file. Called first thing in main(): every closed one of the three is opened on the null device.
void OpenClosedStandardStreams();

}  // namespace ostrel
