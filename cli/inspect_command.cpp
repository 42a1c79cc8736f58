#include "cli/inspect_command.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <stb_image_write.h>

#include "files/output_file.h"
#include "files/paths.h"
#include "files/run_files.h"
#include "inspect/check.h"
#include "inspect/echogram.h"
#include "inspect/epoch_alignment.h"
#include "inspect/raw_inspection.h"
#include "inspect/sounding_inspection.h"
#include "inspect/time_text.h"
#include "text/utf8.h"

namespace ostrel::cli {

namespace {

using inspect::Check;

enum class FileKind { Sounding, Raw };

struct InspectArguments {
    enum class Kind { Report, Echogram, Help, UsageError };

    Kind kind = Kind::Report;
    bool json = false;
    std::optional<std::string> echogramPath;
    std::optional<char> channel;
    std::vector<std::string> files;
    std::string usageError;
};

InspectArguments UsageError(std::string message) {
    InspectArguments arguments;
    arguments.kind = InspectArguments::Kind::UsageError;
    arguments.usageError = std::move(message);
    return arguments;
}

std::optional<FileKind> KindOf(std::string_view path) {
    const std::string extension = ExtensionOf(path);
    if (EqualsIgnoringCase(extension, ".bin")) return FileKind::Sounding;
    if (EqualsIgnoringCase(extension, ".raw")) return FileKind::Raw;
    return std::nullopt;
}

std::string_view WithoutExtension(std::string_view path) {
    return path.substr(0, path.size() - ExtensionOf(path).size());
}

// An option's value, from --name=VALUE or from the next argument.
std::optional<std::string_view> OptionValue(std::span<const std::string_view> arguments, std::size_t& i) {
    const std::string_view argument = arguments[i];
    const std::size_t equals = argument.find('=');
    if (equals != std::string_view::npos) return argument.substr(equals + 1);
    if (i + 1 < arguments.size()) return arguments[++i];
    return std::nullopt;
}

InspectArguments ParseInspectArguments(std::span<const std::string_view> arguments) {
    InspectArguments parsed;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        if (optionsEnded || argument.size() < 2 || argument.front() != '-') {
            parsed.files.emplace_back(argument);
            continue;
        }
        const std::string_view name = argument.substr(0, argument.find('='));
        if (argument == "--") {
            optionsEnded = true;
        } else if (argument == "--help" || argument == "-h") {
            parsed.kind = InspectArguments::Kind::Help;
            return parsed;
        } else if (argument == "--json") {
            parsed.json = true;
        } else if (name == "--echogram" || name == "--channel") {
            const auto value = OptionValue(arguments, i);
            if (!value) return UsageError("option '" + std::string(name) + "' needs a value");
            if (name == "--echogram") {
                parsed.echogramPath = *value;
            } else if (value->size() == 1) {
                parsed.channel = value->front();
            } else {
                return UsageError("--channel takes one letter, not '" + std::string(*value) + "'");
            }
        } else {
            return UsageError("unknown option '" + std::string(argument) + "'");
        }
    }

    if (parsed.echogramPath || parsed.channel) {
        if (!parsed.echogramPath) return UsageError("--channel is only for --echogram");
        if (parsed.json) return UsageError("--json and --echogram do not go together");
        if (!EqualsIgnoringCase(ExtensionOf(*parsed.echogramPath), ".png")) {
            return UsageError("--echogram writes a PNG image: its name must end in .png");
        }
        if (parsed.files.size() != 1 || KindOf(parsed.files.front()) != FileKind::Sounding) {
            return UsageError("--echogram draws exactly one sounding file (.bin)");
        }
        parsed.kind = InspectArguments::Kind::Echogram;
        return parsed;
    }
    if (parsed.files.empty()) return UsageError("no file to inspect");
    for (const std::string& file : parsed.files) {
        if (!KindOf(file)) {
            return UsageError("'" + file + "' is neither a sounding file (.bin) nor a raw survey file (.raw)");
        }
    }
    return parsed;
}

// ---- What was found --------------------------------------------------------------------------

struct FileReport {
    std::string path;
    FileKind kind = FileKind::Sounding;
    std::optional<inspect::SoundingInspectionResult> sounding;
    std::optional<inspect::RawInspectionResult> raw;
    std::vector<Check> checks;

