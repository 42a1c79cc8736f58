#pragma once

#include <sstream>
#include <string>
#include <string_view>

#include "export/export_command.h"
#include "files/output_file.h"
#include "files/run_files.h"
#include "text/json_writer.h"

namespace ostrel {

// The record of one export run (ostrelconv-cli --report FILE): a JSON document written as the run
// goes, each pair as it ends, so that a run of any length keeps none of its pairs in memory. Like
// every output it is written beside its final name and put in place at the end, however the run
// ended; the document's members, in order:
//
//   format         "ostrelconv-run-record"
//   formatVersion  1
//   program        "ostrelconv", and version: the program's version
//   mode           "pair", "catalogs" or "folder"
//   inputs         {position, depth} for a pair or catalogs; {folder, recursive, lines} for a folder
//   outputFolder   where the outputs go
//   dryRun         true when a folder was only planned
//   settings       {draft, scaleWidth, endOfScale} as typed, and scalesFromPositionFile
//   plan           a folder's lines: {line, position, depth, positionSpan, depthSpan,
//                  pairedByNameAlone}, each span {first, last} as times of day; [] in other modes
//   leftOut        a folder's files left out: {path, reason}; [] in other modes
//   pairs          each pair as it ended: {line, position, depth, raw, sounding, placed, status,
//                  detail, positionCount, depthCount, epochs, firstTime, lastTime, warnings}
//   warnings       the run's own warnings (catalogs of unequal length)
//   exportList     the export list put in place, or null
//   status         the final status line; detail: where and why the run failed; summary
//   outcome        "done", "failed" or "stopped"; exitCode: what ostrelconv-cli returns
class RunRecord {
public:
    static constexpr std::string_view kFormat = "ostrelconv-run-record";
    static constexpr int kFormatVersion = 1;

    // Starts the record at path, an output of the run checked against its files; false, with
    // detail saying why, when it is refused or cannot be created. Without a path the record is
    // neither made nor written, and every call below does nothing.
    bool start(const std::string& path, const RunFiles& files, std::string& detail);
    // The head of the document, up to the pairs: what the run was asked to do.
    void begin(std::string_view mode, const ExportRequest& request);
    void begin(const FolderRequest& request, const std::string& outputFolder, const DayPlan& plan);
    void pair(const PairRecord& pair);
    // Ends the document and puts it in place; false, with the detail in report, when it fails.
    void end(ExportReport& report, int stopSignal);
    // A run ended by a usage error leaves no record.
    void discard();

private:
    void beginPairs();
    void flush();

    std::string path_;
    OutputFile file_;
    std::ostringstream text_;
    JsonWriter json_{text_};
};

}  // namespace ostrel
