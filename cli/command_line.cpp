#include "cli/command_line.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "cli/inspect_command.h"
#include "cli/stop_signals.h"
#include "conversion/failure_detail.h"
#include "export/export_command.h"
#include "text/messages.h"
#include "version/version.h"

namespace ostrel::cli {

namespace {

// Options that take a value, as --name VALUE or --name=VALUE.
struct ValueOption {
    std::string_view name;
    std::string ExportSettings::*setting;
    bool fixesScales;  // giving it means the scales no longer come from the position file
};

constexpr ValueOption kValueOptions[] = {
    {"--draft", &ExportSettings::draft, false},
    {"--scale-width", &ExportSettings::scaleWidth, true},
    {"--end-of-scale", &ExportSettings::endOfScale, true},
};

const ValueOption* FindValueOption(std::string_view name) {
    for (const ValueOption& option : kValueOptions) {
        if (option.name == name) return &option;
    }
    return nullptr;
}

bool LooksLikeOption(std::string_view argument) {
    return argument.size() > 1 && argument.front() == '-';
}

ParsedArguments UsageError(std::string message) {
    return {ParsedArguments::Kind::UsageError, {}, std::move(message)};
}

int ExitCodeFor(const ExportReport& report) {
    switch (report.outcome) {
        case ExportReport::Outcome::Done:
            return report.countMismatch() || !report.warnings.empty() ? exit_code::kDoneWithWarning : exit_code::kDone;
        case ExportReport::Outcome::InvalidSetting: return exit_code::kUsageError;
        case ExportReport::Outcome::Stopped: return exit_code::kStoppedBySignal + StopSignal();
        case ExportReport::Outcome::Failed: break;
    }
    return exit_code::kFailed;
}

}  // namespace

ParsedArguments ParseArguments(std::span<const std::string_view> arguments) {
    ParsedArguments parsed{ParsedArguments::Kind::Run, {}, {}};
    ExportSettings& settings = parsed.request.settings;
    std::vector<std::string_view> files;
    bool optionsEnded = false;

    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        if (optionsEnded || !LooksLikeOption(argument)) {
            files.push_back(argument);
            continue;
        }
        if (argument == "--") {
            optionsEnded = true;
            continue;
        }
        if (argument == "--help" || argument == "-h") return {ParsedArguments::Kind::Help, {}, {}};
        if (argument == "--version") return {ParsedArguments::Kind::Version, {}, {}};
        if (argument == "--fixed-scales") {
            settings.scalesFromPositionFile = false;
            continue;
        }

        const std::size_t equals = argument.find('=');
        const std::string_view name = argument.substr(0, equals);
        const ValueOption* option = FindValueOption(name);
        if (option == nullptr) {
            if (name == "--fixed-scales") return UsageError("option '--fixed-scales' takes no value");
            return UsageError("unknown option '" + std::string(argument) + "'");
        }
        std::string_view value;
        if (equals != std::string_view::npos) {
            value = argument.substr(equals + 1);
        } else if (i + 1 < arguments.size()) {
            value = arguments[++i];
        } else {
            return UsageError("option '" + std::string(name) + "' needs a value");
        }
        settings.*(option->setting) = value;
        if (option->fixesScales) settings.scalesFromPositionFile = false;
    }

    if (files.size() != 3) {
        return UsageError("expected POSITION DEPTH OUTPUT, got " + std::to_string(files.size()) + " argument" +
                          (files.size() == 1 ? "" : "s"));
    }
    parsed.request.positionInput = files[0];
    parsed.request.depthInput = files[1];
    parsed.request.outputName = files[2];
    return parsed;
}

std::string_view HelpText() {
    return R"(Usage: ostrelconv-cli [OPTION]... POSITION DEPTH OUTPUT
  or:  ostrelconv-cli inspect [OPTION]... FILE...

Converts a survey run's position file and depth file into a raw survey file
(.raw) and a sounding file (.bin), as the Export button of the conversion
dialog does. The inspect command checks what an export wrote and draws
echograms; "ostrelconv-cli inspect --help" explains it.

  POSITION  the position file (.csv), or a catalog (.log) of position files
  DEPTH     the depth file (.csv), or a catalog (.log) of depth files
  OUTPUT    the output base name, without folder or extension

Two .csv files are one pair: they become OUTPUT.raw and OUTPUT.bin in the
folder of POSITION. Two .log catalogs list one file name per line, relative to
the folder of the POSITION catalog (for the depth files too); line n of both
catalogs is pair n, which becomes OUTPUTn.raw and OUTPUTn.bin in that folder,
and OUTPUT.log there lists the raw survey files written. Any other pair of
inputs gives "Input Data Format Error".

Options (a value may also be given as --option=VALUE; -- ends the options):
  --draft CM          draft in centimetres, stored in every sounding record
                      (default 15)
  --scale-width M     scale width in metres for every sounding record (default
                      10); implies --fixed-scales
  --end-of-scale M    end of scale in metres for every sounding record (default
                      10); implies --fixed-scales
  --fixed-scales      use the scale width and end of scale above instead of the
                      scale of each epoch read from the position file (its
                      field 42)
  -h, --help          show this text and exit
      --version       show the program name and version and exit

The settings are whole numbers from -32768 to 32767: an optional sign and
decimal digits.

Output:
  stdout  the final status line, one line: "Done" or the error message
  stderr  "Record Count Missmatch: pos_cnt=A snd_cnt=B" for every pair whose
          epoch counts differ (in a catalog run followed by the line naming the
          pair), where and why the export failed (the file, the line and the
          reason), a warning for every pair whose epoch times differ, the
          message of a setting that is not valid; and when stderr is a
          terminal, the progress and at the end the files written

Every output is written beside its final name and put in place when its pair is
finished, so an interrupted run never leaves a cut file. Ctrl-C or SIGTERM stop
the export at the next line: the outputs of the pairs before stay, the
unfinished pair's files are not replaced (stdout: "Export Stopped").

Exit codes:
  0    Done, and the epoch counts of every pair agreed
  1    the export failed (stdout holds the error), or stdout or stderr could
       not be written
  2    wrong arguments, or a setting that is not valid
  3    Done, with a warning: a count mismatch, or epoch times that differ
  130  stopped by Ctrl-C (SIGINT); 143 stopped by SIGTERM
)";
}

