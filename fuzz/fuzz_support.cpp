#include "fuzz/fuzz_support.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <system_error>

#include "fuzz/status_messages.h"
#include "sounding/sounding_record.h"

namespace ostrel::fuzz {

namespace fs = std::filesystem;

void Require(bool holds, std::string_view what) {
    if (holds) return;
    std::fprintf(stderr, "invariant failed: %.*s\n", static_cast<int>(what.size()), what.data());
    std::abort();
}

ScratchFolder& ScratchFolder::instance() {
    static ScratchFolder folder;
    return folder;
}

ScratchFolder::ScratchFolder() {
    std::random_device random;
    do {
        std::ostringstream name;
        name << "ostrel-fuzz-" << std::hex << random() << random();
        root_ = fs::temp_directory_path() / name.str();
    } while (!fs::create_directory(root_));
}

ScratchFolder::~ScratchFolder() {
    std::error_code ignored;
    fs::remove_all(root_, ignored);
}

void ScratchFolder::clear() const {
    for (const fs::directory_entry& entry : fs::directory_iterator(root_)) fs::remove_all(entry.path());
}

std::string ScratchFolder::path(std::string_view name) const { return (root_ / name).string(); }

void ScratchFolder::write(std::string_view name, std::string_view bytes) const {
    std::ofstream out(root_ / name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    Require(!out.fail(), "the scratch folder takes the input's files");
}

std::optional<std::string> ScratchFolder::read(std::string_view name) const {
    const fs::path file = root_ / name;
    std::error_code error;
    if (!fs::is_regular_file(file, error)) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool ScratchFolder::exists(std::string_view name) const {
    std::error_code error;
    return fs::exists(root_ / name, error);
}

void FuzzDialog::showMessage(std::string_view caption, std::string_view text) {
    Require(caption == kCountMismatchCaption, "the only message box is the count mismatch");
    Require(pos_cnt != snd_cnt, "the count message box appears only when the counts differ");
    Require(text == "pos_cnt=" + Decimal(pos_cnt) + " snd_cnt=" + Decimal(snd_cnt),
            "the count message box shows both counts");
    messages.emplace_back(text);
}

std::vector<std::string_view> Split(const std::uint8_t* data, std::size_t size, char separator,
                                    std::size_t parts) {
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    std::vector<std::string_view> pieces;
    while (pieces.size() + 1 < parts) {
        const std::size_t at = rest.find(separator);
        if (at == std::string_view::npos) break;
        pieces.push_back(rest.substr(0, at));
        rest.remove_prefix(at + 1);
    }
    pieces.push_back(rest);
    pieces.resize(parts);
    return pieces;
}

void InputSnapshot::add(std::string_view name) {
    bytes_.emplace(std::string(name), ScratchFolder::instance().read(name));
}

void InputSnapshot::requireUnchanged() const {
    for (const auto& [name, before] : bytes_) {
        Require(ScratchFolder::instance().read(name) == before, "no input file changed");
    }
}

std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (end != std::string_view::npos && !line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
    }
    return lines;
}

std::vector<std::string_view> DataLines(std::string_view text, std::size_t headerLines) {
    std::vector<std::string_view> lines = SplitLines(text);
    lines.erase(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(std::min(headerLines, lines.size())));
    return lines;
}

bool IsDecimal(std::string_view text) {
    if (!text.empty() && text.front() == '-') text.remove_prefix(1);
    if (text.empty() || (text.size() > 1 && text.front() == '0')) return false;
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

std::string Decimal(std::int64_t value) { return std::to_string(value); }

void RequireSoundingRecords(std::string_view sounding, std::int16_t draft) {
    using namespace sounding;
    Require(sounding.size() % kRecordSize == 0, "the sounding file is a whole number of 535-byte records");
    for (std::size_t at = 0; at < sounding.size(); at += kRecordSize) {
        const auto* record = reinterpret_cast<const unsigned char*>(sounding.data() + at);
        for (std::size_t i = 0; i < kChannelFlagOffset; ++i) Require(record[i] == 0, "reserved bytes are 0");
        for (std::size_t i = kSampleCountOffset + 2; i < kHeaderSize; ++i) Require(record[i] == 0, "reserved bytes are 0");
        Require(record[kChannelFlagOffset] <= 1, "the channel flag is 0 or 1");
        Require(LoadInt16(record + kDraftOffset) == draft, "every record holds the draft");
        Require(record[kMarkerOffset] == kMarker, "every record holds the marker");
        Require(LoadInt16(record + kSampleCountOffset) == static_cast<std::int16_t>(kSampleCount),
                "every record holds the sample count");
        for (std::size_t k = 0; k < kSampleCount; ++k) {
            const std::int16_t sample = LoadInt16(record + kSamplesOffset + 2 * k);
            Require(sample >= -128 - 48 && sample <= 127 - 48, "a sample is a signed character code minus 48");
        }
    }
}

void RequireCrLfLines(std::string_view text) {
    Require(text.empty() || text.back() == '\n', "the last line is ended");
    for (std::size_t at = text.find('\n'); at != std::string_view::npos; at = text.find('\n', at + 1)) {
        Require(at > 0 && text[at - 1] == '\r', "every line ends in CR LF");
    }
}

}  // namespace ostrel::fuzz
