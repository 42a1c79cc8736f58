// The export session as a window sees it, driven without a display: the window's event queue is
// a queue of callables that the test runs, as a toolkit's event loop would.

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#ifndef _WIN32
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "session/export_session.h"
#include "support/recording_window.h"
#include "support/survey_files.h"
#include "support/temp_folder.h"

namespace ostrel::session {
namespace {

using namespace std::chrono_literals;
using testing::DepthFileOfLines;
using testing::EventQueue;
using testing::PositionFileOfLines;
using testing::RecordingWindow;
using Outcome = ExportReport::Outcome;

// Long enough for an export of a few lines to get anywhere, were it not waiting.
constexpr auto kWorkerWouldHaveGoneOn = 300ms;
constexpr auto kPatience = 20s;

class ExportSessionTest : public testing::TempFolderTest {
protected:
    ExportRequest singlePair(int positionLines, int depthLines) {
        ExportRequest request;
        request.positionInput = folder.write("pos.csv", PositionFileOfLines(positionLines));
        request.depthInput = folder.write("dpt.csv", DepthFileOfLines(depthLines));
        request.outputName = "line7";
        return request;
    }
    // Pair 1's counts differ (pos_cnt=1 snd_cnt=2), pair 2's agree.
    ExportRequest catalogsWithAMismatchFirst() {
        folder.write("p1.csv", PositionFileOfLines(2));
        folder.write("d1.csv", DepthFileOfLines(4));
        folder.write("p2.csv", PositionFileOfLines(3));
        folder.write("d2.csv", DepthFileOfLines(4));
        ExportRequest request;
        request.positionInput = folder.write("pos.log", "p1.csv\np2.csv\n");
        request.depthInput = folder.write("dpt.log", "d1.csv\nd2.csv\n");
        request.outputName = "line7";
        return request;
    }

    bool runUntilMismatchBox() {
        return queue.runUntil([this] { return !window.mismatchBoxes.empty(); }, kPatience);
    }
    bool runUntilEnded() {
        return queue.runUntil([this] { return window.ended; }, kPatience);
    }
    // Runs the window for a while; false when the export ended meanwhile.
    bool stillRunningAfterAWhile() {
        queue.runUntil([this] { return window.ended; }, kWorkerWouldHaveGoneOn);
        return !window.ended && session.isRunning();
    }

