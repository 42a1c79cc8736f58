// An export whose depth file stops delivering data (a pipe here; a device or a stalled share in
// the field) ends soon after the user asks it to stop, as the dialog's Stop Export does, and
// puts nothing in place; and every wait for a pipe ends as soon as a stop wakes the waits.

#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <future>
#include <string>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "export/catalog.h"
#include "export/export_command.h"
#include "files/output_file.h"
#include "files/stop_wake.h"
#include "sounding/sounding_reader.h"
#include "text/line_reader.h"
#include "support/survey_files.h"
#include "support/temp_folder.h"

namespace ostrel {
namespace {

using Clock = std::chrono::steady_clock;

// The progress of a dialog: the user's Stop comes from another thread at any time.
class StoppableProgress : public ExportProgress {
public:
    void status(std::string_view) override {}
    bool stopRequested() const override { return stop.load(); }
    void countMismatch(const PairCounts&, std::string_view) override {}

    std::atomic<bool> stop{false};
};

// The parameter: the scales come from the position file.
class StalledInputTest : public testing::TempFolderTest, public ::testing::WithParamInterface<bool> {
protected:
    // The depth conversion has created its output, so it reads the depth file.
    bool soundingFileStarted() const {
        for (const std::string& path : folder.temporaryFiles())
            if (path.find(".o.bin.") != std::string::npos) return true;
        return false;
    }
};

TEST_P(StalledInputTest, StopEndsAReadThatWaitsForData) {
    folder.write("pos.csv", testing::PositionFileOfEpochs(3));
    folder.write("o.bin", "previous sounding file");
    ASSERT_EQ(::mkfifo(folder.path("dpt.csv").c_str(), 0600), 0);
    StoppableProgress progress;
    ExportRequest request;
    request.positionInput = folder.path("pos.csv");
    request.depthInput = folder.path("dpt.csv");
    request.outputName = "o";
    request.settings.scalesFromPositionFile = GetParam();
    auto exported = std::async(std::launch::async, [&] { return Export(request, progress); });

    // The header and one record, then nothing more while the pipe stays open.
    const int pipe = ::open(folder.path("dpt.csv").c_str(), O_WRONLY);
    ASSERT_GE(pipe, 0);
    const std::string start = testing::DepthHeader() + testing::DepthLine(0) + "\n";
    ASSERT_EQ(::write(pipe, start.data(), start.size()), static_cast<ssize_t>(start.size()));
    const auto deadline = Clock::now() + std::chrono::seconds(20);
    while (!soundingFileStarted() && Clock::now() < deadline) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    progress.stop = true;

    // A read that never looks at the stop waits until the pipe closes: its end is the test's end.
    const bool endedWhilePipeOpen = exported.wait_until(deadline) == std::future_status::ready;
    ::close(pipe);
    EXPECT_TRUE(endedWhilePipeOpen) << "the stop was not seen while the depth file delivered nothing";
    EXPECT_EQ(exported.get().outcome, ExportReport::Outcome::Stopped);
    EXPECT_EQ(folder.read("o.bin"), "previous sounding file");
    EXPECT_EQ(folder.temporaryFiles(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Scales, StalledInputTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "FromPositionFile" : "Fixed"; });

// A stop request that is never asked: only the wake can end a wait.
class NeverStop : public StopRequest {
public:
    bool stopRequested() const override { return false; }
};

// A wait for the pipe at path, ended by a wake: reading it or opening it for writing.
struct StalledWait {
    const char* name;
    bool writerStaysSilent;  // the test holds the writing end open and writes nothing
    std::function<void(const std::string& path)> wait;
};

class WokenWaitTest : public testing::TempFolderTest, public ::testing::WithParamInterface<StalledWait> {
protected:
    void TearDown() override { ClearStopWake(); }
};

TEST_P(WokenWaitTest, WakeEndsTheWaitAtOnce) {
    // A wait that is never ended by the wake is ended below through the pipe, which must not end
    // the test process.
    std::signal(SIGPIPE, SIG_IGN);
    const std::string path = folder.path("stalled");
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    const int writer = GetParam().writerStaysSilent ? ::open(path.c_str(), O_RDWR) : -1;
    auto waited = std::async(std::launch::async, [&] { GetParam().wait(path); });

    // Woken before or during the wait: either way it ends.
    WakeStoppedWaits();
    const bool ended = waited.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
    if (!ended) {
        // A wait the wake missed: the other end comes and goes, which ends it.
        const int other = ::open(path.c_str(), O_RDWR);
        ::close(other);
    }
    if (writer >= 0) ::close(writer);
    waited.get();
    EXPECT_TRUE(ended) << "the wake did not end the wait";
}

INSTANTIATE_TEST_SUITE_P(
    Waits, WokenWaitTest,
    ::testing::Values(
        StalledWait{"ReadOfASilentPipe", true,
                    [](const std::string& path) {
                        const NeverStop never;
                        LineReader reader(path, &never);
                        std::string_view line;
                        EXPECT_FALSE(reader.next(line));
                    }},
        StalledWait{"OpenOfAPipeNobodyWrites", false,
                    [](const std::string& path) {
                        LineReader reader(path);
                        std::string_view line;
                        EXPECT_FALSE(reader.next(line));
                    }},
        StalledWait{"RecordsOfASilentPipe", true,
                    [](const std::string& path) {
                        sounding::RecordReader reader(path);
                        const unsigned char* record = nullptr;
                        EXPECT_FALSE(reader.next(record));
                    }},
        StalledWait{"CatalogOfAPipeNobodyWrites", false,
                    [](const std::string& path) {
                        Catalog catalog;
                        EXPECT_FALSE(catalog.read(path));
                    }},
        StalledWait{"OutputToAPipeNobodyReads", false,
                    [](const std::string& path) {
                        OutputFile output;
                        EXPECT_FALSE(output.create(path));
                    }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ostrel
