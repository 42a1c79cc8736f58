#include "cli/command_line.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "cli/inspect_command.h"
#include "cli/stop_signals.h"
#include "cli/stop_texts.h"
#include "conversion/failure_detail.h"
#include "export/export_command.h"
#include "options/command_line_options.h"
#include "text/messages.h"
#include "text/utf8.h"
#include "version/version.h"

namespace ostrel::cli {

namespace {

constexpr options::Option kOptions[] = {
    {"--draft", true},
    {"--scale-width", true},
    {"--end-of-scale", true},
    {"--fixed-scales", false},
};

// Puts one given option into the settings. A scale given by value means the scales no longer come
// from the position file.
void Apply(const options::GivenOption& option, ExportSettings& settings) {
    if (option.name == "--draft") {
        settings.draft = option.value;
        return;
    }
    if (option.name == "--scale-width") settings.scaleWidth = option.value;
    if (option.name == "--end-of-scale") settings.endOfScale = option.value;
    settings.scalesFromPositionFile = false;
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
    const options::ParsedCommandLine commandLine = options::ParseCommandLine(arguments, kOptions);
    switch (commandLine.kind) {
        case options::ParsedCommandLine::Kind::Help: return {ParsedArguments::Kind::Help, {}, {}};
        case options::ParsedCommandLine::Kind::Version: return {ParsedArguments::Kind::Version, {}, {}};
        case options::ParsedCommandLine::Kind::UsageError: return UsageError(commandLine.usageError);
        case options::ParsedCommandLine::Kind::Run: break;
    }
    const std::vector<std::string_view>& files = commandLine.operands;
    if (files.size() != 3) {
        return UsageError("expected POSITION DEPTH OUTPUT, got " + std::to_string(files.size()) + " argument" +
                          (files.size() == 1 ? "" : "s"));
    }
    ParsedArguments parsed{ParsedArguments::Kind::Run, {}, {}};
    for (const options::GivenOption& option : commandLine.options) Apply(option, parsed.request.settings);
    parsed.request.positionInput = files[0];
    parsed.request.depthInput = files[1];
    parsed.request.outputName = files[2];
    return parsed;
}

std::string_view HelpText() {
    return R"(Usage: ostrelconv-cli [OPTION]... POSITION.csv DEPTH.csv OUTPUT
  or:  ostrelconv-cli [OPTION]... POSITION.log DEPTH.log OUTPUT
  or:  ostrelconv-cli inspect [--json] FILE...
  or:  ostrelconv-cli inspect --echogram OUT.png [--channel LETTER] FILE.bin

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
          reason), a warning for every pair whose epoch times differ and for
          catalogs of unequal length, the message of a setting that is not
          valid; and when stderr is a terminal, the progress and at the end
          the files written
  Control bytes in file names are shown as \xHH.

Every output is written beside its final name and put in place when its pair is
finished, so an interrupted run never leaves a cut file; a pair that fails puts
none of its files in place. )" OSTREL_HELP_STOP_KEYS R"( stop the export
at the next line: the outputs of the pairs before stay, the unfinished pair's
files are not replaced (stdout: "Export Stopped").

Exit codes:
  0    Done, and the epoch counts of every pair agreed
  1    the export failed (stdout holds the error), or stdout or stderr could
       not be written
  2    wrong arguments, or a setting that is not valid
  3    Done with a warning: a count mismatch, catalogs of unequal length, or
       epoch times that differ
  )" OSTREL_HELP_STOPPED_EXIT_CODES R"(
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
    if (!pair.empty()) err_ << NameWithControlBytesEscaped(pair) << '\n';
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
    if (report.outcome == ExportReport::Outcome::InvalidSetting) {
        err << NameWithControlBytesEscaped(report.settingError) << '\n';
    }
    if (report.outcome == ExportReport::Outcome::Stopped) {
        err << "ostrelconv-cli: stopped by signal " << StopSignal()
            << "; nothing was replaced for the unfinished pair\n";
    }
    for (const std::string& warning : report.warnings)
        err << "ostrelconv-cli: " << NameWithControlBytesEscaped(warning) << '\n';
    if (!report.detail.empty()) err << "ostrelconv-cli: " << NameWithControlBytesEscaped(report.detail) << '\n';
    err << std::flush;
    if (report.status) out << *report.status << '\n';
    if (errIsTerminal && report.outcome == ExportReport::Outcome::Done) {
        out.flush();
        for (const std::string& file : report.writtenFiles)
            err << "ostrelconv-cli: " << message::kWrote << NameWithControlBytesEscaped(file) << '\n';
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
