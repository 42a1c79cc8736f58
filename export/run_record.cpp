/*
 * Builds the JSON record of an export run in pieces and puts it in place at the end. The JSON
 * writer fills a text buffer, and each flush hands that text to the output file and empties the
 * buffer, so finished pairs do not pile up in it. The calls must come in order: start, one of the
 * two begin calls, pair for each result, then end. The document object and its pairs array stay
 * open between these calls, and end closes both before it commits the file.
 */
#include "export/run_record.h"

#include "conversion/failure_detail.h"
#include "pairing/day_plan.h"
#include "text/messages.h"
#include "text/time_text.h"
#include "version/version.h"

namespace ostrel {

namespace {

void WriteSettings(JsonWriter& json, const ExportSettings& settings) {
    json.key("settings").beginObject();
    json.key("draft").string(settings.draft);
    json.key("scaleWidth").string(settings.scaleWidth);
    json.key("endOfScale").string(settings.endOfScale);
    json.key("scalesFromPositionFile").boolean(settings.scalesFromPositionFile);
    json.endObject();
}

// Opens the document's outer object and leaves it open, so that the members written by later calls
// land in it; the last endObject in end closes it.
void WriteHead(JsonWriter& json, std::string_view mode) {
    json.beginObject();
    json.key("format").string(RunRecord::kFormat);
    json.key("formatVersion").number(RunRecord::kFormatVersion);
    json.key("program").string("ostrelconv");
    json.key("version").string(kVersion);
    json.key("mode").string(mode);
}

// The test is for presence, not value: a time of 0 is still written as text, and only an absent
// one becomes null. The key is written either way, so a reader finds it in each record.
void WriteTime(JsonWriter& json, std::string_view name, const std::optional<std::int64_t>& milliseconds) {
    json.key(name);
    if (milliseconds) {
        json.string(TimeOfDayText(*milliseconds));
    } else {
        json.null();
    }
}

void WriteSpan(JsonWriter& json, std::string_view name, const TimeSpan& span) {
    json.key(name).beginObject();
    WriteTime(json, "first", span.first);
    WriteTime(json, "last", span.last);
    json.endObject();
}

// Writes two members, plan and leftOut, one after the other. An empty plan gives two empty arrays.
void WritePlan(JsonWriter& json, const DayPlan& plan) {
    json.key("plan").beginArray();
    for (const PlannedLine& line : plan.lines) {
        json.beginObject();
        json.key("line").string(line.line);
        json.key("position").string(line.position);
        json.key("depth").string(line.depth);
        WriteSpan(json, "positionSpan", line.positionSpan);
        WriteSpan(json, "depthSpan", line.depthSpan);
        json.key("pairedByNameAlone").boolean(line.pairedByNameAlone);
        json.endObject();
    }
    json.endArray();
    json.key("leftOut").beginArray();
    for (const LeftOutFile& file : plan.leftOut) {
        json.beginObject();
        json.key("path").string(file.path);
        json.key("reason").string(file.reason);
        json.endObject();
    }
    json.endArray();
}

void WriteStrings(JsonWriter& json, std::string_view name, const std::vector<std::string>& texts) {
    json.key(name).beginArray();
    for (const std::string& text : texts) json.string(text);
    json.endArray();
}

std::string_view OutcomeName(ExportReport::Outcome outcome) {
    switch (outcome) {
        case ExportReport::Outcome::Done: return "done";
        case ExportReport::Outcome::Stopped: return "stopped";
        case ExportReport::Outcome::Failed:
        case ExportReport::Outcome::InvalidSetting: break;
    }
    // An invalid setting is recorded as a failure. Returning after the switch, which has no
    // default, also covers a value outside the enumeration.
    return "failed";
}

}  // namespace

// An empty path counts as success and creates no file. The path is kept because end names it when
// the file cannot be put in place.
bool RunRecord::start(const std::string& path, const RunFiles& files, std::string& detail) {
    path_ = path;
    if (path.empty() || files.createOutput(file_, path)) return true;
    detail = CreateFailureDetail(message::kRunReportName, path, files, file_);
    return false;
}

void RunRecord::begin(std::string_view mode, const ExportRequest& request) {
    if (!file_.pending()) return;
    WriteHead(json_, mode);
    json_.key("inputs").beginObject();
    json_.key("position").string(request.positionInput);
    json_.key("depth").string(request.depthInput);
    json_.endObject();
    json_.key("outputFolder").string(request.outputFolder);
    json_.key("dryRun").boolean(false);
    WriteSettings(json_, request.settings);
    // Only a folder run has a plan; the empty one keeps both members in the document.
    WritePlan(json_, {});
    beginPairs();
}

void RunRecord::begin(const FolderRequest& request, const std::string& outputFolder, const DayPlan& plan) {
    if (!file_.pending()) return;
    WriteHead(json_, "folder");
    json_.key("inputs").beginObject();
    json_.key("folder").string(request.folder);
    json_.key("recursive").boolean(request.recursive);
    WriteStrings(json_, "lines", request.lines);
    json_.endObject();
    json_.key("outputFolder").string(outputFolder);
    json_.key("dryRun").boolean(request.dryRun);
    WriteSettings(json_, request.settings);
    WritePlan(json_, plan);
    beginPairs();
}

// Leaves the array open for the calls of pair. The flush hands over the whole head before the
// first pair is converted.
void RunRecord::beginPairs() {
    json_.key("pairs").beginArray();
    flush();
}

void RunRecord::pair(const PairRecord& pair) {
    if (!file_.pending()) return;
    json_.beginObject();
    json_.key("line").string(pair.line);
    json_.key("position").string(pair.position);
    json_.key("depth").string(pair.depth);
    json_.key("raw").string(pair.raw);
    json_.key("sounding").string(pair.sounding);
    json_.key("placed").boolean(pair.placed);
    json_.key("status").string(pair.status);
    json_.key("detail").string(pair.detail);
    json_.key("positionCount").number(pair.counts.position);
    json_.key("depthCount").number(pair.counts.depth);
    json_.key("epochs").number(pair.epochs);
    WriteTime(json_, "firstTime", pair.firstTime);
    WriteTime(json_, "lastTime", pair.lastTime);
    WriteStrings(json_, "warnings", pair.warnings);
    json_.endObject();
    flush();
}

void RunRecord::end(ExportReport& report, int stopSignal) {
    if (!file_.pending()) return;
    json_.endArray();
    WriteStrings(json_, "warnings", report.warnings);
    json_.key("exportList");
    if (report.exportList.empty()) {
        json_.null();
    } else {
        json_.string(report.exportList);
    }
    json_.key("status").string(report.status.value_or(std::string()));
    json_.key("detail").string(report.detail);
    json_.key("summary").string(report.summary);
    json_.key("outcome").string(OutcomeName(report.outcome));
    // The exit code is worked out before the commit. If the commit then fails, the outcome changes
    // below, but the record holding the earlier code is not put in place.
    json_.key("exitCode").number(ExitCodeOf(report, stopSignal));
    json_.endObject();
    text_ << '\n';
    flush();
    if (file_.commit()) return;
    // A failure to place the record is added to an earlier reason, not written over it: "a"
    // becomes "a; b".
    if (!report.detail.empty()) report.detail += "; ";
    report.detail += SystemDetail(message::kCannotPutInPlace, message::kRunReportName, path_, file_.error());
    report.outcome = ExportReport::Outcome::Failed;
}

void RunRecord::discard() {
    file_.discard();
}

void RunRecord::flush() {
    // The view points into the buffer, so the text must be written before the buffer is reset.
    file_.write(text_.view());
    text_.str({});
}

}  // namespace ostrel
