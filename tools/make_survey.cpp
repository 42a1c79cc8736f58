// Writes a synthetic survey run as the acquisition software exports it: a position file
// NAME_pos.csv and a depth file NAME_dpt.csv, for demos, tests and benchmarks; or a day of such
// runs, one line after the other, as NAME1_pos.csv, NAME1_dpt.csv, NAME2_pos.csv, ...
//
// The boat runs back and forth along parallel survey lines over a smoothly varying seabed, one
// epoch every 0.5 s. The depth file holds two pings per epoch, high frequency ("H") and low
// frequency ("L"), each 250 samples over the echo scale that the position file names for the
// epoch. The position file ends with one more line than there are epochs (the position at the
// end of the run), so both conversions count the same number of epochs.
//
// Both files are streamed through a large buffer, so a million epochs take constant memory.

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "files/file_system.h"
#include "files/open_file.h"
#include "files/paths.h"
#include "files/program_arguments.h"
#include "files/standard_streams.h"
#include "options/command_line_options.h"
#include "version/version.h"

#ifdef _WIN32
#include "files/windows_text.h"
#endif

namespace {

constexpr int kSamplesPerPing = 250;
constexpr std::int64_t kEpochMilliseconds = 500;
constexpr std::int64_t kRunStartMilliseconds = (8 * 3600 + 15 * 60) * 1000;  // 08:15:00 in the morning
constexpr std::int64_t kDayMilliseconds = 24 * 3600 * 1000;
// The boat turns onto the next line of a day for a minute.
constexpr std::int64_t kTurnMilliseconds = 60 * 1000;
constexpr std::int64_t kEpochsPerSurveyLine = 1200;
constexpr double kPi = 3.14159265358979323846;

struct Survey {
    std::int64_t epochs = 1000;
    std::uint64_t seed = 1;
    std::int64_t start = kRunStartMilliseconds;
    std::int64_t lines = 0;  // a day of this many lines; 0 for a single run
    std::string folder;
    std::string name;
};

const char* const kUsage =
    "Usage: ostrelconv-make-survey [--epochs N] [--seed S] [--start HH:MM:SS]\n"
    "                              OUTPUT_FOLDER NAME\n"
    "       ostrelconv-make-survey --lines N [--epochs N] [--seed S]\n"
    "                              [--start HH:MM:SS] OUTPUT_FOLDER [NAME]\n";

// The folder separator the help shows, as people of each system write paths.
#ifdef _WIN32
#define OSTREL_HELP_SEPARATOR "\\"
#else
#define OSTREL_HELP_SEPARATOR "/"
#endif

const char* const kHelp =
    "\n"
    "Writes OUTPUT_FOLDER" OSTREL_HELP_SEPARATOR "NAME_pos.csv and OUTPUT_FOLDER" OSTREL_HELP_SEPARATOR
    "NAME_dpt.csv: a synthetic\n"
    "survey run of N epochs (default 1000), the same files for the same seed S\n"
    "(default 1). OUTPUT_FOLDER is created when it does not exist.\n"
    "With --lines N it writes a day of N such runs, one survey line after the other\n"
    "in time, each over its own positions: NAME1_pos.csv and NAME1_dpt.csv,\n"
    "NAME2_pos.csv, ... (NAME is line unless given).\n"
    "\n"
    "Options (a value may also be given as --option=VALUE; -- ends the options):\n"
    "  --epochs N         the number of epochs of each run (default 1000)\n"
    "  --seed S           the seed of the random seabed, heave and noise (default 1)\n"
    "  --start HH:MM:SS   the time of day the (first) run starts (default 08:15:00)\n"
    "  --lines N          write a day of N lines\n"
    "  -h, --help         show this text and exit\n"
    "  --version          show the program name and version and exit\n";

// Small, fast and the same on every platform (unlike the standard distributions).
class Random {
public:
    explicit Random(std::uint64_t seed) : state_(seed) {}

    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Uniform in [0, 1).
    double unit() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }

private:
    std::uint64_t state_;
};

// Writes a new text file straight in place through a large buffer, nothing flushed per line: a
// generated survey replaces no file worth keeping, so it is not written beside its final name.
class BufferedTextFile {
public:
    explicit BufferedTextFile(const std::string& path) : file_(ostrel::OpenFile(path, "wb")) {
        buffer_.reserve(kCapacity + 4096);
    }
    ~BufferedTextFile() {
        if (file_) std::fclose(file_);
    }
    BufferedTextFile(const BufferedTextFile&) = delete;
    BufferedTextFile& operator=(const BufferedTextFile&) = delete;

