#include <csignal>
#include <cstdio>
#include <exception>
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

namespace {

bool StderrIsTerminal() {
#ifdef _WIN32
    return _isatty(_fileno(stderr)) != 0;
#else
    return isatty(STDERR_FILENO) != 0;
#endif
}

template <typename Char>
int Main(int argc, Char** argv) {
    ostrel::cli::CatchStopSignals();
    try {
        const std::vector<std::string> arguments = ostrel::Utf8Arguments(argc, argv);
        const std::vector<std::string_view> views(arguments.begin(), arguments.end());
        return ostrel::cli::Run(views, std::cout, std::cerr, StderrIsTerminal());
    } catch (const std::exception& error) {
        std::cerr << "ostrelconv-cli: " << error.what() << '\n';
    } catch (...) {
        std::cerr << "ostrelconv-cli: unexpected error\n";
    }
    return ostrel::cli::exit_code::kFailed;
}

}  // namespace

#ifdef _WIN32
int wmain(int argc, wchar_t** argv) {
    const ostrel::Utf8Console console;
    return Main(argc, argv);
}
#else
int main(int argc, char** argv) {
    // A closed pipe on stdout must not end the process halfway through writing the outputs; the
    // failed write is reported in the exit code instead.
    std::signal(SIGPIPE, SIG_IGN);
    return Main(argc, argv);
}
#endif
