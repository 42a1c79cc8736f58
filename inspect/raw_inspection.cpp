/*
 * Checks the structure of a raw survey file in one pass and turns the findings into a list of
 * checks. The header lines are compared with the expected text first; every later line then goes
 * through a small state machine that knows which kind of record should follow. Both write into one
 * shared inspection, whose running line count gives the line numbers in the messages. The checks
 * only read that inspection, so they are made after the pass has finished.
 */
#include "inspect/raw_inspection.h"

#include "conversion/failure_detail.h"
#include "inspect/stop.h"
#include "raw/raw_survey_lines.h"
#include "text/line_reader.h"

namespace ostrel::inspect {

namespace {

using raw::RecordLine;

constexpr std::size_t kShownTextLength = 60;

// Limits how much of a wrong header line is quoted in a message; a text of 61 bytes becomes its
// first 60 and three dots.
std::string Shortened(std::string_view text) {
    if (text.size() <= kShownTextLength) return std::string(text);
    return std::string(text.substr(0, kShownTextLength)) + "...";
}

// Follows the epoch records line by line: POS, EC2 and DFT in turn at one time, FIX marks only
// between epochs.
class RawLineSequence {
public:
    explicit RawLineSequence(RawInspection& inspection) : inspection_(inspection) {}

    void take(std::string_view text) {
        // The count already includes the header lines, so this is the line's number in the whole
        // file, starting at 1.
        const std::int64_t number = ++inspection_.lines;
        const RecordLine line = raw::ReadRecordLine(text);
        switch (line.kind) {
            case RecordLine::Kind::Unreadable: inspection_.unreadableLines.add(number); break;
            case RecordLine::Kind::Fix: takeFix(line, number); break;
            case RecordLine::Kind::Pos: takeEpochStart(line, number); break;
            case RecordLine::Kind::Ec2:
            case RecordLine::Kind::Dft: takeEpochRest(line, number); break;
        }
        // Set anew for every line, so after the last one it describes the end of the file. A code
        // 1 mark in a file without epochs is accepted at any time, as there is no epoch to compare
        // it with.
        inspection_.endsWithClosingMark = line.kind == RecordLine::Kind::Fix && line.fixCode == 1 &&
                                          (!inspection_.lastTime || line.milliseconds == *inspection_.lastTime);
        // Must come after the handlers, since the start of an epoch looks at the line before it.
        previous_ = line;
    }

    void finish() {
        // The file ended in the middle of an epoch; the fault is placed on the line that should
        // have followed.
        if (expected_ != RecordLine::Kind::Pos) inspection_.outOfSequence.add(inspection_.lines + 1);
    }

private:
    void takeFix(const RecordLine& line, std::int64_t number) {
        RawInspection& r = inspection_;
        // Only the list is limited; the counts below go on for later marks.
        if (r.firstFixMarks.size() < RawInspection::kListedFixMarks) {
            r.firstFixMarks.push_back({line.fixCode, line.milliseconds, number});
        }
        ++r.fixMarks;
        ++(line.fixCode == 0 ? r.openingMarks : r.closingMarks);
        // A mark inside an epoch breaks it off. In POS, FIX, EC2, DFT both the FIX and the EC2 are
        // reported, because after the mark a new POS is expected.
        if (expected_ != RecordLine::Kind::Pos) inspection_.outOfSequence.add(number);
        expected_ = RecordLine::Kind::Pos;
    }

    void takeEpochStart(const RecordLine& line, std::int64_t number) {
        RawInspection& r = inspection_;
        if (expected_ != RecordLine::Kind::Pos) r.outOfSequence.add(number);
        // The epoch is counted further down, so a count of 1 here means that this line starts the
        // second epoch.
        if (r.epochs == 1) {
            r.openingMarkBeforeSecondEpoch = previous_.kind == RecordLine::Kind::Fix && previous_.fixCode == 0 &&
                                             previous_.milliseconds == line.milliseconds;
        }
        // The count before it is raised serves as the epoch's index, starting at 0.
        r.timesOutsideTheDay.add(r.epochs, line.milliseconds);
        // Has to run before lastTime is overwritten, or each epoch would be compared with itself.
        if (r.lastTime) r.timeSteps.add(r.epochs, *r.lastTime, line.milliseconds);
        if (!r.firstTime) r.firstTime = line.milliseconds;
        r.lastTime = line.milliseconds;
        ++r.epochs;
        epochTime_ = line.milliseconds;
        expected_ = RecordLine::Kind::Ec2;
    }

    void takeEpochRest(const RecordLine& line, std::int64_t number) {
        // A line is out of place by its kind or by a time other than that of its POS line.
        if (line.kind != expected_ || line.milliseconds != epochTime_) inspection_.outOfSequence.add(number);
        // Continues from the line found, not from the one expected, so a gap is reported once: in
        // POS, DFT, POS only the DFT counts as a fault.
        expected_ = line.kind == RecordLine::Kind::Ec2 ? RecordLine::Kind::Dft : RecordLine::Kind::Pos;
    }

