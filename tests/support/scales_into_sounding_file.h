#pragma once

#include <cstdint>
#include <future>
#include <optional>
#include <string>

#include "conversion/epoch_scales.h"
#include "raw/position_conversion.h"
#include "sounding/scale_patch.h"

namespace ostrel::testing {

// The position conversion of conversion's files with, when a sounding file is given, each
// epoch's scale written into that file's records 2i and 2i + 1 as the conversion hands it over,
// while there are records: what the export's pairs do, for a test that has its own sounding file.
inline ConversionResult ConvertPositionDataWithScalesInto(const std::optional<std::string>& soundingPath,
                                                          PositionConversion conversion, const RunFiles& files,
                                                          OutputFile& rawFile, ConversionProgress& progress) {
    EpochScales scales;
    if (soundingPath) conversion.epochScales = &scales;
    std::future<ConversionResult> converting =
        std::async(std::launch::async, [&] { return ConvertPositionData(conversion, files, rawFile, progress); });
    if (soundingPath) {
        SoundingPatchStream sounding;
        sounding.open(*soundingPath);
        for (std::int64_t epoch = 0;; ++epoch) {
            const auto scale = scales.take();
            if (!scale) break;
            PatchSoundingScale(sounding, 2 * epoch, *scale);
            PatchSoundingScale(sounding, 2 * epoch + 1, *scale);
        }
        scales.close();
        sounding.close();
    }
    return converting.get();
}

}  // namespace ostrel::testing
