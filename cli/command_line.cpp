/*
 * Turns the arguments of ostrelconv-cli into a request, runs it and reports the result as text and
 * an exit code. Run picks the command from the first argument; for a pair or a folder the
 * arguments are then parsed, help, version and usage errors are answered, and a request goes to
 * Export or ExportFolder with a progress object. That object paints one line on a terminal, passes
 * on the stop signal and, for a folder, prints the plan and the pairs. ShowEnd clears that line
 * before it prints how the run ended, so the painted width has to stay correct up to then.
 */
#include "cli/command_line.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

#include "cli/inspect_command.h"
#include "cli/stop_signals.h"
#include "cli/stop_texts.h"
#include "conversion/failure_detail.h"
#include "export/export_command.h"
#include "files/file_system.h"
#include "options/command_line_options.h"
#include "pairing/day_plan.h"
#include "text/messages.h"
#include "text/time_text.h"
#include "text/utf8.h"
#include "version/version.h"

// The draft and scale options, alike in the help of a pair and of a folder. A macro, as it is
// joined with the rest of each help text at compile time.
#define OSTREL_HELP_SETTING_OPTIONS \
    "  --draft CM          draft in centimetres, stored in every sounding record\n" \
    "                      (default 15)\n" \
    "  --scale-width M     scale width in metres for every sounding record (default\n" \
    "                      10); implies --fixed-scales\n" \
    "  --end-of-scale M    end of scale in metres for every sounding record (default\n" \
    "                      10); implies --fixed-scales\n" \
    "  --fixed-scales      use the scale width and end of scale above instead of the\n" \
    "                      scale of each epoch read from the position file (its\n" \
    "                      field 42)\n"