    const std::string& error() const { return sounding ? sounding->error : raw->error; }
    bool readable() const { return error().empty(); }
};

struct ExportReport {
    std::string soundingPath;
    std::string rawPath;
    inspect::EpochAlignmentResult result;
    std::vector<Check> checks;
};

FileReport InspectFile(const std::string& path) {
    FileReport report;
    report.path = path;
    report.kind = *KindOf(path);
    if (report.kind == FileKind::Sounding) {
        report.sounding = inspect::InspectSoundingFile(path);
        if (report.sounding->ok()) report.checks = inspect::SoundingChecks(report.sounding->inspection);
    } else {
        report.raw = inspect::InspectRawSurveyFile(path);
        if (report.raw->ok()) report.checks = inspect::RawChecks(report.raw->inspection);
    }
    return report;
}

// The sounding file and the raw survey file of one export: the same name with the two
// extensions, or else the only one of each that was given.
std::vector<std::pair<const FileReport*, const FileReport*>> ExportPairs(const std::vector<FileReport>& files) {
    std::vector<const FileReport*> soundings, raws;
    for (const FileReport& file : files) (file.kind == FileKind::Sounding ? soundings : raws).push_back(&file);
    std::vector<std::pair<const FileReport*, const FileReport*>> pairs;
    if (soundings.size() == 1 && raws.size() == 1) {
        pairs.emplace_back(soundings.front(), raws.front());
        return pairs;
    }
    for (const FileReport* sounding : soundings) {
        for (const FileReport* raw : raws) {
            if (WithoutExtension(sounding->path) == WithoutExtension(raw->path)) pairs.emplace_back(sounding, raw);
        }
    }
    return pairs;
}

ExportReport InspectExport(const FileReport& sounding, const FileReport& raw) {
    ExportReport report{sounding.path, raw.path, inspect::AlignEpochs(sounding.path, raw.path), {}};
    if (report.result.ok()) report.checks = inspect::AlignmentChecks(report.result.alignment);
    return report;
}

// ---- Text for people -------------------------------------------------------------------------

constexpr std::size_t kListedValues = 8;

std::string TimeOrNone(const std::optional<std::int64_t>& milliseconds) {
    return milliseconds ? inspect::TimeOfDayText(*milliseconds) : "-";
}

// "15 cm (240 records), 20 cm (2 records)"
std::string ValuesText(const std::map<std::int16_t, std::int64_t>& values, std::string_view unit) {
    std::string text;
    std::size_t listed = 0;
    for (const auto& [value, records] : values) {
        if (listed++ == kListedValues) {
            const auto unlisted = static_cast<std::int64_t>(values.size() - kListedValues);
            text += ", and " + inspect::CountText(unlisted, "other value", "other values");
            break;
        }
        if (!text.empty()) text += ", ";
        text += std::to_string(value) + " " + std::string(unit) + " (" +
                inspect::CountText(records, "record", "records") + ")";
    }
    return text.empty() ? "-" : text;
}

std::string FixMarksText(const inspect::RawInspection& raw) {
    std::string text = std::to_string(raw.fixMarks);
    std::string separator = ": ";
    for (const inspect::FixMark& mark : raw.firstFixMarks) {
        text += separator + "code " + std::to_string(mark.code) + " at " + inspect::TimeOfDayText(mark.milliseconds) +
                " (line " + std::to_string(mark.line) + ")";
        separator = ", ";
    }
    if (raw.fixMarks > static_cast<std::int64_t>(raw.firstFixMarks.size())) text += ", ...";
    return text;
}

using Rows = std::vector<std::pair<std::string, std::string>>;

Rows SoundingRows(const inspect::SoundingInspection& s) {
    return {
        {"size", inspect::CountText(s.bytes(), "byte", "bytes")},
        {"records", std::to_string(s.records)},
        {"epochs", std::to_string(s.epochs())},
        {"channel \"H\"", inspect::CountText(s.channelH, "record", "records")},
        {"other channel", inspect::CountText(s.otherChannel, "record", "records")},
        {"first time", TimeOrNone(s.firstTime)},
        {"last time", TimeOrNone(s.lastTime)},
        {"draft", ValuesText(s.drafts, "cm")},
        {"scale width", ValuesText(s.scaleWidths, "m")},
        {"end of scale", ValuesText(s.endsOfScale, "m")},
    };
}

Rows RawRows(const inspect::RawInspection& r) {
    return {
        {"lines", std::to_string(r.lines)},
        {"epochs", std::to_string(r.epochs)},
        {"first time", TimeOrNone(r.firstTime)},
        {"last time", TimeOrNone(r.lastTime)},
        {"FIX marks", FixMarksText(r)},
    };
}

Rows AlignmentRows(const inspect::EpochAlignment& a) {
    return {
        {"sounding epochs", std::to_string(a.soundingEpochs)},
        {"raw epochs", std::to_string(a.rawEpochs)},
        {"compared", inspect::CountText(a.compared, "epoch", "epochs")},
    };
}

std::size_t WidestLabel(const Rows& rows, const std::vector<Check>& checks) {
    std::size_t width = 0;
    for (const auto& row : rows) width = std::max(width, row.first.size());
    for (const Check& check : checks) width = std::max(width, check.name.size());
    return width;
}

void PrintPadded(std::ostream& out, std::string_view text, std::size_t width) {
    out << text << std::string(width - text.size() + 2, ' ');
}

// Facts first, then one line per check, labels and verdicts in aligned columns.
void PrintSection(std::ostream& out, const std::string& title, const std::string& error, const Rows& rows,
                  const std::vector<Check>& checks) {
    // Titles and details carry file names and text read from the files, shown escaped.
    out << TerminalText(title) << '\n';
    if (!error.empty()) {
        out << "  ERROR   " << TerminalText(error) << '\n';
        return;
    }
    const std::size_t width = WidestLabel(rows, checks);
    for (const auto& [label, value] : rows) {
        out << "          ";
        PrintPadded(out, label, width);
        out << TerminalText(value) << '\n';
    }
    for (const Check& check : checks) {
        out << (check.passed ? "  ok      " : "  FAILED  ");
        PrintPadded(out, check.name, width);
        out << TerminalText(check.detail) << '\n';
    }
}

void PrintFile(std::ostream& out, const FileReport& file) {
    if (file.kind == FileKind::Sounding) {
        PrintSection(out, file.path + "  (sounding file)", file.error(),
                     file.readable() ? SoundingRows(file.sounding->inspection) : Rows{}, file.checks);
    } else {
        PrintSection(out, file.path + "  (raw survey file)", file.error(),
                     file.readable() ? RawRows(file.raw->inspection) : Rows{}, file.checks);
    }
}

void PrintExport(std::ostream& out, const ExportReport& report) {
    const Rows rows = report.result.ok() ? AlignmentRows(report.result.alignment) : Rows{};
    PrintSection(out, report.soundingPath + " + " + report.rawPath + "  (one export)", report.result.error, rows,
                 report.checks);
}

// ---- JSON for scripts ------------------------------------------------------------------------

// Writes one JSON value as it is built; commas and quoting are its business.
class JsonWriter {
public:
    explicit JsonWriter(std::ostream& out) : out_(out) {}

