// The catalog export over small files: every pair it lists is converted into numbered outputs and
// listed in the export list, or the run stops at the pair that failed and names its input.
//
// The input is cut at every 0xFF byte into the position catalog, the depth catalog and four
// files a, b, c and d that the catalogs may name. A "/" in a catalog becomes "_", so that every
// name stays inside the private folder, and catalogs are cut to 16 lines to keep every input fast.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "export/export_command.h"
#include "fuzz/fuzz_support.h"
#include "text/messages.h"
#include "text/utf8.h"

namespace {

using namespace ostrel;
using namespace ostrel::fuzz;

constexpr char kSeparator = '\xff';
constexpr std::size_t kCatalogLines = 16;
constexpr std::string_view kDataFiles[] = {"a", "b", "c", "d"};
constexpr std::int16_t kDraft = 15;

std::string CatalogOf(std::string_view piece) {
    std::size_t kept = 0;
    for (std::size_t line = 0; line < kCatalogLines && kept < piece.size(); ++line) {
        const std::size_t lineFeed = piece.find('\n', kept);
        kept = lineFeed == std::string_view::npos ? piece.size() : lineFeed + 1;
    }
    std::string catalog(piece.substr(0, kept));
    std::replace(catalog.begin(), catalog.end(), '/', '_');
    return catalog;
}

// A UTF-8 byte-order mark at the start of a catalog is no part of its first name. (A UTF-16 mark
// holds a 0xFF byte, which never reaches a catalog here.)
std::string_view WithoutByteOrderMark(std::string_view catalog) {
    constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
    return catalog.starts_with(kUtf8Mark) ? catalog.substr(kUtf8Mark.size()) : catalog;
}

std::string OutputName(std::size_t pair, std::string_view ending) {
    return "out" + Decimal(static_cast<std::int64_t>(pair)) + std::string(ending);
}

// The export list names the raw survey file of every pair converted, in order; returns how many.
std::size_t RequireExportList(std::string_view list) {
    RequireCrLfLines(list);
    const auto lines = SplitLines(list);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        Require(lines[i] == OutputName(i + 1, ".raw"), "the export list names the raw survey files in order");
    }
    return lines.size();
}

void RequireOutputsOfPair(std::size_t pair) {
    const ScratchFolder& folder = ScratchFolder::instance();
    const auto raw = folder.read(OutputName(pair, ".raw"));
    const auto sounding = folder.read(OutputName(pair, ".bin"));
    Require(raw && sounding, "a pair converted has both outputs");
    RequireCrLfLines(*raw);
    RequireSoundingRecords(*sounding, kDraft);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ScratchFolder& folder = ScratchFolder::instance();
    folder.clear();
    const std::vector<std::string_view> pieces = Split(data, size, kSeparator, 2 + std::size(kDataFiles));
    const std::string positionCatalog = CatalogOf(pieces[0]);
    const std::string depthCatalog = CatalogOf(pieces[1]);
    folder.writeInput("pos.log", positionCatalog);
    folder.writeInput("dpt.log", depthCatalog);
    for (std::size_t i = 0; i < std::size(kDataFiles); ++i) folder.writeInput(kDataFiles[i], pieces[2 + i]);

    testing::RecordingExport run;
    run.request.positionInput = folder.path("pos.log");
    run.request.depthInput = folder.path("dpt.log");
    run.request.outputName = "out";
    const ExportReport& report = run.execute();
    RequireMismatchesDisagree(run);

    folder.requireInputsUnchanged();
    const auto exportList = folder.read("out.log");
    const std::size_t converted = exportList ? RequireExportList(*exportList) : 0;
    Require(!exportList || converted > 0, "an export list only when a pair was put in place");
    for (std::size_t pair = 1; pair <= converted; ++pair) RequireOutputsOfPair(pair);
    Require(run.mismatches.size() <= converted, "a count message box only for a pair converted");

    const auto positions = SplitLines(WithoutByteOrderMark(positionCatalog));
    const auto depths = SplitLines(WithoutByteOrderMark(depthCatalog));
    const std::size_t pairs = std::min(positions.size(), depths.size());
    if (report.outcome == ExportReport::Outcome::Done) {
        Require(run.statusLine() == message::kDone && report.status == message::kDone,
                "a run that converted every pair says Done");
        Require(converted == pairs, "every pair listed is converted");
        Require(report.lastCounts == PairCounts{}, "the counts are 0 after Done");
        const auto unequalCatalogs =
            std::count_if(report.warnings.begin(), report.warnings.end(), [](const std::string& w) {
                return w.starts_with(message::kPositionCatalogLonger) || w.starts_with(message::kDepthCatalogLonger);
            });
        Require(unequalCatalogs == (positions.size() == depths.size() ? 0 : 1),
                "catalogs of unequal length are warned of");
        return 0;
    }
    Require(report.outcome == ExportReport::Outcome::Failed, "the settings are valid");
    Require(converted < pairs, "a run fails at a pair that it lists");
    const std::string failedDepth = std::string(message::kCreateBinFileError) +
                                    NameWithControlBytesEscaped(folder.root() + "/" + std::string(depths[converted]));
    const std::string failedPosition =
        std::string(message::kCreateRawFileError) +
        NameWithControlBytesEscaped(folder.root() + "/" + std::string(positions[converted]));
    Require(run.statusLine() == failedDepth || run.statusLine() == failedPosition,
            "a failed pair is named with the input that failed");
    Require(!folder.exists(OutputName(converted + 1, ".bin")) && !folder.exists(OutputName(converted + 1, ".raw")),
            "a failed pair puts none of its files in place");
    return 0;
}