namespace ostrel::cli {

namespace {

// The flag says whether the option takes a value. ParseArguments tells just --into from the rest
// once ApplySetting has refused a name, so an option added here needs a branch there too, or its
// value would end up as the report path.
constexpr options::Option kOptions[] = {
    {"--draft", true}, {"--scale-width", true}, {"--end-of-scale", true}, {"--fixed-scales", false},
    {"--into", true},  {"--report", true},
};

// A name added here also needs its own test in ParseFolderArguments, where an option that matches
// no test is dropped without a message.
constexpr options::Option kFolderOptions[] = {
    {"--draft", true},        {"--scale-width", true}, {"--end-of-scale", true}, {"--fixed-scales", false},
    {"--into", true},         {"--report", true},      {"--recursive", false},   {"--dry-run", false},
    {"--line", true},
};

// Puts one given setting into the settings; false for an option that is no setting. A scale given
// by value means the scales no longer come from the position file.
bool ApplySetting(const options::GivenOption& option, ExportSettings& settings) {
    // The draft returns early because it must not touch scalesFromPositionFile: with --draft 20
    // alone the scales still come from the position file.
    if (option.name == "--draft") {
        settings.draft = option.value;
        return true;
    }
    // Values are stored as given, without a range check; a setting that turns out not to be valid
    // comes back from the export as the InvalidSetting outcome, which ShowEnd prints.
    if (option.name == "--scale-width") settings.scaleWidth = option.value;
    if (option.name == "--end-of-scale") settings.endOfScale = option.value;
    // --scale-width 20 stores 20 and turns the position file's scales off, while endOfScale keeps
    // what it had. --fixed-scales alone turns them off and leaves both numbers. No option turns
    // them on again, so the order of the options does not matter for this flag.
    const bool scale = option.name == "--scale-width" || option.name == "--end-of-scale" || option.name == "--fixed-scales";
    if (scale) settings.scalesFromPositionFile = false;
    return scale;
}

// The kind is not set here, so its default has to be UsageError: AnswerWithoutRun prints the
// message for that kind alone. Parsers that succeed must therefore set Kind::Run themselves.
ParsedArguments UsageError(std::string message) {
    ParsedArguments parsed;
    parsed.usageError = std::move(message);
    return parsed;
}

// The command line's kind when it asks for no run: help, the version, or a usage error.
std::optional<ParsedArguments> NoRun(const options::ParsedCommandLine& commandLine) {
    ParsedArguments parsed;
    // There is no default case, so a compiler can warn when a new kind is not handled. Run leaves
    // the switch and gives the empty result that lets the parsers go on.
    switch (commandLine.kind) {
        case options::ParsedCommandLine::Kind::Help: parsed.kind = ParsedArguments::Kind::Help; return parsed;
        case options::ParsedCommandLine::Kind::Version: parsed.kind = ParsedArguments::Kind::Version; return parsed;
        case options::ParsedCommandLine::Kind::UsageError: return UsageError(commandLine.usageError);
        case options::ParsedCommandLine::Kind::Run: break;
    }
    return std::nullopt;
}

// Gives "1 argument" but "0 arguments" and "4 arguments".
std::string ArgumentCount(std::size_t count) {
    return std::to_string(count) + " argument" + (count == 1 ? "" : "s");
}

}  // namespace

// Parses the command line of a single export. Nothing is opened here; whether the inputs are two
// .csv files or two catalogs is left to the export.
ParsedArguments ParseArguments(std::span<const std::string_view> arguments) {
    const options::ParsedCommandLine commandLine = options::ParseCommandLine(arguments, kOptions);
    // This comes before the operands are counted, so --help without any files shows the help
    // instead of an error about missing arguments.
    if (std::optional<ParsedArguments> noRun = NoRun(commandLine)) return std::move(*noRun);
    const std::vector<std::string_view>& files = commandLine.operands;
    if (files.size() != 3) return UsageError("expected POSITION DEPTH OUTPUT, got " + ArgumentCount(files.size()));
    ParsedArguments parsed;
    parsed.kind = ParsedArguments::Kind::Run;
    ExportRequest& request = parsed.request;
    // The options are applied in list order, so for a repeated one the last entry overwrites those
    // before it.
    for (const options::GivenOption& option : commandLine.options) {
        // ApplySetting takes the four setting options. Of the names in kOptions that leaves --into
        // and --report, which is why the next line needs to test for just one of them.
        if (ApplySetting(option, request.settings)) continue;
        (option.name == "--into" ? request.outputFolder : request.recordPath) = option.value;
    }
    request.positionInput = files[0];
    request.depthInput = files[1];
    request.outputName = files[2];
    // Tested after the loop, when the output folder and the name are both known. An absolute
    // output such as /data/run1 is accepted alone but refused with --into, as the two would name
    // different folders.
    if (!request.outputFolder.empty() && IsAbsolutePath(request.outputName)) {
        return UsageError("--into takes no absolute OUTPUT: \"" + request.outputName + "\" names its folder itself");
    }
    return parsed;
}

// Parses what follows the word "folder", which Run has already cut off, so the one operand
// expected is the folder itself. Settings go through the same ApplySetting as for a pair and mean
// the same in both commands.
ParsedArguments ParseFolderArguments(std::span<const std::string_view> arguments) {
    const options::ParsedCommandLine commandLine = options::ParseCommandLine(arguments, kFolderOptions);
    if (std::optional<ParsedArguments> noRun = NoRun(commandLine)) return std::move(*noRun);
    if (commandLine.operands.size() != 1) {
        return UsageError("expected folder FOLDER, got " + ArgumentCount(commandLine.operands.size()));
    }
    ParsedArguments parsed;
    parsed.kind = ParsedArguments::Kind::Run;
    FolderRequest& request = parsed.folderRequest;
    for (const options::GivenOption& option : commandLine.options) {
        if (ApplySetting(option, request.settings)) continue;
        if (option.name == "--into") request.outputFolder = option.value;
        if (option.name == "--report") request.recordPath = option.value;
        if (option.name == "--recursive") request.recursive = true;
        if (option.name == "--dry-run") request.dryRun = true;
        // Each --line adds a name, so --line A --line B asks for both, whereas a repeated --into
        // or --report keeps just its last value.
        if (option.name == "--line") request.lines.emplace_back(option.value);
    }
    request.folder = commandLine.operands.front();
    return parsed;
}

// The text is one literal, joined at compile time from raw strings and macros, so the returned
// view stays valid for the whole run. The macros must expand to string literals. Line breaks and
// indentation inside the raw strings are printed as they stand, and the exit codes listed must be
// kept in step with exit_code and ExitCodeOf by hand.
std::string_view HelpText() {
    return R"(Usage: ostrelconv-cli [OPTION]... POSITION.csv DEPTH.csv OUTPUT
  or:  ostrelconv-cli [OPTION]... POSITION.log DEPTH.log OUTPUT
  or:  ostrelconv-cli folder [OPTION]... FOLDER
  or:  ostrelconv-cli inspect [--json] FILE...
  or:  ostrelconv-cli inspect --echogram OUT.png [--channel LETTER] FILE.bin

Converts a survey run's position file and depth file into a raw survey file
(.raw) and a sounding file (.bin), as the Export button of the conversion
dialog does. The folder command converts a day's folder of them; the inspect
command checks what an export wrote and draws echograms; "ostrelconv-cli
folder --help" and "ostrelconv-cli inspect --help" explain them.

  POSITION  the position file (.csv), or a catalog (.log) of position files
  DEPTH     the depth file (.csv), or a catalog (.log) of depth files
  OUTPUT    the output base name, without extension; an absolute OUTPUT is
            taken as it is

Two .csv files are one pair: they become OUTPUT.raw and OUTPUT.bin in the
folder of POSITION, or in DIR with --into DIR. Two .log catalogs list one file
name per line, relative to the folder of the POSITION catalog (for the depth
files too); line n of both catalogs is pair n, which becomes OUTPUTn.raw and
OUTPUTn.bin in that folder (or DIR), and OUTPUT.log there lists the raw survey
files written. Any other pair of inputs gives "Input Data Format Error".

Options (a value may also be given as --option=VALUE; -- ends the options):
)" OSTREL_HELP_SETTING_OPTIONS R"(  --into DIR          write the outputs and the export list into DIR (made when
                      missing) instead of the folder of POSITION; not with an
                      absolute OUTPUT
  --report FILE       write a record of the run as JSON to FILE (see the
                      manual page for its fields), also when the run fails
  -h, --help          show this text and exit
      --version       show the program name and version and exit

The settings are whole numbers from -32768 to 32767: an optional sign and
decimal digits.

Output:
  stdout  the final status line, one line: "Done" or the error message
  stderr  "Record Count Missmatch: pos_cnt=A snd_cnt=B" for every pair whose
          epoch counts differ (in a catalog run followed by the line naming the
          pair), where and why the export failed (the file, the line and the
          reason), a warning for every pair whose epoch times differ or whose
          position lines have no scale to read (scales from the file), and
          for catalogs of unequal length, the message of a setting that is
          not valid; and when stderr is a terminal, the progress and at the
          end the files written
  Control bytes in file names are shown as \xHH.

Every output is written beside its final name and put in place when its pair is
finished, so an interrupted run never leaves a cut file; a pair that fails puts
none of its files in place. )" OSTREL_HELP_STOP_KEYS R"( stop the export
at the next line, also one waiting for a pipe: the outputs of the pairs before
stay, the unfinished pair's files are not replaced (stdout: "Export Stopped").
A file size limit or memory running out fails the pair with its reason, like
a full disk.

Exit codes:
  0    Done, and the epoch counts of every pair agreed
  1    the export failed (stdout holds the error), or stdout or stderr could
       not be written
  2    wrong arguments (also --into with an absolute OUTPUT), or a setting
       that is not valid
  3    Done with a warning: a count mismatch, catalogs of unequal length,
       epoch times that differ, or position lines without a scale
  )" OSTREL_HELP_STOPPED_EXIT_CODES R"(
)";
}