    void beginObject() { open('{'); }
    void endObject() { close('}'); }
    void beginArray() { open('['); }
    void endArray() { close(']'); }
    JsonWriter& key(std::string_view name) {
        separate();
        quoted(name);
        out_ << ':';
        afterKey_ = true;
        return *this;
    }
    void string(std::string_view text) {
        separate();
        quoted(text);
    }
    void number(std::int64_t value) {
        separate();
        out_ << value;
    }
    void boolean(bool value) {
        separate();
        out_ << (value ? "true" : "false");
    }
    void null() {
        separate();
        out_ << "null";
    }

private:
    void open(char bracket) {
        separate();
        out_ << bracket;
        firstInScope_.push_back(true);
    }
    void close(char bracket) {
        out_ << bracket;
        firstInScope_.pop_back();
    }
    void separate() {
        if (afterKey_) {
            afterKey_ = false;
            return;
        }
        if (firstInScope_.empty()) return;
        if (!firstInScope_.back()) out_ << ',';
        firstInScope_.back() = false;
    }
    // A JSON string holds only Unicode: a byte of a file name or of a file's text that is not
    // UTF-8 is written as the four characters \xHH.
    void quoted(std::string_view text) {
        out_ << '"';
        for (std::size_t at = 0; at < text.size();) {
            const std::size_t length = Utf8SequenceLength(text, at);
            const char c = text[at];
            char escaped[8];
            if (length == 0) {
                std::snprintf(escaped, sizeof escaped, "\\\\x%02X", static_cast<unsigned char>(c));
                out_ << escaped;
            } else if (c == '"' || c == '\\') {
                out_ << '\\' << c;
            } else if (static_cast<unsigned char>(c) < 0x20) {
                std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
                out_ << escaped;
            } else {
                out_ << text.substr(at, length);
            }
            at += length == 0 ? 1 : length;
        }
        out_ << '"';
    }