    bool isOpen() const { return file_ != nullptr; }
    std::string& line() { return buffer_; }
    // Called after each line: writes the buffer out once it is full.
    void lineDone() {
        if (buffer_.size() >= kCapacity) writeBuffer();
    }
    // Writes what is left and closes; false when any write failed.
    bool close() {
        writeBuffer();
        const bool closed = std::fclose(file_) == 0;
        file_ = nullptr;
        return closed && !failed_;
    }

private:
    static constexpr std::size_t kCapacity = std::size_t{1} << 22;

    void writeBuffer() {
        if (std::fwrite(buffer_.data(), 1, buffer_.size(), file_) != buffer_.size()) failed_ = true;
        buffer_.clear();
    }

    std::FILE* file_;
    std::string buffer_;
    bool failed_ = false;
};

void appendFixed(std::string& out, double value, int decimals) {
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
    out.append(text, result.ptr);
}

void appendInteger(std::string& out, std::int64_t value) {
    char text[24];
    const auto result = std::to_chars(text, text + sizeof text, value);
    out.append(text, result.ptr);
}

void appendTwoDigits(std::string& out, std::int64_t value) {
    out.push_back(static_cast<char>('0' + value / 10));
    out.push_back(static_cast<char>('0' + value % 10));
}

// hh:mm:ss followed by the first `decimals` digits of the milliseconds.
void appendTimeOfDay(std::string& out, std::int64_t milliseconds, int decimals) {
    appendTwoDigits(out, milliseconds / 3600000);
    out.push_back(':');
    appendTwoDigits(out, milliseconds / 60000 % 60);
    out.push_back(':');
    appendTwoDigits(out, milliseconds / 1000 % 60);
    out.push_back('.');
    const char fraction[3] = {static_cast<char>('0' + milliseconds / 100 % 10),
                              static_cast<char>('0' + milliseconds / 10 % 10),
                              static_cast<char>('0' + milliseconds % 10)};
    out.append(fraction, static_cast<std::size_t>(decimals));
}

// A seabed of a few long swells, between about 3 and 27 m deep; the soft layer on it, which the
// low frequency passes through, is 0.1 to 0.5 m thick.
class Seabed {
public:
    explicit Seabed(Random& random) {
        for (double& phase : phases_) phase = 2 * kPi * random.unit();
    }

    double depthAt(double east, double north) const {
        return 14.0 + 5.0 * std::sin(north / 3000.0 + phases_[0]) + 5.0 * std::sin(east / 300.0 + phases_[1]) +
               2.5 * std::sin(north / 400.0 + phases_[2]) * std::cos(east / 260.0 + phases_[3]) +
               0.6 * std::sin(east / 45.0 + phases_[4]);
    }
    double sedimentAt(double east, double north) const {
        return 0.3 + 0.2 * std::sin(east / 150.0 + north / 210.0 + phases_[5]);
    }

private:
    std::array<double, 6> phases_{};
};

struct Epoch {
    double north = 0;
    double east = 0;
    double depthHigh = 0;        // to the seabed, the high-frequency depth
    double depthLow = 0;         // to the bottom of the soft layer, the low-frequency depth
    int scale = 10;              // metres the 250 samples span
    std::int64_t timeOfDay = 0;  // milliseconds
};

// Survey lines 1200 m long, 25 m apart, run at 2 m/s and alternately east and west.
class SurveyTrack {
public:
    SurveyTrack(const Seabed& seabed, Random& random) : seabed_(seabed), random_(random) {}

    // A run of a day starts on its own survey line, and at its own time of day.
    void startRun(std::int64_t surveyLine, std::int64_t timeOfDay) {
        firstLine_ = surveyLine;
        start_ = timeOfDay;
    }

    Epoch epoch(std::int64_t index) {
        const std::int64_t line = firstLine_ + index / kEpochsPerSurveyLine;
        std::int64_t along = index % kEpochsPerSurveyLine;
        if (line % 2 == 1) along = kEpochsPerSurveyLine - 1 - along;

        Epoch e;
        e.east = 512000.0 + along * 1.0;
        e.north = 5432000.0 + static_cast<double>(line) * 25.0 + 0.8 * std::sin(along / 70.0);
        const double heave = 0.03 * (random_.unit() - 0.5);
        e.depthHigh = seabed_.depthAt(e.east, e.north) + heave;
        e.depthLow = e.depthHigh + seabed_.sedimentAt(e.east, e.north);
        e.scale = scaleFor(e.depthLow);
        e.timeOfDay = (start_ + index * kEpochMilliseconds) % kDayMilliseconds;
        return e;
    }

private:
    // The operator switches to the next scale when the bottom nears the end of the scale and back
    // once it is well inside the smaller one.
    int scaleFor(double depth) {
        while (depth > 0.9 * scale_ && scale_ < 80) scale_ *= 2;
        while (scale_ > 10 && depth < 0.75 * (scale_ / 2)) scale_ /= 2;
        return scale_;
    }

