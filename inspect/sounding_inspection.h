#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "inspect/check.h"

namespace ostrel::inspect {

// What a sounding file holds, gathered in one pass over its records.
struct SoundingInspection {
    std::int64_t records = 0;
    std::int64_t trailingBytes = 0;  // after the last whole record: a record cut short
    std::int64_t channelH = 0;       // records with channel flag 0
    std::int64_t otherChannel = 0;
    std::optional<std::int32_t> firstTime;  // milliseconds, of the first and the last record
    std::optional<std::int32_t> lastTime;
    TimeSteps timeSteps;                    // between neighbouring records, by record index
    TimesOutsideTheDay timesOutsideTheDay;  // by record index
    Occurrences mismatchedPairs;            // epochs whose records are not one "H" and one other
    Occurrences malformedHeaders;           // by record index
    Occurrences withoutScale;               // records with 0 m scale width or end of scale
    // Value -> number of records holding it.
    std::map<std::int16_t, std::int64_t> drafts;
    std::map<std::int16_t, std::int64_t> scaleWidths;
    std::map<std::int16_t, std::int64_t> endsOfScale;

    // Records 2i and 2i+1 are epoch i; an odd last record belongs to no epoch.
    std::int64_t epochs() const { return records / 2; }
    std::int64_t bytes() const;
};

struct SoundingInspectionResult {
    SoundingInspection inspection;
    std::string error;  // the file could not be read; the inspection holds what came before

    bool ok() const { return error.empty(); }
};

SoundingInspectionResult InspectSoundingFile(const std::string& path);

// Something there at all, whole records, well-formed headers, channel pairs, a warning of records
// without a scale, times of day, time order.
std::vector<Check> SoundingChecks(const SoundingInspection& inspection);

}  // namespace ostrel::inspect