    std::ostream& out_;
    std::vector<bool> firstInScope_;
    bool afterKey_ = false;
};

void WriteTime(JsonWriter& json, std::string_view name, const std::optional<std::int64_t>& milliseconds) {
    json.key(name);
    if (milliseconds) json.string(inspect::TimeOfDayText(*milliseconds));
    else json.null();
    json.key(std::string(name) + "_ms");
    if (milliseconds) json.number(*milliseconds);
    else json.null();
}

void WriteValues(JsonWriter& json, std::string_view name, const std::map<std::int16_t, std::int64_t>& values) {
    json.key(name).beginArray();
    for (const auto& [value, records] : values) {
        json.beginObject();
        json.key("value").number(value);
        json.key("records").number(records);
        json.endObject();
    }
    json.endArray();
}

void WriteChecks(JsonWriter& json, const std::vector<Check>& checks, bool readable) {
    json.key("checks").beginArray();
    for (const Check& check : checks) {
        json.beginObject();
        json.key("name").string(check.name);
        json.key("passed").boolean(check.passed);
        json.key("detail").string(check.detail);
        json.endObject();
    }
    json.endArray();
    json.key("passed").boolean(readable && inspect::AllPassed(checks));
}

void WriteSounding(JsonWriter& json, const inspect::SoundingInspection& s) {
    json.key("bytes").number(s.bytes());
    json.key("records").number(s.records);
    json.key("trailing_bytes").number(s.trailingBytes);
    json.key("epochs").number(s.epochs());
    json.key("channel_h_records").number(s.channelH);
    json.key("other_channel_records").number(s.otherChannel);
    WriteTime(json, "first_time", s.firstTime);
    WriteTime(json, "last_time", s.lastTime);
    WriteValues(json, "drafts_cm", s.drafts);
    WriteValues(json, "scale_widths_m", s.scaleWidths);
    WriteValues(json, "ends_of_scale_m", s.endsOfScale);
}

void WriteRaw(JsonWriter& json, const inspect::RawInspection& r) {
    json.key("lines").number(r.lines);
    json.key("epochs").number(r.epochs);
    WriteTime(json, "first_time", r.firstTime);
    WriteTime(json, "last_time", r.lastTime);
    json.key("fix_marks").number(r.fixMarks);
    json.key("first_fix_marks").beginArray();
    for (const inspect::FixMark& mark : r.firstFixMarks) {
        json.beginObject();
        json.key("code").number(mark.code);
        json.key("time").string(inspect::TimeOfDayText(mark.milliseconds));
        json.key("line").number(mark.line);
        json.endObject();
    }
    json.endArray();
}

void WriteFile(JsonWriter& json, const FileReport& file) {
    json.beginObject();
    json.key("path").string(file.path);
    json.key("type").string(file.kind == FileKind::Sounding ? "sounding" : "raw");
    json.key("readable").boolean(file.readable());
    if (!file.readable()) json.key("error").string(file.error());
    else if (file.sounding) WriteSounding(json, file.sounding->inspection);
    else WriteRaw(json, file.raw->inspection);
    WriteChecks(json, file.checks, file.readable());
    json.endObject();
}

void WriteExport(JsonWriter& json, const ExportReport& report) {
    json.beginObject();
    json.key("sounding").string(report.soundingPath);
    json.key("raw").string(report.rawPath);
    json.key("readable").boolean(report.result.ok());
    if (!report.result.ok()) {
        json.key("error").string(report.result.error);
    } else {
        const inspect::EpochAlignment& a = report.result.alignment;
        json.key("sounding_epochs").number(a.soundingEpochs);
        json.key("raw_epochs").number(a.rawEpochs);
        json.key("pos_cnt").number(a.rawEpochs - 1);
        json.key("snd_cnt").number(a.soundingEpochs);
        json.key("compared_epochs").number(a.compared);
    }
    WriteChecks(json, report.checks, report.result.ok());
    json.endObject();
}

// ---- Running ---------------------------------------------------------------------------------

int ExitCode(const std::vector<FileReport>& files, const std::vector<ExportReport>& exports) {
    bool readable = true;
    bool passed = true;
    for (const FileReport& file : files) {
        readable = readable && file.readable();
        passed = passed && inspect::AllPassed(file.checks);
    }
    for (const ExportReport& report : exports) {
        readable = readable && report.result.ok();
        passed = passed && inspect::AllPassed(report.checks);
    }
    if (!readable) return inspect_exit_code::kCannotRead;
    return passed ? inspect_exit_code::kPassed : inspect_exit_code::kCheckFailed;
}

int Report(const InspectArguments& arguments, std::ostream& out) {
    std::vector<FileReport> files;
    for (const std::string& path : arguments.files) files.push_back(InspectFile(path));
    std::vector<ExportReport> exports;
    for (const auto& [sounding, raw] : ExportPairs(files)) {
        if (sounding->readable() && raw->readable()) exports.push_back(InspectExport(*sounding, *raw));
    }
    const int exitCode = ExitCode(files, exports);

    if (arguments.json) {
        JsonWriter json(out);
        json.beginObject();
        json.key("files").beginArray();
        for (const FileReport& file : files) WriteFile(json, file);
        json.endArray();
        json.key("exports").beginArray();
        for (const ExportReport& report : exports) WriteExport(json, report);
        json.endArray();
        json.key("passed").boolean(exitCode == inspect_exit_code::kPassed);
        json.endObject();
        out << '\n';
        return exitCode;
    }
    for (const FileReport& file : files) {
        PrintFile(out, file);
        out << '\n';
    }
    for (const ExportReport& report : exports) {
        PrintExport(out, report);
        out << '\n';
    }
    out << (exitCode == inspect_exit_code::kPassed       ? "all checks passed"
            : exitCode == inspect_exit_code::kCheckFailed ? "some checks FAILED"
                                                          : "some files could not be read")
        << '\n';
    return exitCode;
}

// Writes an 8-bit grey PNG beside its final name and puts it in place when it is whole; an empty
// text when it was written, else what went wrong.
std::string WritePng(const std::string& path, const inspect::GreyImage& image) {
    std::string bytes;
    const auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
    };
    if (stbi_write_png_to_func(append, &bytes, image.width, image.height, 1, image.pixels.data(), image.width) == 0) {
        return "cannot be encoded";
    }
    OutputFile file;
    if (!file.create(path)) return "cannot be created";
    file.write(bytes);
    if (!file.commit()) return "cannot be written";
    return {};
}

