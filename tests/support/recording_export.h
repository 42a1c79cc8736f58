#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "export/export_command.h"

namespace ostrel::testing {

// An export as a test or a fuzzer sets it up and sees it: the request, with the dialog's defaults;
// every status line text and every count mismatch box, in order; and the report. It serves a
// single conversion as its progress too.
class RecordingExport : public ExportProgress {
public:
    using Command = ExportReport (*)(const ExportRequest&, ExportProgress&);

    ExportRequest request;
    std::vector<std::string> statusHistory;
    std::vector<PairCounts> mismatches;
    std::vector<std::string> mismatchPairs;  // the line naming each mismatch box's pair
    std::vector<PairRecord> pairs;           // every pair as it ended
    // Every pair's start ("start pair 1: p1.csv + d1.csv") and end ("end line71: Done"), in order.
    std::vector<std::string> pairEvents;
    // The user asks to stop once the status line has been set this many times.
    std::size_t stopAfterStatusUpdates = SIZE_MAX;
    ExportReport report;

    // Runs the Export command, or one of its two modes, and keeps its report.
    const ExportReport& execute(Command command = Export) {
        report = command(request, *this);
        return report;
    }

    // The count mismatch boxes as their texts show them: "pos_cnt=A snd_cnt=B".
    std::vector<std::string> mismatchTexts() const {
        std::vector<std::string> texts;
        for (const PairCounts& counts : mismatches) texts.push_back(CountMismatchText(counts));
        return texts;
    }

    // The status line now: the text set last, empty before any.
    std::string statusLine() const { return statusHistory.empty() ? std::string() : statusHistory.back(); }

    void status(std::string_view text) override { statusHistory.emplace_back(text); }
    bool stopRequested() const override { return statusHistory.size() >= stopAfterStatusUpdates; }
    void countMismatch(const PairCounts& counts, std::string_view pair) override {
        mismatches.push_back(counts);
        mismatchPairs.emplace_back(pair);
    }
    void pairStarted(std::string_view line, std::string_view position, std::string_view depth) override {
        pairEvents.push_back("start " + std::string(line) + ": " + std::string(position) + " + " + std::string(depth));
    }
    void pairEnded(const PairRecord& pair) override {
        pairs.push_back(pair);
        pairEvents.push_back("end " + pair.line + ": " + pair.status);
    }
};

}  // namespace ostrel::testing