    EventQueue queue;
    RecordingWindow window;
    ExportSession session{window, [this](std::function<void()> call) { queue.post(std::move(call)); }};
};

TEST_F(ExportSessionTest, AnExportShowsItsStatusAndEndsOnTheWindowsThread) {
    const ExportRequest request = singlePair(3, 4);
    ASSERT_TRUE(session.start(request));
    EXPECT_TRUE(session.isRunning());
    EXPECT_FALSE(session.start(request));

    ASSERT_TRUE(runUntilEnded());

    EXPECT_FALSE(session.isRunning());
    EXPECT_EQ(window.report.outcome, Outcome::Done);
    ASSERT_FALSE(window.statuses.empty());
    EXPECT_EQ(window.statuses.back().text, "Done");
    EXPECT_EQ(window.calls.back(), "ended");
    EXPECT_TRUE(window.mismatchBoxes.empty());
    EXPECT_TRUE(folder.exists("line7.raw") && folder.exists("line7.bin"));
}

// Pair 1's box: the run waits at its point (after pair 1's status and export list line) until the
// box is dismissed, and pair 2 is converted only then.
TEST_F(ExportSessionTest, CountMismatchBoxHoldsTheExportUntilItIsDismissed) {
    ASSERT_TRUE(session.start(catalogsWithAMismatchFirst()));
    ASSERT_TRUE(runUntilMismatchBox());
    EXPECT_EQ(window.mismatchBoxes.front(), CountMismatchBox({1, 2}, "pair 1: p1.csv and d1.csv"));
    EXPECT_EQ(window.statuses.back().text, "1");

    EXPECT_TRUE(stillRunningAfterAWhile());
    EXPECT_FALSE(folder.exists("line72.raw"));
    EXPECT_FALSE(folder.exists("line72.bin"));

    session.countMismatchDismissed();
    ASSERT_TRUE(runUntilEnded());
    EXPECT_EQ(window.report.outcome, Outcome::Done);
    EXPECT_EQ(folder.read("line7.log"), "line71.raw\r\nline72.raw\r\n");
    EXPECT_EQ(window.mismatchBoxes.size(), 1u);
}

TEST_F(ExportSessionTest, StopWhileTheCountMismatchBoxIsOpenEndsTheWaitAndTheRun) {
    ASSERT_TRUE(session.start(catalogsWithAMismatchFirst()));
    ASSERT_TRUE(runUntilMismatchBox());

    session.requestStop();
    ASSERT_TRUE(runUntilEnded());

    EXPECT_EQ(window.report.outcome, Outcome::Stopped);
    EXPECT_EQ(window.statuses.back().text, "Export Stopped");
    EXPECT_EQ(folder.read("line7.log"), "line71.raw\r\n");
    EXPECT_FALSE(folder.exists("line72.raw"));
    EXPECT_TRUE(folder.temporaryFiles().empty());
}

// A position file much larger than its depth file: the depth conversion has finished and the pair
// waits for its position conversion, which reads a pipe the test writes. A stop ends the wait at
// the position conversion's next line, and neither output is put in place.
TEST_F(ExportSessionTest, StopWhileALargePairWaitsForItsPositionConversion) {
#ifdef _WIN32
    GTEST_SKIP() << "a pipe as the position file needs mkfifo";
#else
    ExportRequest request = singlePair(1, 4);
    ASSERT_EQ(::unlink(request.positionInput.c_str()), 0);
    ASSERT_EQ(::mkfifo(request.positionInput.c_str(), 0600), 0);
    ASSERT_TRUE(session.start(request));
    const int pipe = ::open(request.positionInput.c_str(), O_WRONLY);  // once the export reads it
    ASSERT_GE(pipe, 0);
    const auto write = [pipe](const std::string& text) {
        return ::write(pipe, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    };
    // More epochs than the scales hand over at once, so the depth conversion gets its scales.
    ASSERT_TRUE(write(PositionFileOfLines(2 * 4096 + 10)));
    EXPECT_TRUE(stillRunningAfterAWhile());

    // The position conversion reads in large blocks: lines keep coming until it has ended, which
    // it does at its next line only if the stop reaches it.
    session.requestStop();
    ASSERT_EQ(::fcntl(pipe, F_SETFL, O_NONBLOCK), 0);
    struct sigaction ignore = {}, before = {};
    ignore.sa_handler = SIG_IGN;
    ASSERT_EQ(::sigaction(SIGPIPE, &ignore, &before), 0);
    std::string lines;
    for (int epoch = 0; epoch < 100; ++epoch) lines += testing::PositionLine(epoch) + "\n";
    const auto until = std::chrono::steady_clock::now() + kPatience;
    while (!window.ended && std::chrono::steady_clock::now() < until) {
        write(lines);
        queue.runUntil([this] { return window.ended; }, 10ms);
    }
    ::close(pipe);
    ::sigaction(SIGPIPE, &before, nullptr);

    ASSERT_TRUE(window.ended);
    EXPECT_EQ(window.report.outcome, Outcome::Stopped);
    EXPECT_EQ(window.statuses.back().text, "Export Stopped");
    EXPECT_FALSE(folder.exists("line7.raw"));
    EXPECT_FALSE(folder.exists("line7.bin"));
    EXPECT_TRUE(folder.temporaryFiles().empty());
#endif
}

TEST_F(ExportSessionTest, ClosingWithoutAnExportClosesAtOnce) {
    EXPECT_TRUE(session.closeRequested());
    EXPECT_TRUE(window.calls.empty());
}

// The count mismatch box holds the run, so the question is open while it runs.
TEST_F(ExportSessionTest, ClosingDuringAnExportAsksOnceAndContinueLetsItEnd) {
    ASSERT_TRUE(session.start(singlePair(2, 4)));
    ASSERT_TRUE(runUntilMismatchBox());

    EXPECT_FALSE(session.closeRequested());
    EXPECT_FALSE(session.closeRequested());
    EXPECT_EQ(std::count(window.calls.begin(), window.calls.end(), "question"), 1);
    session.answerStopQuestion(false);
    session.countMismatchDismissed();
    ASSERT_TRUE(runUntilEnded());

    EXPECT_EQ(window.report.outcome, Outcome::Done);
    EXPECT_FALSE(window.closed);
    EXPECT_TRUE(session.closeRequested());
}

TEST_F(ExportSessionTest, StopExportEndsTheRunAndThenClosesTheWindow) {
    ASSERT_TRUE(session.start(catalogsWithAMismatchFirst()));
    ASSERT_TRUE(runUntilMismatchBox());

    EXPECT_FALSE(session.closeRequested());
    session.answerStopQuestion(true);
    EXPECT_FALSE(session.closeRequested());  // the stop is on its way: no second question
    ASSERT_TRUE(runUntilEnded());

    EXPECT_EQ(window.report.outcome, Outcome::Stopped);
    EXPECT_TRUE(window.closed);
    const std::vector<std::string> end(window.calls.end() - 3, window.calls.end());
    EXPECT_EQ(end, (std::vector<std::string>{"status Export Stopped", "ended", "close"}));
    EXPECT_EQ(std::count(window.calls.begin(), window.calls.end(), "question"), 1);
    EXPECT_TRUE(session.closeRequested());
}

// The question is closed for the user, the window shows the result and stays; an answer that
// comes afterwards changes nothing.
TEST_F(ExportSessionTest, ExportThatEndsWhileTheQuestionIsOpenClosesTheQuestionAndTheWindowStays) {
    ASSERT_TRUE(session.start(singlePair(2, 4)));
    ASSERT_TRUE(runUntilMismatchBox());
    EXPECT_FALSE(session.closeRequested());

    session.countMismatchDismissed();
    ASSERT_TRUE(runUntilEnded());
    session.answerStopQuestion(true);

    EXPECT_FALSE(window.questionOpen);
    EXPECT_FALSE(window.closed);
    EXPECT_EQ(window.report.outcome, Outcome::Done);
    const std::vector<std::string> end(window.calls.end() - 3, window.calls.end());
    EXPECT_EQ(end, (std::vector<std::string>{"question closed", "status Done", "ended"}));
    ASSERT_TRUE(session.start(singlePair(3, 4)));
    ASSERT_TRUE(queue.runUntil([this] { return !session.isRunning(); }, kPatience));
    EXPECT_EQ(window.report.outcome, Outcome::Done);
    EXPECT_FALSE(window.closed);
}

TEST_F(ExportSessionTest, InvalidSettingShowsItsBoxAfterTheEndAndKeepsTheStatusLine) {
    ExportRequest request = singlePair(3, 4);
    request.settings.draft = "1.5";
    ASSERT_TRUE(session.start(request));
    ASSERT_TRUE(runUntilEnded());

    EXPECT_EQ(window.calls, (std::vector<std::string>{"ended", "invalid setting box"}));
}

// A session that goes while its export runs stops it and waits for it; what the export posted
// afterwards reaches no window.
TEST_F(ExportSessionTest, SessionThatGoesDuringAnExportStopsItAndPostsNothingAfterwards) {
    EventQueue ownQueue;
    RecordingWindow ownWindow;
    {
        ExportSession own(ownWindow, [&](std::function<void()> call) { ownQueue.post(std::move(call)); });
        ASSERT_TRUE(own.start(catalogsWithAMismatchFirst()));
        ASSERT_TRUE(ownQueue.runUntil([&] { return !ownWindow.mismatchBoxes.empty(); }, kPatience));
    }
    const std::size_t callsBefore = ownWindow.calls.size();
    ownQueue.runUntil([] { return false; }, 50ms);
    EXPECT_EQ(ownWindow.calls.size(), callsBefore);
    EXPECT_FALSE(ownWindow.ended);
    EXPECT_FALSE(folder.exists("line72.raw"));
}

}  // namespace
}  // namespace ostrel::session
