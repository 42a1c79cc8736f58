#include <csignal>
#include <cstdio>
#include <exception>
#include <iostream>
#include <string_view>
#include <vector>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#include "cli/command_line.h"
#include "cli/stop_signals.h"

namespace {

bool StderrIsTerminal() {
#ifdef _WIN32
    return _isatty(_fileno(stderr)) != 0;
#else
    return isatty(STDERR_FILENO) != 0;
#endif
}

}  // namespace

int main(int argc, char** argv) {
#ifndef _WIN32
    // A closed pipe on stdout must not end the process halfway through writing the outputs; the
    // failed write is reported in the exit code instead.
    std::signal(SIGPIPE, SIG_IGN);
#endif
    ostrel::cli::CatchStopSignals();
    try {
        const std::vector<std::string_view> arguments(argv + 1, argv + argc);
        return ostrel::cli::Run(arguments, std::cout, std::cerr, StderrIsTerminal());
    } catch (const std::exception& error) {
        std::cerr << "ostrelconv-cli: " << error.what() << '\n';
    } catch (...) {
        std::cerr << "ostrelconv-cli: unexpected error\n";
    }
    return ostrel::cli::exit_code::kFailed;
}