    const Seabed& seabed_;
    Random& random_;
    int scale_ = 10;
    std::int64_t firstLine_ = 0;
    std::int64_t start_ = kRunStartMilliseconds;
};

// Y,X,depth,depth,0,time, then the navigation fields the converter does not use, then the scale
// as field 42.
void writePositionLine(BufferedTextFile& file, const Epoch& e) {
    std::string& out = file.line();
    appendFixed(out, e.north, 2);
    out.push_back(',');
    appendFixed(out, e.east, 2);
    out.push_back(',');
    appendFixed(out, e.depthHigh, 2);
    out.push_back(',');
    appendFixed(out, e.depthLow, 2);
    out += ",0,";
    appendTimeOfDay(out, e.timeOfDay, 2);
    for (int field = 7; field <= 41; ++field) out += ",0";
    out.push_back(',');
    appendInteger(out, e.scale);
    out.push_back('\n');
    file.lineDone();
}

struct Ping {
    char channel;
    double bottomDepth;
    int echoPeak;    // sample value at the bottom
    int echoSpread;  // samples the echo rings on below the bottom
};

// One character per sample: low noise through the water column, the bottom echo rising over a
// sample and decaying over echoSpread samples, then a weak return from below the seabed that
// fades into the noise.
void appendSamples(std::string& out, const Ping& ping, int scale, Random& random) {
    const int bottom = static_cast<int>(ping.bottomDepth / scale * kSamplesPerPing);
    std::uint64_t noise = 0;
    for (int k = 0; k < kSamplesPerPing; ++k) {
        if (k % 32 == 0) noise = random.next();
        const int jitter = static_cast<int>(noise & 3);
        noise >>= 2;

        int value = jitter;
        if (k == bottom - 1) {
            value = ping.echoPeak / 2 + jitter;
        } else if (k >= bottom && k < bottom + ping.echoSpread) {
            value = ping.echoPeak * (ping.echoSpread - (k - bottom)) / ping.echoSpread + jitter;
        } else if (k >= bottom) {
            const int belowEcho = k - bottom - ping.echoSpread;
            value = jitter + std::max(0, 10 - belowEcho / 3);
        }
        out.push_back(static_cast<char>('0' + value));
    }
}

void writeDepthLine(BufferedTextFile& file, std::int64_t record, const Epoch& e, const Ping& ping, Random& random) {
    std::string& out = file.line();
    appendInteger(out, record);
    out.push_back(',');
    appendTimeOfDay(out, e.timeOfDay, 3);
    out += ",0,";
    out.push_back(ping.channel);
    out.push_back(',');
    appendSamples(out, ping, e.scale, random);
    out.push_back('\n');
    file.lineDone();
}

void writeHeaders(BufferedTextFile& positions, BufferedTextFile& depths) {
    std::string& header = positions.line();
    header += "Y,X,Depth H,Depth L,Flag,Time";
    for (int field = 7; field <= 41; ++field) header += ",Field " + std::to_string(field);
    header += ",Scale\n";
    depths.line() += "Echo sounder export\nChannels H L, 250 samples per ping\nRecord,Time,Gain,Channel,Samples\n";
}

// Writes one run of the survey as base_pos.csv and base_dpt.csv.
bool writeRun(const std::string& base, std::int64_t epochs, SurveyTrack& track, Random& random) {
    BufferedTextFile positions(base + "_pos.csv");
    BufferedTextFile depths(base + "_dpt.csv");
    if (!positions.isOpen() || !depths.isOpen()) {
        std::cerr << "ostrelconv-make-survey: cannot create " << base << "_pos.csv or _dpt.csv\n";
        return false;
    }
    writeHeaders(positions, depths);
    for (std::int64_t i = 0; i < epochs; ++i) {
        const Epoch e = track.epoch(i);
        writePositionLine(positions, e);
        writeDepthLine(depths, 2 * i + 1, e, Ping{'H', e.depthHigh, 72, 4}, random);
        writeDepthLine(depths, 2 * i + 2, e, Ping{'L', e.depthLow, 40, 7}, random);
    }
    writePositionLine(positions, track.epoch(epochs));

    const bool positionsWritten = positions.close();
    const bool depthsWritten = depths.close();
    if (!positionsWritten || !depthsWritten) {
        std::cerr << "ostrelconv-make-survey: write error in " << base << "_pos.csv or _dpt.csv\n";
        return false;
    }
    return true;
}