// Shares the setting options and the stopped exit codes with HelpText through the macros, so a
// change to those shows in both texts. The rest is separate and has to be changed in each.
std::string_view FolderHelpText() {
    return R"(Usage: ostrelconv-cli folder [OPTION]... FOLDER

Converts a day's survey folder in one step. Every .csv file of FOLDER is told
apart by its lines (a position file, a depth file, or neither) and its times
are read from its start and its end. Each position file is paired with the
depth file whose times overlap its own, one of the same line name first (the
file name without words such as pos, nav, dpt or depth), and each pair is
converted exactly as a single pair of its two files would be, into LINE.raw
and LINE.bin, LINE being the position file's line name. FOLDER.log (for "."
the folder's real name) lists the raw survey files in time order; an existing
file of that name that is not an export list is never replaced. A pair that
fails is reported and the run goes on with the next. Two lines that would
write the same output, or an output that names an input, are refused before
anything is written.

Options (a value may also be given as --option=VALUE; -- ends the options):
)" OSTREL_HELP_SETTING_OPTIONS R"(  --into DIR          write the outputs and the export list into DIR (made when
                      missing) instead of FOLDER
  --recursive         the files of the subfolders too; each pair's outputs go
                      into the subfolder (under DIR or FOLDER) of its position
                      file
  --dry-run           print the plan (each line with its two files and time
                      span, each file left out and why) and write nothing but
                      the --report
  --line NAME         convert only the line NAME of the plan (repeatable), to
                      convert a line again
  --report FILE       write a record of the run as JSON to FILE (see the
                      manual page for its fields), also when the run fails
  -h, --help          show this text and exit
      --version       show the program name and version and exit

Output:
  stdout  one line per pair as it ends (line: status, epochs, warnings), then
          the summary, as "14 lines: 13 Done, 1 failed; 2 files left out";
          with --dry-run the plan and its summary
  stderr  where and why a pair failed, each file left out and why, count
          mismatches and the warnings of each pair
  Control bytes in file names are shown as \xHH.

Exit codes:
  0    every file was paired and every pair converted cleanly
  1    a pair failed, the run was refused before writing, or the folder holds
       no pair
  2    wrong arguments, or a setting that is not valid
  3    every pair converted, with a warning: a count mismatch, epoch times
       that differ, position lines without a scale, or a file left out
  )" OSTREL_HELP_STOPPED_EXIT_CODES R"(
)";
}

