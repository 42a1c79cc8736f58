// How fast the text helpers go that every line of a survey passes through: the line reader, the
// time of day, the depth numbers and the comma split of a position line.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <string_view>

#include "text/comma_fields.h"
#include "text/line_reader.h"
#include "text/numbers.h"
#include "text/time_of_day.h"

namespace {

constexpr int kSamplesPerPing = 250;

// A depth line as the echo sounder exports it: record, time, gain, channel, 250 samples.
std::string DepthLine(std::int64_t record, std::mt19937& random) {
    std::string line = std::to_string(record) + ",08:15:00.500,0,H,";
    std::uniform_int_distribution<int> sample('0', 'Z');
    for (int k = 0; k < kSamplesPerPing; ++k) line.push_back(static_cast<char>(sample(random)));
    return line;
}

// A position line of 42 fields: Y, X, two depths, a flag, the time, 35 unused fields, the scale.
std::string PositionLine() {
    std::string line = "5432000.01,512001.00,14.72,14.84,0,08:15:00.50";
    for (int field = 7; field <= 41; ++field) line += ",0";
    return line + ",20";
}

// A file of depth lines in the temporary folder, removed when done.
class DepthFile {
public:
    DepthFile(int lines, std::string_view lineEnd) {
        path_ = std::filesystem::temp_directory_path() /
                ("ostrel-micro-bench-" + std::to_string(std::random_device{}()) + ".csv");
        std::ofstream out(path_, std::ios::binary);
        std::mt19937 random(1);
        for (int i = 1; i <= lines; ++i) out << DepthLine(i, random) << lineEnd;
        out.close();
        bytes_ = std::filesystem::file_size(path_);
    }
    ~DepthFile() {
        std::error_code ignored;
        std::filesystem::remove(path_, ignored);
    }
    DepthFile(const DepthFile&) = delete;
    DepthFile& operator=(const DepthFile&) = delete;

    std::string path() const { return path_.string(); }
    std::int64_t bytes() const { return static_cast<std::int64_t>(bytes_); }

private:
    std::filesystem::path path_;
    std::uintmax_t bytes_ = 0;
};

// Reads the whole file line by line, as a conversion does; the file stays in the page cache, so
// this is the reader's own cost.
void BM_LineReader(benchmark::State& state, std::string_view lineEnd) {
    const DepthFile file(static_cast<int>(state.range(0)), lineEnd);
    std::int64_t lines = 0;
    for (auto _ : state) {
        ostrel::LineReader reader(file.path());
        std::string_view line;
        while (reader.next(line)) {
            benchmark::DoNotOptimize(line.data());
            ++lines;
        }
    }
    state.SetBytesProcessed(file.bytes() * state.iterations());
    state.SetItemsProcessed(lines);
}
BENCHMARK_CAPTURE(BM_LineReader, lf, std::string_view("\n"))->Arg(16384);
BENCHMARK_CAPTURE(BM_LineReader, crlf, std::string_view("\r\n"))->Arg(16384);

// The time is read from the rest of the line after its comma, so the text goes on past it.
void BM_ReadTimeOfDay(benchmark::State& state, std::string_view text) {
    for (auto _ : state) benchmark::DoNotOptimize(ostrel::ReadTimeOfDay(text));
}
BENCHMARK_CAPTURE(BM_ReadTimeOfDay, depth_line, std::string_view("08:15:00.500,0,H,0123456789"));
BENCHMARK_CAPTURE(BM_ReadTimeOfDay, position_line, std::string_view("08:15:00.50,0,0,0,0,0,0,0"));

void BM_ScanDouble(benchmark::State& state, std::string_view text) {
    for (auto _ : state) benchmark::DoNotOptimize(ostrel::ScanDouble(text));
}
BENCHMARK_CAPTURE(BM_ScanDouble, depth, std::string_view("14.72"));
BENCHMARK_CAPTURE(BM_ScanDouble, easting, std::string_view("512001.00"));
BENCHMARK_CAPTURE(BM_ScanDouble, exponent, std::string_view("-1.25e+01"));

// A position line split up to its scale, the 42nd field.
void BM_CommaFields(benchmark::State& state) {
    const std::string line = PositionLine();
    for (auto _ : state) {
        const ostrel::CommaFields fields(line, ostrel::CommaFields::kMaxCommas);
        benchmark::DoNotOptimize(fields.field(42));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(line.size()) * state.iterations());
}
BENCHMARK(BM_CommaFields);

}  // namespace

BENCHMARK_MAIN();
