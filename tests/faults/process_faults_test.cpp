// The real ostrelconv-cli as a process that is killed, interrupted, raced against itself and
// given a standard output that takes nothing: a good file is never destroyed and the exit code
// never claims success for what failed.

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "files/output_file.h"
#include "files/output_lock.h"
#include "support/temp_folder.h"

extern char** environ;

namespace ostrel {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Long enough for any stop on a loaded machine; a stop that is heeded takes milliseconds.
constexpr auto kGenerousWait = std::chrono::seconds(30);

// A started process, with its standard output and error going to files (or /dev/full); an empty
// name starts it with that one closed.
class Process {
public:
    Process(const std::vector<std::string>& arguments, const std::string& out, const std::string& err) {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        for (const auto& [descriptor, path] : {std::pair{STDOUT_FILENO, out}, std::pair{STDERR_FILENO, err}}) {
            if (path.empty()) posix_spawn_file_actions_addclose(&actions, descriptor);
            else
                posix_spawn_file_actions_addopen(&actions, descriptor, path.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                                 0644);
        }
        std::vector<char*> argv;
        for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
    }

    Process(Process&& other) noexcept : pid_(std::exchange(other.pid_, -1)) {}

    bool started() const { return pid_ > 0; }
    void signal(int number) const { ::kill(pid_, number); }

