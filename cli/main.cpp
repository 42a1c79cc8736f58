#include <csignal>
#include <cstdio>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#ifdef _WIN32
#include <io.h>

#include "files/windows_text.h"
#else
#include <unistd.h>
#endif

#include "cli/command_line.h"
#include "cli/stop_signals.h"
#include "files/program_arguments.h"
#include "files/standard_streams.h"

namespace {

bool StderrIsTerminal() {
#ifdef _WIN32
    return _isatty(_fileno(stderr)) != 0;
#else
    return isatty(STDERR_FILENO) != 0;
#endif
}

int RunCommand(const std::vector<std::string>& arguments) {
    const std::vector<std::string_view> views(arguments.begin(), arguments.end());
    return ostrel::cli::Run(views, std::cout, std::cerr, StderrIsTerminal());
}

}  // namespace

#ifdef _WIN32
int wmain(int argc, wchar_t** argv) {
    ostrel::OpenClosedStandardStreams();
    const ostrel::Utf8Console console;
    ostrel::cli::CatchStopSignals();
    return ostrel::GuardedMain("ostrelconv-cli", argc, argv, RunCommand);
}
#else
int main(int argc, char** argv) {
    // Before any file is opened, so that none takes the place of a closed stdout or stderr.
    ostrel::OpenClosedStandardStreams();
    // A closed pipe on stdout must not end the process halfway through writing the outputs; the
    // failed write is reported in the exit code instead.
    std::signal(SIGPIPE, SIG_IGN);
    ostrel::cli::CatchStopSignals();
    return ostrel::GuardedMain("ostrelconv-cli", argc, argv, RunCommand);
}
#endif
