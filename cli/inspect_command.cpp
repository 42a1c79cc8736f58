/*
 * Carries out the inspect command from its arguments to its exit code. RunInspect parses the
 * arguments into an InspectArguments and hands them to Report, for a report on the given files, or
 * to DrawEchogram, for a PNG of one sounding file followed by that file's own checks. Results go
 * to out, complaints to err, and each path ends in an inspect_exit_code or in a code built from
 * the stop signal. The signal is the only state shared between the steps: the inspect functions
 * poll it through a callback that must be set before they run, and it is looked at again after the
 * long steps.
 */
#include "cli/inspect_command.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "cli/command_line.h"
#include "cli/png_image.h"
#include "cli/stop_signals.h"
#include "cli/stop_texts.h"
#include "files/paths.h"
#include "files/run_files.h"
#include "inspect/check.h"
#include "inspect/echogram.h"
#include "inspect/report.h"
#include "inspect/report_json.h"
#include "inspect/report_text.h"
#include "inspect/sounding_inspection.h"
#include "inspect/stop.h"
#include "options/command_line_options.h"
#include "text/utf8.h"
#include "version/version.h"

namespace ostrel::cli {

namespace {

using inspect::Check;
using inspect::ExportedFileKind;
using inspect::KindOf;

// The outcome of parsing. echogramPath is set whenever kind is Echogram, and files then holds
// exactly one sounding file; for Report, files holds at least one entry, in the order given.
struct InspectArguments {
    enum class Kind { Report, Echogram, Help, Version, UsageError };