// Keeps a reference to the stream, which must outlive this object. The terminal flag silences only
// the repainted progress; count mismatches are written to a file or pipe as well.
TerminalProgress::TerminalProgress(std::ostream& err, bool errIsTerminal) : err_(err), errIsTerminal_(errIsTerminal) {}

// Builds the progress text for one input. The name is copied into a string first because the
// formatting needs a terminated C string, which a view does not promise.
std::string ReadingText(std::string_view file, std::int64_t bytes, std::int64_t size,
                        std::chrono::steady_clock::duration elapsed) {
    const std::string name(file);
    // Without a known size there is no share to show, so whole mebibytes are given, rounded down:
    // 5767168 bytes, or 5.5 MiB, shows as 5. This also keeps a zero size away from the division
    // below.
    if (size <= 0) return Formatted(message::kMebibytesRead, name.c_str(), static_cast<long long>(bytes >> 20));
    // Caps the share at 100 percent and keeps the time left from going negative if more bytes are
    // read than the size says.
    const std::int64_t shown = std::min(bytes, size);
    std::string text = Formatted(message::kShareRead, name.c_str(), static_cast<int>(shown * 100 / size));
    const double seconds = std::chrono::duration<double>(elapsed).count();
    // Assumes the rest goes at the average speed so far: 300 of 1200 bytes after 2 s gives 2 * 900
    // / 300 = 6 s left. During the first second the estimate is left out, and the test of shown
    // prevents a division by zero. Rounding up means 0 appears only when nothing is left.
    if (seconds >= 1 && shown > 0) {
        const double left = seconds * static_cast<double>(size - shown) / static_cast<double>(shown);
        text += Formatted(message::kTimeLeft, static_cast<long long>(std::ceil(left)));
    }
    return text;
}

// Once inputRead has reported a share, these texts are dropped, so that the two do not take turns
// on the same line.
void TerminalProgress::status(std::string_view text) {
    if (!errIsTerminal_ || shareKnown_) return;
    if (throttle_.due()) paint(text);
}

// Called with the bytes read so far, it decides whether a new file has begun, then repaints if
// enough time has passed.
void TerminalProgress::inputRead(std::string_view file, std::int64_t bytes, std::int64_t size) {
    if (!errIsTerminal_) return;
    const auto now = std::chrono::steady_clock::now();
    // A file read from its start again is the next pair's.
    const bool nextFile = !shareKnown_ || bytes < lastBytes_;
    // Restarts the clock so the time left is worked out from this file's own speed. A count
    // falling from 900 to 100 marks a new file, as does the first call; nextFile must be worked
    // out before shareKnown_ and lastBytes_ are overwritten.
    if (nextFile) fileStarted_ = now;
    shareKnown_ = true;
    lastBytes_ = bytes;
    // A new file is painted at once, and later calls wait for the interval. lastBytes_ is already
    // updated by then, so a restart is noticed against the latest call and not the latest repaint.
    if (!nextFile && now - lastPainted_ < StatusThrottle::kInterval) return;
    lastPainted_ = now;
    paint(ReadingText(file, bytes, size, now - fileStarted_));
}

