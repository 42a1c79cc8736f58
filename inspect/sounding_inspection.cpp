/*
 * Reads a sounding file record by record into running counts and first occurrences, then turns
 * those into checks. InspectSoundingFile compares the channels within each pair and hands every
 * record to TakeRecord, which updates the rest; no record is kept. Reading ends at the end of the
 * file, at a stop request, at a read error or after the first malformed header. SoundingChecks
 * works on the gathered numbers alone and does not touch the file again.
 */
#include "inspect/sounding_inspection.h"

#include "conversion/failure_detail.h"
#include "inspect/stop.h"
#include "sounding/sounding_reader.h"
#include "sounding/sounding_record.h"

namespace ostrel::inspect {

namespace {

// Adds one record to the inspection. The record's index is the count before it is raised, so
// indexes start at 0.
void TakeRecord(SoundingInspection& inspection, const sounding::RecordFields& fields) {
    const std::int64_t index = inspection.records++;
    if (fields.channelH) ++inspection.channelH;
    else ++inspection.otherChannel;
    if (!fields.headerWellFormed) inspection.malformedHeaders.add(index);
    inspection.timesOutsideTheDay.add(index, fields.timeOfDay);
    // Must run before lastTime is overwritten below, as it needs the time of the previous record.
    // The first record has none and so adds no step.
    if (inspection.lastTime) inspection.timeSteps.add(index, *inspection.lastTime, fields.timeOfDay);
    if (!inspection.firstTime) inspection.firstTime = fields.timeOfDay;
    inspection.lastTime = fields.timeOfDay;
    ++inspection.drafts[fields.draft];
    ++inspection.scaleWidths[fields.scaleWidth];
    ++inspection.endsOfScale[fields.endOfScale];
    if (fields.scaleWidth == 0 || fields.endOfScale == 0) inspection.withoutScale.add(index);
}

// A check of its own because an empty file would pass the checks for whole records, headers and
// channel pairs.
Check RecordsPresent(const SoundingInspection& inspection) {
    if (inspection.records == 0) return {"records present", false, "the file holds no whole record"};
    return {"records present", true, CountText(inspection.records, "record", "records")};
}

Check WholeRecords(const SoundingInspection& inspection) {
    const std::string records = CountText(inspection.records, "whole record", "whole records");
    if (inspection.trailingBytes == 0) {
        return {"whole records", true,
                std::to_string(inspection.bytes()) + " bytes, " + records + " of " +
                    std::to_string(sounding::kRecordSize) + " bytes"};
    }
    return {"whole records", false,
            std::to_string(inspection.bytes()) + " bytes: " + records + ", then a record cut short after " +
                CountText(inspection.trailingBytes, "byte", "bytes") + " of " + std::to_string(sounding::kRecordSize)};
}

// Reading stops at the first malformed header, so there is at most one, and it is the last record
// counted.
Check RecordHeaders(const SoundingInspection& inspection) {
    const Occurrences& bad = inspection.malformedHeaders;
    if (bad.count == 0) return {"record headers", true, "every record header is well formed"};
    return {"record headers", false,
            "record " + std::to_string(bad.first) +
                " is not as the depth conversion writes it (marker, sample count, channel flag, reserved "
                "bytes); the file was not read past it"};
}

Check ChannelPairs(const SoundingInspection& inspection) {
    const Occurrences& bad = inspection.mismatchedPairs;
    // Reading stops at a damaged record, so its partner was never read.
    const bool unpaired = inspection.records % 2 != 0 && inspection.malformedHeaders.count == 0;
    if (bad.count == 0 && !unpaired) {
        return {"channel pairs", true, "every epoch is one \"H\" record and one other"};
    }
    std::string detail;
    if (bad.count > 0) {
        // Epoch indexes are turned back into record indexes: epoch 3 is records 6 and 7.
        detail = CountText(bad.count, "epoch is", "epochs are") + " not one \"H\" record and one other; first: epoch " +
                 std::to_string(bad.first) + " (records " + std::to_string(2 * bad.first) + " and " +
                 std::to_string(2 * bad.first + 1) + ")";
    }
    // Both faults can occur in one file, so the second is appended to the first. With 7 records,
    // the one without a partner is record 6.
    if (unpaired) {
        if (!detail.empty()) detail += "; ";
        detail += "the last record, " + std::to_string(inspection.records - 1) + ", has no partner";
    }
    return {"channel pairs", false, detail};
}

// Records without a scale are imported without one: the position file gave none (its scale field
// missing, unreadable or 0) or the settings were 0. A warning, as such a file is still whole.
Check Scales(const SoundingInspection& inspection) {
    const Occurrences& zero = inspection.withoutScale;
    if (zero.count == 0) return {"scales", true, "every record has a scale width and an end of scale"};
    // The second value keeps the check passed and the last one marks it as warned, so zero scales
    // do not fail the file.
    return {"scales", true,
            CountText(zero.count, "record has", "records have") +
                " 0 m scale width or end of scale; first: record " + std::to_string(zero.first),
            true};
}

}  // namespace

// Worked out from what was read, not asked of the file system. When reading ended early, it covers
// only the records up to that point.
std::int64_t SoundingInspection::bytes() const {
    return records * static_cast<std::int64_t>(sounding::kRecordSize) + trailingBytes;
}

SoundingInspectionResult InspectSoundingFile(const std::string& path) {
    SoundingInspectionResult result;
    sounding::RecordReader reader(path);
    if (!reader.isOpen()) {
        result.error = "cannot be opened: " + SystemReason(reader.error());
        return result;
    }
    SoundingInspection& inspection = result.inspection;
    // Carries the channel of an even record over to the odd one after it. Reading begins with
    // record 0, so it is set before an odd record looks at it.
    std::optional<bool> pairStartsWithH;
    const unsigned char* record = nullptr;
    // The stop is looked at first, so that no further read, which might block, begins after the
    // user has asked to stop.
    while (!StopRequested() && reader.next(record)) {
        const sounding::RecordFields fields = sounding::ReadRecordFields(record);
        // Until TakeRecord runs, the count is the index of the record in hand, so this comparison
        // has to come before it. Record 5 is odd and is compared with record 4, and a mismatch is
        // noted for epoch 5 / 2 = 2.
        if (inspection.records % 2 == 0) {
            pairStartsWithH = fields.channelH;
        } else if (*pairStartsWithH == fields.channelH) {
            inspection.mismatchedPairs.add(inspection.records / 2);
        }
        TakeRecord(inspection, fields);
        // What follows a damaged record is no record either (a device such as /dev/zero never ends).
        if (!fields.headerWellFormed) return result;
    }
    // The loop ends in the same way at the end of the file and at a read error; this tells them
    // apart. The records taken so far stay in the result.
    if (reader.failed()) {
        result.error =
            "read error after " + std::to_string(inspection.records) + " records: " + SystemReason(reader.error());
        return result;
    }
    // Reached only without a read error or a malformed header; in those cases the count stays 0
    // and no cut-short record is reported.
    inspection.trailingBytes = reader.trailingBytes();
    return result;
}

std::vector<Check> SoundingChecks(const SoundingInspection& inspection) {
    return {RecordsPresent(inspection),
            WholeRecords(inspection),
            RecordHeaders(inspection),
            ChannelPairs(inspection),
            Scales(inspection),
            TimesOfDayCheck(inspection.timesOutsideTheDay, "record"),
            TimeOrderCheck(inspection.timeSteps, "record")};
}

}  // namespace ostrel::inspect