    // How the process ended: its exit code, or 128 + the signal that ended it.
    int wait() {
        int status = 0;
        while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

    // How the process ended, if it has.
    std::optional<int> ended() {
        int status = 0;
        if (::waitpid(pid_, &status, WNOHANG) != pid_) return std::nullopt;
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

    // How the process ended, when it ends by itself within limit.
    std::optional<int> endedWithin(Clock::duration limit) {
        const auto deadline = Clock::now() + limit;
        std::optional<int> exitCode;
        while (!(exitCode = ended()) && Clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return exitCode;
    }

    // Holds the process until resumed, once it is held.
    void hold() {
        signal(SIGSTOP);
        int status = 0;
        while (::waitpid(pid_, &status, WUNTRACED) < 0 && errno == EINTR) {
        }
    }

    ~Process() {
        if (pid_ > 0) {
            signal(SIGKILL);
            wait();
        }
    }

private:
    pid_t pid_ = -1;
};

// A survey of 20,000 epochs (about 21 MB of sounding file) and the outputs it converts to with
// draft 10 and with draft 20, as references.
class ProcessFaultTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        survey = new testing::TempFolder;
        ASSERT_EQ(run({OSTREL_MAKE_SURVEY, "--epochs", "20000", survey->path(""), "s"}), 0);
        for (const char* draft : {"10", "20"}) {
            const auto started = Clock::now();
            ASSERT_EQ(run({OSTREL_CLI, "--draft", draft, survey->path("s_pos.csv"), survey->path("s_dpt.csv"),
                           std::string("ref") + draft}),
                      0);
            exportTime = Clock::now() - started;
        }
    }

    static void TearDownTestSuite() {
        delete survey;
        survey = nullptr;
    }

    // Runs a command to its end with stdout and stderr in the folder; its exit code.
    static int run(const std::vector<std::string>& arguments) {
        Process process(arguments, survey->path("out.txt"), survey->path("err.txt"));
        return process.started() ? process.wait() : -1;
    }

    // The survey's files seen from the test's folder, where the outputs go.
    void SetUp() override {
        for (const char* name : {"s_pos.csv", "s_dpt.csv"}) fs::create_symlink(survey->path(name), folder.path(name));
    }

    std::vector<std::string> exportInto(const std::string& output, const char* draft) const {
        return {OSTREL_CLI, "--draft", draft, folder.path("s_pos.csv"), folder.path("s_dpt.csv"), output};
    }

    // An export over previous outputs whose depth file is a pipe that delivered its first lines
    // and then stalls, started and waited for until it writes its unfinished files.
    Process startWithStalledDepthFile() {
        fs::remove(folder.path("dpt.csv"));
        EXPECT_EQ(::mkfifo(folder.path("dpt.csv").c_str(), 0600), 0);
        folder.write("o.raw", "previous raw survey file");
        folder.write("o.bin", "previous sounding file");
        Process process({OSTREL_CLI, folder.path("s_pos.csv"), folder.path("dpt.csv"), "o"}, folder.path("out.txt"),
                        folder.path("err.txt"));
        EXPECT_TRUE(process.started());
        const std::string depth = survey->read("s_dpt.csv");
        pipe = ::open(folder.path("dpt.csv").c_str(), O_WRONLY);
        EXPECT_GE(pipe, 0);
        const std::size_t firstLines = depth.find('\n', 100000) + 1;
        EXPECT_EQ(::write(pipe, depth.data(), firstLines), static_cast<ssize_t>(firstLines));
        const auto deadline = Clock::now() + std::chrono::seconds(20);
        while (folder.temporaryFiles().empty() && Clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        EXPECT_FALSE(folder.temporaryFiles().empty());
        return process;
    }

    // Sends signal once and waits for the process to end by itself, as a user who pressed Ctrl-C
    // waits; then closes the pipe it read. Its exit code; nothing when it did not end within a
    // generous time, after which the signal goes again, as the user would press Ctrl-C again.
    std::optional<int> stopWith(Process& process, int signal) {
        process.signal(signal);
        const std::optional<int> exitCode = process.endedWithin(kGenerousWait);
        if (!exitCode) process.signal(signal);
        ::close(pipe);
        pipe = -1;
        return exitCode;
    }

    void TearDown() override {
        if (pipe >= 0) ::close(pipe);
    }

    static std::string reference(const char* draft, const char* extension) {
        return survey->read(std::string("ref") + draft + extension);
    }

    static testing::TempFolder* survey;
    static Clock::duration exportTime;
    testing::TempFolder folder;
    int pipe = -1;  // the writing end of a stalled depth file
};

testing::TempFolder* ProcessFaultTest::survey = nullptr;
Clock::duration ProcessFaultTest::exportTime{};

// Killed at any moment, an export leaves each output either as the run before left it or whole.
TEST_F(ProcessFaultTest, KilledAtAnyMomentLeavesEachOutputOldOrWhole) {
    std::mt19937 random(7);
    std::uniform_int_distribution<long long> moment(
        0, std::chrono::duration_cast<std::chrono::microseconds>(exportTime).count() * 3 / 2);
    for (int kill = 0; kill < 8; ++kill) {
        folder.write("o.raw", reference("10", ".raw"));
        folder.write("o.bin", reference("10", ".bin"));
        const auto delay = std::chrono::microseconds(moment(random));
        SCOPED_TRACE("killed after " + std::to_string(delay.count()) + " us");
        Process process(exportInto("o", "20"), folder.path("out.txt"), folder.path("err.txt"));
        ASSERT_TRUE(process.started());
        std::this_thread::sleep_for(delay);
        process.signal(SIGKILL);
        process.wait();

        const std::string bin = folder.read("o.bin");
        EXPECT_TRUE(bin == reference("10", ".bin") || bin == reference("20", ".bin")) << bin.size() << " bytes";
        EXPECT_EQ(folder.read("o.raw"), reference("20", ".raw"));  // the raw survey file is the same for both drafts
        for (const auto& entry : fs::directory_iterator(folder.root())) {
            const std::string name = entry.path().filename().string();
            EXPECT_TRUE(name == "o.raw" || name == "o.bin" || name.starts_with("s_") || name == "out.txt" ||
                        name == "err.txt" || IsTemporaryName(name))
                << name;
            if (IsTemporaryName(name)) fs::remove(entry.path());
        }
    }
}

// Ctrl-C, SIGTERM, a closed terminal (SIGHUP), SIGQUIT or a soft CPU time limit (SIGXCPU) while
// the depth file is still arriving through a pipe: the export stops at once, while the pipe stays
// open, removes its unfinished files and says so, and the previous outputs stay.
TEST_F(ProcessFaultTest, InterruptedExportStopsCleanlyWithTheSignalsExitCode) {
    for (const int signal : {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGXCPU}) {
        SCOPED_TRACE(signal);
        Process process = startWithStalledDepthFile();
        const std::optional<int> exitCode = stopWith(process, signal);

        EXPECT_EQ(exitCode, 128 + signal);
        EXPECT_EQ(folder.read("out.txt"), "Export Stopped\n");
        EXPECT_NE(folder.read("err.txt").find("nothing was replaced for the unfinished pair"), std::string::npos)
            << folder.read("err.txt");
        EXPECT_EQ(folder.read("o.raw"), "previous raw survey file");
        EXPECT_EQ(folder.read("o.bin"), "previous sounding file");
        EXPECT_EQ(folder.temporaryFiles(), std::vector<std::string>{});
    }
}

// A second signal ends the process at once, and still removes its unfinished files. The process
// is held while both signals come, so the second comes before the first could end the export: it
// ends with no word of a stop on stdout.
TEST_F(ProcessFaultTest, SecondSignalEndsTheExportAtOnceAndRemovesItsUnfinishedFiles) {
    for (const auto& [first, second] : {std::pair{SIGHUP, SIGINT}, std::pair{SIGINT, SIGQUIT},
                                       std::pair{SIGQUIT, SIGTERM}, std::pair{SIGTERM, SIGHUP}}) {
        SCOPED_TRACE(std::to_string(first) + " then " + std::to_string(second));
        Process process = startWithStalledDepthFile();
        process.hold();
        process.signal(first);
        process.signal(second);
        process.signal(SIGCONT);
        const std::optional<int> exitCode = process.endedWithin(kGenerousWait);
        ::close(pipe);
        pipe = -1;

        // Which of the two the process took first is the system's choice.
        EXPECT_TRUE(exitCode == 128 + first || exitCode == 128 + second) << exitCode.value_or(-1);
        EXPECT_EQ(folder.read("out.txt"), "");
        EXPECT_EQ(folder.read("o.raw"), "previous raw survey file");
        EXPECT_EQ(folder.read("o.bin"), "previous sounding file");
        EXPECT_EQ(folder.temporaryFiles(), std::vector<std::string>{});
    }
}

// The address sanitizer, as g++ and clang each say it is on.
#if defined(__SANITIZE_ADDRESS__)
#define OSTREL_ADDRESS_SANITIZER
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define OSTREL_ADDRESS_SANITIZER
#endif
#endif

// A limit the shell set on the export ends it as a failed pair, with the reason, exit code 1, the
// previous outputs as they were and no unfinished file: a file size limit (ulimit -f) fails the
// write that passes it, a limit on memory that leaves no room for a thread's stack (ulimit -v, with
// a large stack size) fails the position conversion's thread.
TEST_F(ProcessFaultTest, LimitsEndTheExportAsAFailedPair) {
    const struct {
        const char* limits;
        const char* status;  // the first line on stdout, or empty for either output's error
        const char* reason;
    } cases[] = {
        {"ulimit -f 1000", "", "File too large"},
#ifndef OSTREL_ADDRESS_SANITIZER  // the address sanitizer reserves more memory than any such limit
        {"ulimit -s 4000000 && ulimit -v 2000000", "Raw Input Data Error", "no thread could be started"},
#endif
    };
    for (const auto& limited : cases) {
        SCOPED_TRACE(limited.limits);
        folder.write("o.raw", "previous raw survey file");
        folder.write("o.bin", "previous sounding file");
        std::vector<std::string> arguments{"/bin/sh", "-c", std::string(limited.limits) + " && exec \"$0\" \"$@\""};
        for (const std::string& argument : exportInto("o", "10")) arguments.push_back(argument);
        Process process(arguments, folder.path("out.txt"), folder.path("err.txt"));

        EXPECT_EQ(process.wait(), 1);
        const std::string out = folder.read("out.txt");
        if (*limited.status) EXPECT_EQ(out.substr(0, out.find('\n')), limited.status);
        else EXPECT_TRUE(out.starts_with("Bin Output Data Error") || out.starts_with("Raw Output Data Error")) << out;
        EXPECT_NE(folder.read("err.txt").find(limited.reason), std::string::npos) << folder.read("err.txt");
        EXPECT_EQ(folder.read("o.raw"), "previous raw survey file");
        EXPECT_EQ(folder.read("o.bin"), "previous sounding file");
        EXPECT_EQ(folder.temporaryFiles(), std::vector<std::string>{});
    }
}

// Started with stderr closed, as cron starts programs: the count mismatch message goes nowhere,
// never into the export list that took the free descriptor.
TEST_F(ProcessFaultTest, ClosedStandardErrorTakesNoOutputFile) {
    std::string shortPosition = survey->read("s_pos.csv");
    shortPosition.erase(shortPosition.rfind('\n', shortPosition.size() - 2) + 1);
    folder.write("short_pos.csv", shortPosition);
    folder.write("pos.log", "short_pos.csv\n");
    folder.write("dpt.log", "s_dpt.csv\n");
    Process process({OSTREL_CLI, folder.path("pos.log"), folder.path("dpt.log"), "L"}, folder.path("out.txt"), "");

    EXPECT_EQ(process.wait(), 3);
    EXPECT_EQ(folder.read("out.txt"), "Done\n");
    EXPECT_EQ(folder.read("L.log"), "L1.raw\r\n");
}

// Inspecting a pipe that delivers nothing: a signal ends the inspection with its exit code.
TEST_F(ProcessFaultTest, InspectionOfAStalledPipeStopsOnASignal) {
    for (const int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signal);
        fs::remove(folder.path("stalled.bin"));
        ASSERT_EQ(::mkfifo(folder.path("stalled.bin").c_str(), 0600), 0);
        Process process({OSTREL_CLI, "inspect", folder.path("stalled.bin")}, folder.path("out.txt"),
                        folder.path("err.txt"));
        pipe = ::open(folder.path("stalled.bin").c_str(), O_WRONLY);
        ASSERT_GE(pipe, 0);
        const std::optional<int> exitCode = stopWith(process, signal);

        EXPECT_EQ(exitCode, 128 + signal);
        EXPECT_EQ(folder.read("out.txt"), "");
        EXPECT_NE(folder.read("err.txt").find("stopped by signal"), std::string::npos) << folder.read("err.txt");
    }
}

// Two exports into one output at the same time: one at a time writes it, and one that finds the
// other writing fails at once and changes nothing; each file is whole and from one of them.
TEST_F(ProcessFaultTest, ConcurrentExportsIntoOneOutputNeverMixTheirRecords) {
    for (int race = 0; race < 3; ++race) {
        SCOPED_TRACE(race);
        Process first(exportInto("o", "10"), folder.path("out10.txt"), folder.path("err10.txt"));
        Process second(exportInto("o", "20"), folder.path("out20.txt"), folder.path("err20.txt"));
        const int firstExit = first.wait();
        const int secondExit = second.wait();
        EXPECT_TRUE(firstExit == 0 || secondExit == 0);
        for (const auto& [exit, err] : {std::pair{firstExit, "err10.txt"}, std::pair{secondExit, "err20.txt"}}) {
            EXPECT_TRUE(exit == 0 || exit == 1) << exit;
            if (exit == 1) {
                EXPECT_NE(folder.read(err).find("another export is writing o in this folder"), std::string::npos)
                    << folder.read(err);
            }
        }
        const std::string bin = folder.read("o.bin");
        EXPECT_TRUE(bin == reference("10", ".bin") || bin == reference("20", ".bin")) << bin.size() << " bytes";
        if (firstExit != 0) {
            EXPECT_EQ(bin, reference("20", ".bin"));
        }
        if (secondExit != 0) {
            EXPECT_EQ(bin, reference("10", ".bin"));
        }
        EXPECT_EQ(folder.read("o.raw"), reference("10", ".raw"));
        EXPECT_EQ(folder.temporaryFiles(), std::vector<std::string>{});
    }
}

// An export of outputs that another export is writing fails at once with exit code 1 and the
// reason, and leaves the folder as it was.
TEST_F(ProcessFaultTest, ExportOfLockedOutputsFailsAtOnce) {
    folder.write("o.raw", "previous raw survey file");
    folder.write("o.bin", "previous sounding file");
    OutputLock other;
    const std::string outputs[] = {folder.path("o.bin"), folder.path("o.raw")};
    ASSERT_EQ(other.take(outputs), OutputLock::Result::Taken);
    Process process(exportInto("o", "20"), survey->path("out.txt"), survey->path("err.txt"));
    ASSERT_TRUE(process.started());
    EXPECT_EQ(process.wait(), 1);
    EXPECT_EQ(survey->read("out.txt"), "Bin Output Data Error\n");
    const std::string err = survey->read("err.txt");
    EXPECT_NE(err.find("another export is writing o in this folder"), std::string::npos) << err;
    EXPECT_EQ(folder.read("o.raw"), "previous raw survey file");
    EXPECT_EQ(folder.read("o.bin"), "previous sounding file");
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder.root())) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{".o.bin.ostrelconv-lock", "o.bin", "o.raw", "s_dpt.csv", "s_pos.csv"}));
}

// A standard output that takes nothing fails the run; the files are still written whole.
TEST_F(ProcessFaultTest, StandardOutputOnAFullDiskFailsTheRun) {
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    Process process(exportInto("o", "20"), "/dev/full", folder.path("err.txt"));
    ASSERT_TRUE(process.started());
    EXPECT_EQ(process.wait(), 1);
    EXPECT_NE(folder.read("err.txt").find("cannot write to standard output"), std::string::npos);
    EXPECT_EQ(folder.read("o.bin"), reference("20", ".bin"));

    Process inspect({OSTREL_CLI, "inspect", "--json", folder.path("o.bin")}, "/dev/full", folder.path("err.txt"));
    EXPECT_EQ(inspect.wait(), 1);
}

}  // namespace
}  // namespace ostrel