// Asks the signal state anew at each call and stores nothing; 0 stands for no signal.
bool TerminalProgress::stopRequested() const {
    return StopSignal() != 0;
}

int TerminalProgress::stopSignal() const {
    return StopSignal();
}

// Clears the progress line first, or the message would be written on after it. An empty pair name
// leaves out the second line; a given one is escaped so that control bytes in a file name cannot
// act on the terminal.
void TerminalProgress::countMismatch(const PairCounts& counts, std::string_view pair) {
    clearProgress();
    err_ << message::kCountMismatchCaption << ": " << CountMismatchText(counts) << '\n';
    if (!pair.empty()) err_ << NameWithControlBytesEscaped(pair) << '\n';
    err_ << std::flush;
}

// Goes back to the line start, overwrites with spaces and goes back again, so the next text starts
// in the first column. With nothing painted it writes nothing, which makes repeated calls harmless
// and keeps carriage returns out of redirected output.
void TerminalProgress::clearProgress() {
    if (paintedWidth_ == 0) return;
    err_ << '\r' << std::string(paintedWidth_, ' ') << '\r' << std::flush;
    paintedWidth_ = 0;
}

// A shorter text is padded to wipe the rest of the longer one: 30 bytes after 40 are followed by
// 10 spaces. The width is counted in bytes and does not shrink until clearProgress sets it to 0,
// so that call blanks the widest text painted.
void TerminalProgress::paint(std::string_view text) {
    err_ << '\r' << text;
    if (text.size() < paintedWidth_) err_ << std::string(paintedWidth_ - text.size(), ' ');
    err_ << std::flush;
    paintedWidth_ = std::max(paintedWidth_, text.size());
}

namespace {

// A folder run's progress: besides the terminal's, the plan of a dry run and one line on stdout
// for every pair as it ends, with where and why it failed on stderr.
class FolderProgress : public TerminalProgress {
public:
    // Results need a stream of their own here, since the base class holds just the one for errors.
    FolderProgress(std::ostream& out, std::ostream& err, bool errIsTerminal, bool dryRun)
        : TerminalProgress(err, errIsTerminal), out_(out), dryRun_(dryRun) {}

    void dayPlanned(const DayPlan& plan) override {
        clearProgress();
        if (dryRun_) {
            for (const PlannedLine& line : plan.lines) {
                out_ << NameWithControlBytesEscaped(line.line) << ": " << NameWithControlBytesEscaped(line.position)
                     << " + " << NameWithControlBytesEscaped(line.depth) << ", "
                     << TimeOfDayText(line.positionSpan.first) << " - " << TimeOfDayText(line.positionSpan.last)
                     << '\n';
            }
        }
        // In a dry run the files left out are part of the answer and go to stdout with the plan.
        // Otherwise they are diagnostics and go to stderr, behind the program name.
        std::ostream& leftOut = dryRun_ ? out_ : err();
        for (const LeftOutFile& file : plan.leftOut) {
            leftOut << (dryRun_ ? "" : "ostrelconv-cli: ") << message::kLeftOut << NameWithControlBytesEscaped(file.path)
                    << " (" << file.reason << ")\n";
        }
        // In a dry run this also flushes the plan lines above, which went to the same stream; in a
        // real run nothing was written to out_ here.
        leftOut << std::flush;
    }

