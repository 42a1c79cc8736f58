#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "raw/raw_survey_format.h"
#include "sounding/sounding_record.h"

namespace ostrel::testing {

// The value of sample `index` of a record.
using SampleValues = std::function<std::int16_t(int index)>;

// One sounding record as the depth conversion writes it.
inline std::string SoundingRecord(char channel, std::int32_t milliseconds, const SampleValues& samples,
                                  std::int16_t draft = 15, std::int16_t scale = 20) {
    sounding::Header header = sounding::MakeHeaderTemplate(draft, scale, scale);
    sounding::SetChannel(header, channel);
    sounding::SetTimeOfDay(header, milliseconds);
    std::string record(header.begin(), header.end());
    record.resize(sounding::kRecordSize);
    auto* bytes = reinterpret_cast<unsigned char*>(record.data());
    for (int k = 0; k < static_cast<int>(sounding::kSampleCount); ++k)
        sounding::StoreInt16(bytes + sounding::kSamplesOffset + 2 * k, samples(k));
    return record;
}

// Epochs of an "H" and an "L" record at the same time, one epoch every 500 ms from start.
inline std::string SoundingFile(int epochs, std::int32_t start, const SampleValues& high, const SampleValues& low) {
    std::string file;
    for (int i = 0; i < epochs; ++i) {
        file += SoundingRecord('H', start + 500 * i, high);
        file += SoundingRecord('L', start + 500 * i, low);
    }
    return file;
}

inline std::int16_t Silence(int) {
    return 0;
}

// A raw survey file as the position conversion writes it, one epoch at each of the times (s).
inline std::string RawSurveyFile(const std::vector<double>& times) {
    std::string file(raw::HeaderBlock());
    for (std::size_t i = 0; i < times.size(); ++i)
        raw::AppendEpoch(file, {times[i], "512345.67", "5432109.87", "12.34", 0.15}, i == 1);
    raw::AppendClosingMark(file, times.empty() ? 0.0 : times.back());
    return file;
}

}  // namespace ostrel::testing
