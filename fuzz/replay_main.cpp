// Runs a fuzz target once on every file it is given, and on every file inside the folders it is
// given, where no fuzzing engine is linked: the seed corpus and the crashes kept from fuzzing
// replay in the ordinary test suite. A failed invariant aborts the run.
//
//   fuzz_<target> FILE_OR_FOLDER... [--may-be-missing FOLDER...]
//
// The folders after --may-be-missing are read when the test runs and may not exist yet: the
// crash folder of a target appears only once fuzzing kept an input, and replays from then on.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

namespace fs = std::filesystem;

// The files to replay, those of a folder in name order; hidden files (".gitkeep") are not inputs.
bool CollectInputs(const fs::path& argument, std::vector<fs::path>& inputs) {
    std::error_code error;
    if (fs::is_regular_file(argument, error)) {
        inputs.push_back(argument);
        return true;
    }
    if (!fs::is_directory(argument, error)) return false;
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(argument, error)) {
        if (entry.is_regular_file() && !entry.path().filename().string().starts_with('.'))
            files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    inputs.insert(inputs.end(), files.begin(), files.end());
    return !error;
}

void Replay(const fs::path& input) {
    std::ifstream in(input, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::fprintf(stderr, "replaying %s\n", input.string().c_str());
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FILE_OR_FOLDER... [--may-be-missing FOLDER...]\n", argv[0]);
        return 2;
    }
    std::vector<fs::path> inputs;
    bool mayBeMissing = false;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--may-be-missing") {
            mayBeMissing = true;
            continue;
        }
        std::error_code error;
        if (mayBeMissing && !fs::exists(argv[i], error) && !error) continue;
        if (!CollectInputs(argv[i], inputs)) {
            std::fprintf(stderr, "cannot read inputs from %s\n", argv[i]);
            return 2;
        }
    }
    for (const fs::path& input : inputs) Replay(input);
    std::printf("replayed %zu inputs\n", inputs.size());
    return 0;
}