    // Prints a line such as "L1: Done, 1200 epochs, 2 warnings", with the warnings counted but not
    // spelled out. Stdout is flushed before the detail goes to stderr, so on a shared terminal the
    // reason appears below its pair.
    void pairEnded(const PairRecord& pair) override {
        clearProgress();
        out_ << NameWithControlBytesEscaped(pair.line) << ": " << pair.status << ", " << pair.epochs << " epochs";
        if (!pair.warnings.empty()) out_ << ", " << pair.warnings.size() << " warning" << (pair.warnings.size() == 1 ? "" : "s");
        out_ << '\n' << std::flush;
        if (!pair.detail.empty()) {
            err() << "ostrelconv-cli: " << NameWithControlBytesEscaped(pair.line) << ": "
                  << NameWithControlBytesEscaped(pair.detail) << '\n'
                  << std::flush;
        }
    }

private:
    // A reference to the caller's stream, which has to outlive the run.
    std::ostream& out_;
    bool dryRun_;
};

// Help, the version or a usage error: what the command line asked instead of a run; nothing when
// it asked for a run.
std::optional<int> AnswerWithoutRun(const ParsedArguments& parsed, std::string_view help, std::ostream& out,
                                    std::ostream& err) {
    // Help and version go to stdout and count as success; a usage error goes to stderr alone, so a
    // script reading stdout gets no status line from it.
    switch (parsed.kind) {
        case ParsedArguments::Kind::Help: out << help; return exit_code::kDone;
        case ParsedArguments::Kind::Version: out << "ostrelconv-cli " << kVersion << '\n'; return exit_code::kDone;
        case ParsedArguments::Kind::UsageError:
            err << "ostrelconv-cli: " << parsed.usageError << "; see --help\n";
            return exit_code::kUsageError;
        case ParsedArguments::Kind::Run: break;
    }
    return std::nullopt;
}

// How the run ended, on stderr and stdout, and its exit code.
int ShowEnd(const ExportReport& report, TerminalProgress& progress, std::ostream& out, std::ostream& err,
            bool errIsTerminal) {
    // Must come first, as the messages below would otherwise be joined to the painted line.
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
    // Flushed before the status is written, so the reasons come above the status line when both
    // streams show on one terminal.
    err << std::flush;
    if (report.status) out << *report.status << '\n';
    // The list of files is for someone watching and is left out when stderr is redirected.
    // Flushing stdout first puts the status line above it.
    if (errIsTerminal && report.outcome == ExportReport::Outcome::Done) {
        out.flush();
        for (const std::string& file : report.writtenFiles)
            err << "ostrelconv-cli: " << message::kWrote << NameWithControlBytesEscaped(file) << '\n';
    }
    // The signal is passed along because the exit code of a stopped run depends on more than the
    // report.
    return ExitCodeOf(report, StopSignal());
}

// Parses, answers or exports, then shows the end. The progress object is created after the early
// return, so help and usage errors never involve it.
int RunExport(std::span<const std::string_view> arguments, std::ostream& out, std::ostream& err, bool errIsTerminal) {
    const ParsedArguments parsed = ParseArguments(arguments);
    if (const std::optional<int> code = AnswerWithoutRun(parsed, HelpText(), out, err)) return *code;
    TerminalProgress progress(err, errIsTerminal);
    const ExportReport report = Export(parsed.request, progress);
    return ShowEnd(report, progress, out, err, errIsTerminal);
}

// Follows the same steps as RunExport, but FolderProgress also writes to stdout during the run, so
// the status from ShowEnd comes after the lines of the pairs.
int RunFolder(std::span<const std::string_view> arguments, std::ostream& out, std::ostream& err, bool errIsTerminal) {
    const ParsedArguments parsed = ParseFolderArguments(arguments);
    if (const std::optional<int> code = AnswerWithoutRun(parsed, FolderHelpText(), out, err)) return *code;
    FolderProgress progress(out, err, errIsTerminal, parsed.folderRequest.dryRun);
    const ExportReport report = ExportFolder(parsed.folderRequest, progress);
    return ShowEnd(report, progress, out, err, errIsTerminal);
}

}  // namespace

// Only the first argument can name a command: in "--draft 20 folder DAY" the word folder is an
// operand of a pair export. With no arguments an empty name is used, as front() must not be called
// on an empty span, and RunExport handles the case.
int Run(std::span<const std::string_view> arguments, std::ostream& out, std::ostream& err, bool errIsTerminal) {
    const std::string_view command = arguments.empty() ? std::string_view() : arguments.front();
    const int code = command == "inspect" ? RunInspect(arguments.subspan(1), out, err)
                     : command == "folder" ? RunFolder(arguments.subspan(1), out, err, errIsTerminal)
                                           : RunExport(arguments, out, err, errIsTerminal);
    // Buffered output may fail only when it is flushed, for example on a full disk, so the stream
    // is tested after this.
    out.flush();
    if (!out) err << "ostrelconv-cli: cannot write to standard output\n" << std::flush;
    const bool succeeded = code == exit_code::kDone || code == exit_code::kDoneWithWarning;
    // Lost output turns success, with or without a warning, into a failure. Other codes stay, so a
    // usage error still gives 2 when stdout is closed. err is tested as well because warnings and
    // mismatches may have been lost there.
    return succeeded && (!out || !err) ? exit_code::kFailed : code;
}

}  // namespace ostrel::cli