TerminalProgress::TerminalProgress(std::ostream& err, bool errIsTerminal) : err_(err), errIsTerminal_(errIsTerminal) {}

std::string ReadingText(std::string_view file, std::int64_t bytes, std::int64_t size,
                        std::chrono::steady_clock::duration elapsed) {
    const std::string name(file);
    if (size <= 0) return Formatted(message::kMebibytesRead, name.c_str(), static_cast<long long>(bytes >> 20));
    const std::int64_t shown = std::min(bytes, size);
    std::string text = Formatted(message::kShareRead, name.c_str(), static_cast<int>(shown * 100 / size));
    const double seconds = std::chrono::duration<double>(elapsed).count();
    if (seconds >= 1 && shown > 0) {
        const double left = seconds * static_cast<double>(size - shown) / static_cast<double>(shown);
        text += Formatted(message::kTimeLeft, static_cast<long long>(std::ceil(left)));
    }
    return text;
}

void TerminalProgress::status(std::string_view text) {
    if (!errIsTerminal_ || shareKnown_) return;
    if (throttle_.due()) paint(text);
}

void TerminalProgress::inputRead(std::string_view file, std::int64_t bytes, std::int64_t size) {
    if (!errIsTerminal_) return;
    const auto now = std::chrono::steady_clock::now();
    // A file read from its start again is the next pair's.
    const bool nextFile = !shareKnown_ || bytes < lastBytes_;
    if (nextFile) fileStarted_ = now;
    shareKnown_ = true;
    lastBytes_ = bytes;
    if (!nextFile && now - lastPainted_ < StatusThrottle::kInterval) return;
    lastPainted_ = now;
    paint(ReadingText(file, bytes, size, now - fileStarted_));
}

bool TerminalProgress::stopRequested() const {
    return StopSignal() != 0;
}

void TerminalProgress::countMismatch(const PairCounts& counts, std::string_view pair) {
    clearProgress();
    err_ << message::kCountMismatchCaption << ": " << CountMismatchText(counts) << '\n';
    if (!pair.empty()) err_ << pair << '\n';
    err_ << std::flush;
}

void TerminalProgress::clearProgress() {
    if (paintedWidth_ == 0) return;
    err_ << '\r' << std::string(paintedWidth_, ' ') << '\r' << std::flush;
    paintedWidth_ = 0;
}

void TerminalProgress::paint(std::string_view text) {
    err_ << '\r' << text;
    if (text.size() < paintedWidth_) err_ << std::string(paintedWidth_ - text.size(), ' ');
    err_ << std::flush;
    paintedWidth_ = std::max(paintedWidth_, text.size());
}

namespace {

int RunExport(std::span<const std::string_view> arguments, std::ostream& out, std::ostream& err, bool errIsTerminal) {
    const ParsedArguments parsed = ParseArguments(arguments);
    if (parsed.kind == ParsedArguments::Kind::Help) {
        out << HelpText();
        return exit_code::kDone;
    }
    if (parsed.kind == ParsedArguments::Kind::Version) {
        out << "ostrelconv-cli " << kVersion << '\n';
        return exit_code::kDone;
    }
    if (parsed.kind == ParsedArguments::Kind::UsageError) {
        err << "ostrelconv-cli: " << parsed.usageError << "; see --help\n";
        return exit_code::kUsageError;
    }

    TerminalProgress progress(err, errIsTerminal);
    const ExportReport report = Export(parsed.request, progress);
    progress.clearProgress();
    if (report.outcome == ExportReport::Outcome::InvalidSetting) err << report.settingError << '\n';
    if (report.outcome == ExportReport::Outcome::Stopped) {
        err << "ostrelconv-cli: stopped by signal " << StopSignal()
            << "; nothing was replaced for the unfinished pair\n";
    }
    for (const std::string& warning : report.warnings) err << "ostrelconv-cli: " << warning << '\n';
    if (!report.detail.empty()) err << "ostrelconv-cli: " << report.detail << '\n';
    err << std::flush;
    if (report.status) out << *report.status << '\n';
    if (errIsTerminal && report.outcome == ExportReport::Outcome::Done) {
        out.flush();
        for (const std::string& file : report.writtenFiles)
            err << "ostrelconv-cli: " << message::kWrote << file << '\n';
    }
    return ExitCodeFor(report);
}

}  // namespace

int Run(std::span<const std::string_view> arguments, std::ostream& out, std::ostream& err, bool errIsTerminal) {
    const bool inspect = !arguments.empty() && arguments.front() == "inspect";
    const int code =
        inspect ? RunInspect(arguments.subspan(1), out, err) : RunExport(arguments, out, err, errIsTerminal);
    out.flush();
    if (!out) err << "ostrelconv-cli: cannot write to standard output\n" << std::flush;
    const bool succeeded = code == exit_code::kDone || code == exit_code::kDoneWithWarning;
    return succeeded && (!out || !err) ? exit_code::kFailed : code;
}

}  // namespace ostrel::cli