// The sounding file's own checks, each failed one on err; true when all passed.
bool SoundingFilePasses(const std::string& path, std::ostream& err) {
    const inspect::SoundingInspectionResult result = inspect::InspectSoundingFile(path);
    if (!result.ok()) {
        err << "ostrelconv-cli inspect: " << TerminalText(path) << ": " << result.error << '\n';
        return false;
    }
    bool passed = true;
    for (const Check& check : inspect::SoundingChecks(result.inspection)) {
        if (check.passed) continue;
        err << "ostrelconv-cli inspect: " << TerminalText(path) << ": FAILED " << check.name << ": "
            << TerminalText(check.detail) << '\n';
        passed = false;
    }
    return passed;
}

// Draws what can be read of the sounding file, and fails when the file fails its checks.
int DrawEchogram(const InspectArguments& arguments, std::ostream& out, std::ostream& err) {
    const std::string& soundingPath = arguments.files.front();
    const std::string& imagePath = *arguments.echogramPath;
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
    if (!echogram.ok()) {
        err << "ostrelconv-cli inspect: " << TerminalText(soundingPath) << ": " << echogram.error << '\n';
        return echogram.failure == inspect::Echogram::Failure::NoRecordOfChannel ? inspect_exit_code::kCheckFailed
                                                                                  : inspect_exit_code::kCannotRead;
    }
    if (const std::string error = WritePng(imagePath, echogram.image); !error.empty()) {
        err << "ostrelconv-cli inspect: " << TerminalText(imagePath) << ": " << error << '\n';
        return inspect_exit_code::kCannotRead;
    }
    out << TerminalText(imagePath) << ": " << echogram.image.width << " x " << echogram.image.height
        << " pixels, " << inspect::CountText(echogram.records, "record", "records") << " in " << echogram.columns
        << " columns, samples from " << echogram.weakest << " (white) to " << echogram.strongest << " (black)\n";
    return SoundingFilePasses(soundingPath, err) ? inspect_exit_code::kPassed : inspect_exit_code::kCheckFailed;
}

}  // namespace