bool writeSurvey(const Survey& survey) {
    std::error_code folderError;
    std::filesystem::create_directories(ostrel::FsPath(survey.folder), folderError);
    if (folderError) {
        std::cerr << "ostrelconv-make-survey: cannot create the folder " << survey.folder << ": "
                  << folderError.message() << "\n";
        return false;
    }
    Random random(survey.seed);
    const Seabed seabed(random);
    SurveyTrack track(seabed, random);
    track.startRun(0, survey.start);
    if (survey.lines == 0) return writeRun(ostrel::JoinPath(survey.folder, survey.name), survey.epochs, track, random);

    // Each run covers survey lines of its own, and the next starts after the turn at its end.
    const std::int64_t surveyLinesPerRun =
        std::max<std::int64_t>(1, (survey.epochs + kEpochsPerSurveyLine - 1) / kEpochsPerSurveyLine);
    for (std::int64_t k = 0; k < survey.lines; ++k) {
        const std::string base = ostrel::JoinPath(survey.folder, survey.name + std::to_string(k + 1));
        const std::int64_t start = survey.start + k * (survey.epochs * kEpochMilliseconds + kTurnMilliseconds);
        track.startRun(k * surveyLinesPerRun, start % kDayMilliseconds);
        if (!writeRun(base, survey.epochs, track, random)) return false;
    }
    return true;
}

template <typename Number>
bool parseNumber(std::string_view text, Number& value) {
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    return result.ec == std::errc{} && result.ptr == text.data() + text.size();
}

constexpr ostrel::options::Option kOptions[] = {
    {"--epochs", true},
    {"--seed", true},
    {"--start", true},
    {"--lines", true},
};

// "HH:MM:SS", a time of day, in milliseconds.
bool parseTimeOfDay(std::string_view text, std::int64_t& milliseconds) {
    int hour = 0, minute = 0, second = 0;
    if (text.size() != 8 || text[2] != ':' || text[5] != ':' || !parseNumber(text.substr(0, 2), hour) ||
        !parseNumber(text.substr(3, 2), minute) || !parseNumber(text.substr(6, 2), second) || hour > 23 ||
        minute > 59 || second > 59) {
        return false;
    }
    milliseconds = ((hour * 60 + minute) * 60 + second) * std::int64_t{1000};
    return true;
}

bool takeOption(const ostrel::options::GivenOption& option, Survey& survey) {
    if (option.name == "--epochs") return parseNumber(option.value, survey.epochs) && survey.epochs >= 0;
    if (option.name == "--start") return parseTimeOfDay(option.value, survey.start);
    if (option.name == "--lines") return parseNumber(option.value, survey.lines) && survey.lines >= 1;
    return parseNumber(option.value, survey.seed);
}

// Fills survey from the options and operands; returns an error text, empty when they are fine.
std::string takeArguments(const ostrel::options::ParsedCommandLine& commandLine, Survey& survey) {
    for (const ostrel::options::GivenOption& option : commandLine.options) {
        if (!takeOption(option, survey)) {
            return "not a valid " + std::string(option.name) + " value: '" + std::string(option.value) + "'";
        }
    }
    // A day's lines are named line1, line2, ... unless a NAME is given.
    const std::size_t least = survey.lines > 0 ? 1 : 2;
    if (commandLine.operands.size() > 2) return "too many arguments";
    if (commandLine.operands.size() < least) {
        return least == 1 ? "expected OUTPUT_FOLDER" : "expected OUTPUT_FOLDER and NAME";
    }
    survey.folder = commandLine.operands[0];
    survey.name = commandLine.operands.size() == 2 ? commandLine.operands[1] : "line";
    return {};
}

int run(const std::vector<std::string>& arguments) {
    const std::vector<std::string_view> views(arguments.begin(), arguments.end());
    const ostrel::options::ParsedCommandLine commandLine = ostrel::options::ParseCommandLine(views, kOptions);
    if (commandLine.kind == ostrel::options::ParsedCommandLine::Kind::Help) {
        std::cout << kUsage << kHelp;
        return 0;
    }
    if (commandLine.kind == ostrel::options::ParsedCommandLine::Kind::Version) {
        std::cout << "ostrelconv-make-survey " << ostrel::kVersion << '\n';
        return 0;
    }
    Survey survey;
    std::string error = commandLine.usageError;
    if (error.empty()) error = takeArguments(commandLine, survey);
    if (!error.empty()) {
        std::cerr << "ostrelconv-make-survey: " << error << "\n" << kUsage;
        return 2;
    }
    return writeSurvey(survey) ? 0 : 1;
}

}  // namespace

#ifdef _WIN32
int wmain(int argc, wchar_t** argv) {
    ostrel::OpenClosedStandardStreams();
    const ostrel::Utf8Console console;
    return ostrel::GuardedMain("ostrelconv-make-survey", argc, argv, run);
}
#else
int main(int argc, char** argv) {
    // Before any file is opened, so that none takes the place of a closed stdout or stderr.
    ostrel::OpenClosedStandardStreams();
    return ostrel::GuardedMain("ostrelconv-make-survey", argc, argv, run);
}
#endif