    RawInspection& inspection_;
    RecordLine previous_;
    RecordLine::Kind expected_ = RecordLine::Kind::Pos;
    std::int64_t epochTime_ = 0;
};

Check HeaderBlock(const RawInspection& inspection) {
    const auto& mismatch = inspection.headerMismatch;
    if (!mismatch) return {"header block", true, "the 13 header lines are as written by the conversion"};
    std::string detail = "line " + std::to_string(mismatch->line) + " should be \"" + mismatch->expected + "\"";
    detail += mismatch->missing ? ", but the file ends before it" : ", found \"" + mismatch->found + "\"";
    return {"header block", false, detail};
}

Check EpochsPresent(const RawInspection& inspection) {
    if (inspection.epochs == 0) return {"epochs present", false, "the file holds no POS line"};
    return {"epochs present", true, CountText(inspection.epochs, "epoch", "epochs")};
}

// Unreadable lines and an overlong line can occur together; the detail then names both.
Check ReadableLines(const RawInspection& inspection) {
    const Occurrences& bad = inspection.unreadableLines;
    std::string overlong;
    if (inspection.overlongLine) {
        overlong = "line " + std::to_string(*inspection.overlongLine) + " is longer than " +
                   std::to_string(LineReader::kMaxLineLength) + " bytes; the file was not read past it";
    }
    if (bad.count == 0 && overlong.empty()) {
        return {"readable lines", true, "every line after the header is a FIX, POS, EC2 or DFT record"};
    }
    if (bad.count == 0) return {"readable lines", false, overlong};
    return {"readable lines", false,
            CountText(bad.count, "line is", "lines are") + " not a FIX, POS, EC2 or DFT record; first: line " +
                std::to_string(bad.first) + (overlong.empty() ? "" : "; " + overlong)};
}

Check EpochSequence(const RawInspection& inspection) {
    const Occurrences& bad = inspection.outOfSequence;
    if (bad.count == 0) return {"epoch sequence", true, "every epoch is POS, EC2, DFT at one time"};
    return {"epoch sequence", false,
            CountText(bad.count, "line breaks", "lines break") +
                " the POS, EC2, DFT order of an epoch or its time; first: line " + std::to_string(bad.first)};
}

Check FixMarks(const RawInspection& inspection) {
    // The code 0 mark belongs right before the second epoch, so a file with fewer than two epochs
    // must not have one.
    const std::int64_t openingWanted = inspection.epochs >= 2 ? 1 : 0;
    std::vector<std::string> faults;
    if (inspection.openingMarks != openingWanted) {
        faults.push_back(CountText(inspection.openingMarks, "code 0 mark", "code 0 marks") + ", expected " +
                         std::to_string(openingWanted));
    } else if (openingWanted == 1 && !inspection.openingMarkBeforeSecondEpoch) {
        // The position is judged only when the number of marks is right, so one wrong count does
        // not produce two complaints.
        faults.push_back("the code 0 mark is not right before the second epoch at its time");
    }
    if (inspection.closingMarks != 1) {
        faults.push_back(CountText(inspection.closingMarks, "code 1 mark", "code 1 marks") + ", expected 1");
    }
    // Tested apart from the count: a single code 1 mark passes above but fails here when other
    // lines follow it or its time differs.
    if (!inspection.endsWithClosingMark) {
        faults.push_back("the file does not end with a code 1 mark at the time of the last epoch");
    }
    if (faults.empty()) {
        return {"fix marks", true,
                openingWanted == 1 ? "code 0 before the second epoch, code 1 at the end" : "code 1 at the end"};
    }
    std::string detail;
    for (const std::string& fault : faults) detail += (detail.empty() ? "" : "; ") + fault;
    return {"fix marks", false, detail};
}

}  // namespace

RawInspectionResult InspectRawSurveyFile(const std::string& path) {
    RawInspectionResult result;
    LineReader reader(path);
    if (!reader.isOpen()) {
        result.error = "cannot be opened: " + SystemReason(reader.error());
        return result;
    }
    RawInspection& inspection = result.inspection;
    const std::vector<std::string_view> header = raw::HeaderLines();
    std::string_view line;
    // Reading goes on after a mismatch, so that the epoch records still start at the right line;
    // only the first mismatch is kept.
    for (std::size_t i = 0; i < header.size(); ++i) {
        const bool read = reader.next(line);
        if (read) ++inspection.lines;
        // The line is compared only after a successful read, since otherwise it could still hold
        // the previous text.
        if (inspection.headerMismatch || (read && line == header[i])) continue;
        inspection.headerMismatch = HeaderMismatch{static_cast<int>(i + 1), std::string(header[i]),
                                                   read ? Shortened(line) : std::string(), !read};
        // A file that ends inside the header is reported with the number of the first line it
        // lacks.
        if (!read) break;
    }
    RawLineSequence sequence(inspection);
    while (!StopRequested() && reader.next(line)) sequence.take(line);
    // Needed once after the last line, as an unfinished epoch shows only when no further line
    // comes.
    sequence.finish();
    if (reader.lineTooLong()) inspection.overlongLine = inspection.lines + 1;
    // The findings gathered before the error stay in the result beside the message.
    if (reader.failed()) {
        result.error =
            "read error after " + std::to_string(inspection.lines) + " lines: " + SystemReason(reader.error());
    }
    return result;
}

// The checks do not depend on each other; their order here is the order in which they are listed.
std::vector<Check> RawChecks(const RawInspection& inspection) {
    return {HeaderBlock(inspection),
            EpochsPresent(inspection),
            ReadableLines(inspection),
            EpochSequence(inspection),
            FixMarks(inspection),
            TimesOfDayCheck(inspection.timesOutsideTheDay, "epoch"),
            TimeOrderCheck(inspection.timeSteps, "epoch")};
}

}  // namespace ostrel::inspect