std::string_view InspectHelpText() {
    return R"(Usage: ostrelconv-cli inspect [--json] FILE...
  or:  ostrelconv-cli inspect --echogram OUT.png [--channel LETTER] FILE.bin

Shows what an export wrote and checks it, before the files are imported. A FILE is a sounding
file (.bin) or a raw survey file (.raw), told apart by the extension in any case.

  sounding file    size, records, epochs, records per channel, first and last time of day,
                   the draft, scale width and end of scale values with their record counts;
                   checks that there are records, that the size is a whole number of records,
                   that every record header is well formed, that every epoch is one "H" record
                   and one other, and that time never steps back (past midnight is fine)
  raw survey file  lines, epochs, first and last time of day, FIX marks; checks the 13 header
                   lines, that there are epochs, that every line is a FIX, POS, EC2 or DFT
                   record, that every epoch is POS, EC2, DFT at one time, the FIX marks (code 0
                   before the second epoch, code 1 at the end) and that time never steps back
  one export       a sounding file and a raw survey file of the same name, or the only one of
                   each given: the epoch counts as the export compares them (the raw survey
                   file holds one epoch more, the position at the end of the run) and the time
                   of every epoch in both files, within 1 ms

Options (a value may also be given as --option=VALUE; -- ends the options):
  --json               one JSON object on stdout instead of the text for people
  --echogram OUT.png   draw the samples of FILE.bin into a PNG image: one column per record
                       of the channel (at most 4000 columns, each the strongest sample of its
                       records), one row per sample, strong echoes dark on white, time marks
                       below and a legend of the sample values on the right
  --channel LETTER     the channel to draw: H (the default) or any other letter for the other
                       channel; a record stores only whether it is "H"
  -h, --help           show this text and exit

Exit codes:
  0  every check passed, or the echogram was written from a file that passes its checks
  1  a check failed (the echogram is still written, with what could be read), the file holds
     no record of the channel to draw, or stdout could not be written
  2  a file cannot be read or written, or wrong arguments
)";
}

int RunInspect(std::span<const std::string_view> arguments, std::ostream& out, std::ostream& err) {
    const InspectArguments parsed = ParseInspectArguments(arguments);
    switch (parsed.kind) {
        case InspectArguments::Kind::Help:
            out << InspectHelpText();
            return inspect_exit_code::kPassed;
        case InspectArguments::Kind::UsageError:
            err << "ostrelconv-cli inspect: " << parsed.usageError << "; see inspect --help\n";
            return inspect_exit_code::kCannotRead;
        case InspectArguments::Kind::Echogram:
            return DrawEchogram(parsed, out, err);
        case InspectArguments::Kind::Report:
            break;
    }
    return Report(parsed, out);
}

}  // namespace ostrel::cli
