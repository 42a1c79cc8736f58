#pragma once

#include <string>

namespace ostrel {

// Why the system refused a call, as a number the system's own texts are looked up by: errno on
// POSIX systems; on Windows the system's error code (GetLastError), so that the reason is the
// one Windows gives elsewhere, in the user's language. On Windows a negative number is the C
// library's errno, kept for a failure the system gave no code for. 0 is no failure.

// The reason of the call that has just failed; taken before any other call of the system.
int LastSystemError();
// A name holding a NUL byte, which no file system takes.
int InvalidNameError();
// A folder where a file was to be written.
int IsFolderError();
// The system's text for the number: "No such file or directory", or on Windows "The system
// cannot find the file specified" in the user's language (without the final full stop).
std::string SystemErrorText(int error);
// The file is open in another program that does not share it (on Windows).
bool IsInUseByAnotherProgram(int error);
// The file is marked read-only (on Windows).
bool IsReadOnlyFile(int error);

}  // namespace ostrel
