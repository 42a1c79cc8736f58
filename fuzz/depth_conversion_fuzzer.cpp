// The depth conversion on any depth file: it writes whole records for the data lines it
// converts, says why it stops, and never touches the depth file.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "sounding/depth_conversion.h"
#include "sounding/sounding_record.h"
#include "text/messages.h"

namespace {

using namespace ostrel;
using namespace ostrel::fuzz;

// DataLines drops this many lines from the front, so record 0 is checked against the depth file's
// fourth line.
constexpr std::size_t kHeaderLines = 3;
constexpr std::int16_t kDraft = 15;

// Record i holds the channel and the samples of data line i.
void RequireRecordOfLine(std::string_view record, std::string_view line) {
    // Adding 1 to npos wraps to 0, so the first search starts at the line's first character. In
    // "1,2,3,H,0..." the commas found are at 1, 3 and 5, and the text after the third begins with
    // the channel letter.
    std::size_t thirdComma = std::string_view::npos;
    for (int comma = 0; comma < 3; ++comma) thirdComma = line.find(',', thirdComma + 1);
    Require(thirdComma != std::string_view::npos, "a converted line has three commas");
    const std::string_view afterThird = line.substr(thirdComma + 1);
    // The letter and the character after it come before the samples, hence the 2. Characters
    // beyond the last sample are ignored, and this check keeps the indexes below inside the line.
    Require(afterThird.size() >= 2 + sounding::kSampleCount, "a converted line has all its samples");

    const auto* bytes = reinterpret_cast<const unsigned char*>(record.data());
    Require(bytes[sounding::kChannelFlagOffset] == (afterThird[0] == 'H' ? 0 : 1),
            "the channel flag follows the letter");
    for (std::size_t k = 0; k < sounding::kSampleCount; ++k) {
        // Plain char may be unsigned, so the cast fixes the sign: '9' (57) gives 9, while byte
        // 0xFF gives -1 - 48 = -49.
        const int expected = static_cast<signed char>(afterThird[2 + k]) - 48;
        Require(sounding::LoadInt16(bytes + sounding::kSamplesOffset + 2 * k) == expected,
                "a sample is its character's code minus 48");
    }
}

// RequireSoundingRecords must have passed first, so that the division by the record size leaves no
// rest. Two records make an epoch: 5 records give a count of 2 and a status line of "4", the last
// record counted from 0.
void RequireConverted(const ConversionResult& result, const testing::RecordingExport& run,
                      std::string_view soundingFile, std::string_view depthFile) {
    const auto lines = DataLines(depthFile, kHeaderLines);
    const std::size_t records = soundingFile.size() / sounding::kRecordSize;
    Require(records == lines.size(), "a converted depth file has one record per data line");
    Require(records >= 2, "a converted depth file has an epoch");
    Require(result.count == static_cast<std::int32_t>(records / 2), "the count is the number of epochs written");
    Require(run.statusLine() == Decimal(static_cast<std::int64_t>(records) - 1),
            "the status line shows the last record");
    for (std::size_t i = 0; i < records; ++i) {
        RequireRecordOfLine(soundingFile.substr(i * sounding::kRecordSize, sounding::kRecordSize), lines[i]);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ScratchFolder& folder = ScratchFolder::instance();
    folder.clear();
    const std::string_view depthFile(reinterpret_cast<const char*>(data), size);
    folder.writeInput("run.csv", depthFile);

    testing::RecordingExport run;
    RunFiles files;
    files.addInput(folder.path("run.csv"));
    OutputFile output;
    const ConversionResult result =
        ConvertDepthData({folder.path("run.csv"), folder.path("run.bin"), {kDraft, 0, 0}}, files, output, run);
    // Committed after a failure too, since the sounding file must exist either way, and before the
    // folder is listed, because read below relies on that listing.
    output.commit();

    folder.requireInputsUnchanged();
    const auto soundingFile = folder.read("run.bin");
    Require(soundingFile.has_value(), "the sounding file exists once the depth file could be read");
    RequireSoundingRecords(*soundingFile, kDraft);
    // A failed conversion may have stopped part way, so only the upper bound holds for both
    // outcomes; RequireConverted asks for equality.
    Require(soundingFile->size() / sounding::kRecordSize <= DataLines(depthFile, kHeaderLines).size(),
            "no more records than data lines");
    if (result.converted()) {
        RequireConverted(result, run, *soundingFile, depthFile);
    } else {
        Require(result.outcome == ConversionResult::Outcome::Failed, "the settings are valid");
        Require(IsOneOf(result.message, message::kDepthConversionFailures), "a failed depth conversion says why");
        Require(result.storedCount() == 0, "a failed conversion counts 0");
    }
    return 0;
}