    // Report is what remains when nothing else was asked for, so the parser changes kind only for
    // the other cases.
    Kind kind = Kind::Report;
    bool json = false;
    std::optional<std::string> echogramPath;
    // Empty means not given, which the parser needs in order to refuse --channel without
    // --echogram, and which lets DrawEchogram keep the default of EchogramOptions.
    std::optional<char> channel;
    std::vector<inspect::FileToInspect> files;
    std::string usageError;
};

// Starts from a fresh InspectArguments, so options and files parsed before the error do not reach
// the caller.
InspectArguments UsageError(std::string message) {
    InspectArguments arguments;
    arguments.kind = InspectArguments::Kind::UsageError;
    arguments.usageError = std::move(message);
    return arguments;
}

// The second value says whether the option takes a value. An option added here also needs its own
// branch in ParseInspectArguments, whose last branches take whatever is not --json or --echogram
// for --channel.
constexpr options::Option kOptions[] = {
    {"--json", false},
    {"--echogram", true},
    {"--channel", true},
};

// Checks options first, then their combinations, then the files, and returns at the first error,
// so the user sees one message at a time. Only names are judged here; no file is opened for
// reading or writing.
InspectArguments ParseInspectArguments(std::span<const std::string_view> arguments) {
    const options::ParsedCommandLine commandLine = options::ParseCommandLine(arguments, kOptions);
    InspectArguments parsed;
    switch (commandLine.kind) {
        case options::ParsedCommandLine::Kind::Help: parsed.kind = InspectArguments::Kind::Help; return parsed;
        case options::ParsedCommandLine::Kind::Version: parsed.kind = InspectArguments::Kind::Version; return parsed;
        case options::ParsedCommandLine::Kind::UsageError: return UsageError(commandLine.usageError);
        case options::ParsedCommandLine::Kind::Run: break;
    }
    for (const options::GivenOption& option : commandLine.options) {
        if (option.name == "--json") {
            parsed.json = true;
        } else if (option.name == "--echogram") {
            // Should an option reach this loop twice, the later value replaces the earlier one.
            parsed.echogramPath = option.value;
        } else if (option.value.size() == 1) {
            // Exactly one char is accepted: "H" passes, while an empty value and "HF" both get the
            // message below.
            parsed.channel = option.value.front();
        } else {
            return UsageError("--channel takes one letter, not '" + std::string(option.value) + "'");
        }
    }
    const std::vector<std::string_view>& paths = commandLine.operands;

    // Either option selects this mode, so that --channel on its own is refused with its own
    // message instead of being silently ignored in a report.
    const bool echogram = parsed.echogramPath || parsed.channel;
    if (echogram) {
        if (!parsed.echogramPath) return UsageError("--channel is only for --echogram");
        if (parsed.json) return UsageError("--json and --echogram do not go together");
        if (!EqualsIgnoringCase(ExtensionOf(*parsed.echogramPath), ".png")) {
            return UsageError("--echogram writes a PNG image: its name must end in .png");
        }
        // The count is tested first, so front() is never called on an empty list. KindOf gives no
        // value for an unknown extension, which also compares unequal to Sounding and is refused
        // here.
        if (paths.size() != 1 || KindOf(paths.front()) != ExportedFileKind::Sounding) {
            return UsageError("--echogram draws exactly one sounding file (.bin)");
        }
    } else if (paths.empty()) {
        return UsageError("no file to inspect");
    }
    // One unknown extension refuses the whole command, even when the other files could be
    // inspected.
    for (const std::string_view path : paths) {
        const std::optional<ExportedFileKind> kind = KindOf(path);
        if (!kind) {
            // Appended piece by piece: "'" + std::string(...) makes GCC 12 warn of overlapping
            // copies (-Wrestrict) in its own string header, wrongly, in optimised builds.
            std::string message = "'";
            message += path;
            message += "' is neither a sounding file (.bin) nor a raw survey file (.raw)";
            return UsageError(std::move(message));
        }
        parsed.files.push_back({std::string(path), *kind});
    }
    if (echogram) parsed.kind = InspectArguments::Kind::Echogram;
    return parsed;
}

// Warnings count only when the verdict is Passed: a failed check with two warnings still gives 1,
// while a pass with two warnings gives 3. CannotRead leaves the switch and gets the 2 at the end.
int ExitCode(const inspect::InspectionReport& report) {
    switch (report.verdict) {
        case inspect::Verdict::Passed:
            return report.warnings > 0 ? inspect_exit_code::kWarned : inspect_exit_code::kPassed;
        case inspect::Verdict::CheckFailed: return inspect_exit_code::kCheckFailed;
        case inspect::Verdict::CannotRead: break;
    }
    return inspect_exit_code::kCannotRead;
}

// A signal asked to stop: what was read so far is no report.
bool Stopped(std::ostream& err) {
    // Called right after a long step, before its result is used. The signal becomes the exit code
    // at the caller: with SIGINT, number 2, the help text promises 130.
    if (StopSignal() == 0) return false;
    err << "ostrelconv-cli inspect: stopped by signal " << StopSignal() << '\n';
    return true;
}

// All files go into one report, which lets a sounding file and its raw survey file be compared.
// Nothing is written to out until the inspection has ended and no stop was asked for, so a stopped
// run prints no partial text or JSON.
int Report(const InspectArguments& arguments, std::ostream& out, std::ostream& err) {
    const inspect::InspectionReport report = inspect::InspectFiles(arguments.files);
    if (Stopped(err)) return exit_code::kStoppedBySignal + StopSignal();
    if (arguments.json) inspect::WriteReportJson(out, report);
    else inspect::WriteReportText(out, report);
    return ExitCode(report);
}

// The sounding file's own checks, each failed or warned one on err; the exit code they give.
int SoundingFileChecks(const std::string& path, std::ostream& err) {
    // DrawEchogram calls this once the image is written, so a file that cannot be inspected gives
    // kCheckFailed here, not kCannotRead.
    const inspect::SoundingInspectionResult result = inspect::InspectSoundingFile(path);
    if (!result.ok()) {
        err << "ostrelconv-cli inspect: " << TerminalText(path) << ": " << result.error << '\n';
        return inspect_exit_code::kCheckFailed;
    }
    const std::vector<Check> checks = inspect::SoundingChecks(result.inspection);
    for (const Check& check : checks) {
        // Plain passes are skipped. A check can pass and still carry a warning, which is printed
        // as WARN; one that did not pass is printed as FAILED whether or not it warned.
        if (check.passed && !check.warned) continue;
        err << "ostrelconv-cli inspect: " << TerminalText(path) << (check.passed ? ": WARN " : ": FAILED ")
            << check.name << ": " << TerminalText(check.detail) << '\n';
    }
    // Failure is decided before warnings, so one failed check outweighs any number of warned ones.
    if (!inspect::AllPassed(checks)) return inspect_exit_code::kCheckFailed;
    return inspect::WarningCount(checks) > 0 ? inspect_exit_code::kWarned : inspect_exit_code::kPassed;
}

// Draws what can be read of the sounding file, and fails when the file fails its checks.
int DrawEchogram(const InspectArguments& arguments, std::ostream& out, std::ostream& err) {
    const std::string& soundingPath = arguments.files.front().path;
    const std::string& imagePath = *arguments.echogramPath;
    // The sounding file is registered as an input so that an image path naming that same file is
    // refused before any drawing starts. WritePng gets the same RunFiles and creates the image
    // through it.
    RunFiles files;
    files.addInput(soundingPath);
    files.addOutput(imagePath);
    if (!files.mayWrite(imagePath)) {
        err << "ostrelconv-cli inspect: " << TerminalText(imagePath) << ": is the sounding file to draw\n";
        return inspect_exit_code::kCannotRead;
    }
    inspect::EchogramOptions options;
    if (arguments.channel) options.channel = *arguments.channel;
    const inspect::Echogram echogram = inspect::MakeEchogram(soundingPath, options);
    if (Stopped(err)) return exit_code::kStoppedBySignal + StopSignal();
    if (!echogram.ok()) {
        err << "ostrelconv-cli inspect: " << TerminalText(soundingPath) << ": " << echogram.error << '\n';
        // A file without the wanted channel was readable but has nothing to draw, hence 1; the
        // other failures give 2.
        return echogram.failure == inspect::Echogram::Failure::NoRecordOfChannel ? inspect_exit_code::kCheckFailed
                                                                                 : inspect_exit_code::kCannotRead;
    }
    if (const std::string error = WritePng(imagePath, echogram.image, files); !error.empty()) {
        err << "ostrelconv-cli inspect: " << TerminalText(imagePath) << ": " << error << '\n';
        return inspect_exit_code::kCannotRead;
    }
    out << TerminalText(imagePath) << ": " << echogram.image.width << " x " << echogram.image.height << " pixels, "
        << inspect::CountText(echogram.records, "record", "records") << " in " << echogram.columns
        << " columns, samples from " << echogram.weakest << " (white) to " << echogram.strongest << " (black)\n";
    // The checks come last and do not undo the image: a code of 1 or 3 from here still leaves the
    // PNG in place.
    const int checked = SoundingFileChecks(soundingPath, err);
    // A stop during the checks makes their result meaningless, so the signal's code replaces it;
    // the image already written stays.
    if (Stopped(err)) return exit_code::kStoppedBySignal + StopSignal();
    return checked;
}

}  // namespace

// The raw string is closed and reopened around the macro, which the compiler joins in as a
// literal, so the returned view stays valid for the whole run. The exit codes listed must be kept
// in step with inspect_exit_code.
std::string_view InspectHelpText() {
    return R"(Usage: ostrelconv-cli inspect [--json] FILE...
  or:  ostrelconv-cli inspect --echogram OUT.png [--channel LETTER] FILE.bin

Shows what an export wrote and checks it, before the files are imported. A FILE
is a sounding file (.bin) or a raw survey file (.raw), told apart by the
extension in any case.

  sounding file    size, records, epochs, records per channel, first and last
                   time of day, the draft, scale width and end of scale values
                   with their record counts; checks that there are records,
                   that the size is a whole number of records, that every
                   record header is well formed, that every epoch is one "H"
                   record and one other, and that time never steps back (past
                   midnight is fine); warns of records with 0 m scale width or
                   end of scale (WARN)
  raw survey file  lines, epochs, first and last time of day, FIX marks; checks
                   the 13 header lines, that there are epochs, that every line
                   is a FIX, POS, EC2 or DFT record, that every epoch is POS,
                   EC2, DFT at one time, the FIX marks (code 0 before the
                   second epoch, code 1 at the end) and that time never steps
                   back
  one export       a sounding file and a raw survey file of the same name, or
                   the only one of each given: the epoch counts as the export
                   compares them (the raw survey file holds one epoch more, the
                   position at the end of the run) and the time of every epoch
                   in both files, within 1 ms

Options (a value may also be given as --option=VALUE; -- ends the options):
  --json               one JSON object on stdout instead of the text for people
  --echogram OUT.png   draw the samples of FILE.bin into a PNG image: one
                       column per record of the channel (at most 4000 columns,
                       each the strongest sample of its records), one row per
                       sample, strong echoes dark on white, time marks below
                       and a legend of the sample values on the right
  --channel LETTER     the channel to draw: H (the default) or any other letter
                       for the other channel; a record stores only whether it
                       is "H"
  -h, --help           show this text and exit
      --version        show the program name and version and exit

Exit codes:
  0  every check passed, or the echogram was written from a file that passes
     its checks
  1  a check failed (the echogram is still written, with what could be read),
     the file holds no record of the channel to draw, or stdout could not be
     written
  2  a file cannot be read or written, or wrong arguments
  3  every check passed, some with a warning (WARN), such as records without
     a scale
  )" OSTREL_HELP_INSPECT_STOPPED_EXIT_CODES R"(

A sounding file is read up to its first damaged record, so a device never keeps
it waiting.
)";
}

int RunInspect(std::span<const std::string_view> arguments, std::ostream& out, std::ostream& err) {
    // Set before anything is read, so that a long inspection can notice a signal by itself. The
    // inspect code thus needs no knowledge of the command line's signal handling.
    inspect::SetStopCheck([] { return StopSignal() != 0; });
    const InspectArguments parsed = ParseInspectArguments(arguments);
    switch (parsed.kind) {
        case InspectArguments::Kind::Help: out << InspectHelpText(); return inspect_exit_code::kPassed;
        case InspectArguments::Kind::Version:
            out << "ostrelconv-cli " << kVersion << '\n';
            return inspect_exit_code::kPassed;
        // Wrong arguments share code 2 with unreadable files, and the message goes to err, so out
        // stays empty for a script that reads it.
        case InspectArguments::Kind::UsageError:
            err << "ostrelconv-cli inspect: " << parsed.usageError << "; see inspect --help\n";
            return inspect_exit_code::kCannotRead;
        case InspectArguments::Kind::Echogram: return DrawEchogram(parsed, out, err);
        case InspectArguments::Kind::Report: break;
    }
    return Report(parsed, out, err);
}

}  // namespace ostrel::cli
