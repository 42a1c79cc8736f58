/*
 * Writes a finished inspection report as JSON while walking the files and then the exports. Some
 * helpers add keys to the object their caller has opened and others open and close their own, so
 * the begin and end calls must stay balanced across them. An entry that could not be read carries
 * an error in place of its facts, but its checks and its passed flag are written either way.
 */
#include "inspect/report_json.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "text/json_writer.h"
#include "text/time_text.h"

namespace ostrel::inspect {

namespace {

// Writes two keys for one time: first_time with 3723004 ms gives "first_time" as 01:02:03.004 and
// "first_time_ms" as 3723004. Without a time both keys are still there, as null, so a script finds
// the same keys for an empty file.
void WriteTime(JsonWriter& json, std::string_view name, const std::optional<std::int64_t>& milliseconds) {
    json.key(name);
    if (milliseconds) json.string(TimeOfDayText(*milliseconds));
    else json.null();
    json.key(std::string(name) + "_ms");
    if (milliseconds) json.number(*milliseconds);
    else json.null();
}

// Lists every value, in ascending order because the map is sorted by value. An empty map gives an
// empty array.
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

// Adds two keys, checks and passed, to the object the caller has open.
void WriteChecks(JsonWriter& json, const std::vector<Check>& checks, bool readable) {
    json.key("checks").beginArray();
    for (const Check& check : checks) {
        json.beginObject();
        json.key("name").string(check.name);
        json.key("passed").boolean(check.passed);
        json.key("warned").boolean(check.warned);
        json.key("detail").string(check.detail);
        json.endObject();
    }
    json.endArray();
    // An unreadable entry has no checks that could fail, so its readability has to be counted in
    // here.
    json.key("passed").boolean(readable && AllPassed(checks));
}

void WriteSounding(JsonWriter& json, const SoundingInspection& s) {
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

void WriteRaw(JsonWriter& json, const RawInspection& r) {
    json.key("lines").number(r.lines);
    json.key("epochs").number(r.epochs);
    WriteTime(json, "first_time", r.firstTime);
    WriteTime(json, "last_time", r.lastTime);
    // This counts all marks, while the array below holds only the first few: a file with 20 marks
    // has 20 here and 8 entries there.
    json.key("fix_marks").number(r.fixMarks);
    json.key("first_fix_marks").beginArray();
    for (const FixMark& mark : r.firstFixMarks) {
        json.beginObject();
        json.key("code").number(mark.code);
        json.key("time").string(TimeOfDayText(mark.milliseconds));
        json.key("line").number(mark.line);
        json.endObject();
    }
    json.endArray();
}

void WriteFile(JsonWriter& json, const FileReport& file) {
    json.beginObject();
    json.key("path").string(file.path);
    json.key("type").string(file.kind == ExportedFileKind::Sounding ? "sounding" : "raw");
    json.key("readable").boolean(file.readable());
    // The order of the tests matters: the inspection is used only for a readable file, and raw is
    // dereferenced only when there is no sounding result.
    if (!file.readable()) json.key("error").string(file.error());
    else if (file.sounding) WriteSounding(json, file.sounding->inspection);
    else WriteRaw(json, file.raw->inspection);
    WriteChecks(json, file.checks, file.readable());
    json.endObject();
}

// pos_cnt and snd_cnt are the two counts as the export compares them.
void WriteExport(JsonWriter& json, const PairComparison& report) {
    json.beginObject();
    json.key("sounding").string(report.soundingPath);
    json.key("raw").string(report.rawPath);
    json.key("readable").boolean(report.result.ok());
    if (!report.result.ok()) {
        json.key("error").string(report.result.error);
    } else {
        const EpochAlignment& a = report.result.alignment;
        json.key("sounding_epochs").number(a.soundingEpochs);
        json.key("raw_epochs").number(a.rawEpochs);
        // One less than the raw epochs, so 101 raw epochs are written as a pos_cnt of 100, to be
        // held against snd_cnt, which is the sounding epochs unchanged.
        json.key("pos_cnt").number(a.rawEpochs - 1);
        json.key("snd_cnt").number(a.soundingEpochs);
        json.key("compared_epochs").number(a.times.compared());
    }
    WriteChecks(json, report.checks, report.result.ok());
    json.endObject();
}

}  // namespace

void WriteReportJson(std::ostream& out, const InspectionReport& report) {
    JsonWriter json(out);
    json.beginObject();
    json.key("files").beginArray();
    for (const FileReport& file : report.files) WriteFile(json, file);
    json.endArray();
    json.key("exports").beginArray();
    for (const PairComparison& exported : report.exports) WriteExport(json, exported);
    json.endArray();
    // False for a failed check and for an unreadable file alike; the readable flag of each entry
    // tells the two apart. Warnings do not make it false, as they are counted separately.
    json.key("passed").boolean(report.verdict == Verdict::Passed);
    json.key("warnings").number(report.warnings);
    json.endObject();
    out << '\n';
}

}  // namespace ostrel::inspect
