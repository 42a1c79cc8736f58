#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "conversion/epoch_scales.h"
#include "raw/position_conversion.h"
#include "sounding/scale_patch.h"

namespace ostrel::testing {

// The position conversion of conversion's files with, when a sounding file is given, each
// epoch's scale written into that file's records 2i and 2i + 1 while there are records: what the
// export's pairs do, for a test that has its own sounding file. The scales are written once the
// conversion has ended, so the position file may hold EpochScales::kPutWithoutWaiting epochs.
inline ConversionResult ConvertPositionDataWithScalesInto(const std::optional<std::string>& soundingPath,
                                                          PositionConversion conversion, const RunFiles& files,
                                                          OutputFile& rawFile, ConversionProgress& progress) {
    if (!soundingPath) return ConvertPositionData(conversion, files, rawFile, progress);
    EpochScales scales(EpochScales::Taker::Afterwards);
    conversion.epochScales = &scales;
    const ConversionResult result = ConvertPositionData(conversion, files, rawFile, progress);
    if (scales.overflowed()) return ConversionResult::Failed("more epochs than the test helper holds", {});
    SoundingPatchStream sounding;
    sounding.open(*soundingPath);
    for (std::int64_t epoch = 0;; ++epoch) {
        const auto scale = scales.take();
        if (!scale) break;
        PatchSoundingScale(sounding, 2 * epoch, scale->scale);
        PatchSoundingScale(sounding, 2 * epoch + 1, scale->scale);
    }
    sounding.close();
    return result;
}

}  // namespace ostrel::testing
