/*
 * Runs an export on a worker thread and day plans on a planner thread, and turns what both report
 * into calls on the window's thread. A run goes from start through launch to the worker, whose
 * Progress posts statuses, rows and boxes; the last callable posted is finish, which joins the
 * worker and shows the outcome. The result rows and the session's flags change on the window's
 * thread alone and need no lock. What the threads share sits in Progress and Planner, behind a
 * mutex or in atomics.
 */
#include "session/export_session.h"

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <random>
#include <sstream>
#include <system_error>
#include <utility>

#include "conversion/failure_detail.h"
#include "export/status_throttle.h"
#include "files/file_system.h"
#include "files/open_file.h"
#include "files/output_file.h"
#include "files/paths.h"
#include "files/run_files.h"
#include "files/stop_wake.h"
#include "files/system_error.h"
#include "text/messages.h"

namespace ostrel::session {

// The export's side of the session, on the export's thread: the status line at the pace of
// StatusThrottle, the stop request, the wait for the count mismatch box, and the pairs of the
// results list.
class ExportSession::Progress : public ExportProgress {
public:
    // A folder run shows no box: its pairs' rows keep what a box would say.
    Progress(ExportSession& session, RunKind kind, std::string surveyFolder, std::string outputFolder)
        : session_(session),
          kind_(kind),
          surveyFolder_(std::move(surveyFolder)),
          outputFolder_(std::move(outputFolder)) {}

    void status(std::string_view text) override {
        latest_.assign(text);
        statusSet_ = true;
        // A window busy painting gets no queue of statuses it will never show: at most one is on
        // its way, and it shows the text current when it was sent.
        if (!throttle_.due() || statusOnItsWay_.exchange(true)) return;
        // The text is copied into the callable because the export's thread may overwrite latest_
        // before the window gets to it.
        session_.postToWindow([text = latest_](ExportSession& session) {
            // progress_ is still the object that posted this: finish comes later in the queue, and
            // no new run replaces progress_ before finish.
            session.progress_->statusOnItsWay_ = false;
            session.window_.showStatus(ProgressStatus(text));
            session.progressInRow(text);
        });
    }

    // Relaxed order is enough, since no other data is published through the flag.
    bool stopRequested() const override { return stop_.load(std::memory_order_relaxed); }

    void dayPlanned(const DayPlan& plan) override {
        // Heading and rows are built here, on the export's thread, so the callable keeps no
        // reference to plan.
        session_.postToWindow([heading = PlanHeading(plan, outputFolder_),
                               rows = PlanRows(plan, surveyFolder_)](ExportSession& session) mutable {
            session.dayPlanned(std::move(heading), std::move(rows));
        });
    }

    void pairStarted(std::string_view line, std::string_view position, std::string_view depth) override {
        ResultRow row;
        row.kind = kind_ == RunKind::Folder ? ResultRow::Kind::Line : ResultRow::Kind::Pair;
        row.state = ResultRow::State::Converting;
        row.name = line;
        row.position = position;
        row.depth = depth;
        row.result = message::kConverting;
        session_.postToWindow(
            [row = std::move(row)](ExportSession& session) mutable { session.pairStarted(std::move(row)); });
    }

    void pairEnded(const PairRecord& pair) override {
        session_.postToWindow([pair](ExportSession& session) { session.pairEnded(pair); });
    }

    void countMismatch(const PairCounts& counts, std::string_view pair) override {
        if (kind_ == RunKind::Folder) return;
        // The box must not hide what the status line has come to say.
        if (statusSet_) {
            session_.postToWindow(
                [text = latest_](ExportSession& session) { session.window_.showStatus(ProgressStatus(text)); });
        }
        {
            // Set before the box is posted: a modal box can be dismissed at once, and setting the
            // flag after that would leave the export waiting for a dismissal already given.
            const std::lock_guard lock(mutex_);
            boxOpen_ = true;
        }
        session_.postToWindow(
            [box = CountMismatchBox(counts, pair)](ExportSession& session) { session.window_.showCountMismatch(box); });
        std::unique_lock lock(mutex_);
        // The condition is checked before sleeping, so a dismissal or stop that came earlier ends
        // the wait at once. A stop ends it even with the box still open, which lets the destructor
        // join the worker.
        dismissed_.wait(lock, [this] { return !boxOpen_ || stop_; });
    }

    void requestStop() {
        {
            // stop_ is atomic, yet it is set under the mutex: otherwise it could change between
            // the waiting thread's check and its sleep, and the notification would be lost.
            const std::lock_guard lock(mutex_);
            stop_ = true;
        }
        WakeStoppedWaits();
        dismissed_.notify_all();
    }

    void boxDismissed() {
        {
            const std::lock_guard lock(mutex_);
            boxOpen_ = false;
        }
        dismissed_.notify_all();
    }

private:
    ExportSession& session_;
    const RunKind kind_;
    const std::string surveyFolder_;
    const std::string outputFolder_;
    // The throttle, latest_ and statusSet_ are used on the export's thread only, so they need no
    // lock.
    StatusThrottle throttle_;
    std::string latest_;
    bool statusSet_ = false;
    // True from the posting of a status until the window's thread takes it up.
    std::atomic<bool> statusOnItsWay_{false};
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::condition_variable dismissed_;
    bool boxOpen_ = false;
};

// Plans the day of the fields asked for last, on a thread of its own: a newer call stops the
// plan under way, whose result is then never shown.
class ExportSession::Planner {
public:
    explicit Planner(ExportSession& session) : session_(session), thread_([this] { planAsAsked(); }) {}

    // quit_ also makes Superseded report a stop, so a plan under way can end early; the join waits
    // until it has.
    ~Planner() {
        {
            const std::lock_guard lock(mutex_);
            quit_ = true;
        }
        asked_.notify_all();
        thread_.join();
    }
    Planner(const Planner&) = delete;
    Planner& operator=(const Planner&) = delete;

    // The plan of call: the fields, or none to stop the plan under way.
    void ask(std::uint64_t call, std::optional<FormFields> fields) {
        {
            const std::lock_guard lock(mutex_);
            // A request not yet picked up is overwritten: after quick calls 5, 6 and 7 the thread
            // may plan only 7. Without fields the thread goes back to sleep, but the new call
            // number still stops the plan under way.
            fields_ = std::move(fields);
            call_ = call;
        }
        asked_.notify_all();
    }

private:
    // The plan of one call stops once a newer call has come.
    class Superseded : public StopRequest {
    public:
        Superseded(const Planner& planner, std::uint64_t call) : planner_(planner), call_(call) {}
        // Read without the mutex, from the middle of planning, which is why call_ and quit_ are
        // atomic.
        bool stopRequested() const override { return planner_.call_.load() != call_ || planner_.quit_.load(); }

    private:
        const Planner& planner_;
        const std::uint64_t call_;
    };

    void planAsAsked() {
        for (;;) {
            std::unique_lock lock(mutex_);
            asked_.wait(lock, [this] { return quit_ || fields_; });
            if (quit_) return;
            const FormFields fields = std::move(*fields_);
            fields_.reset();
            // Taken under the same lock as the fields, so the number belongs to them even if ask
            // runs right after the unlock.
            const std::uint64_t call = call_;
            // Released for the planning itself, or ask would block the window's thread until the
            // plan was done.
            lock.unlock();
            plan(fields, call);
        }
    }

    void plan(const FormFields& fields, std::uint64_t call) {
        std::string heading;
        std::vector<ResultRow> rows;
        // Fields that name no day folder leave heading and rows empty, and posting those clears
        // the list.
        if (AsksForDayFolder(fields)) {
            const std::string folder = DayFolderOf(fields);
            const DayPlanning planning = PlanSurveyDay({folder, fields.includeSubfolders}, Superseded(*this, call));
            if (planning.stopped) return;
            // A failure's text takes the place of the heading.
            heading = planning.failure.empty() ? PlanHeading(planning.plan, DayOutputFolder(fields)) : planning.failure;
            rows = PlanRows(planning.plan, folder);
        }
        session_.postToWindow(
            [call, heading = std::move(heading), rows = std::move(rows)](ExportSession& session) mutable {
                // Checked again on the window's thread, since the plan may have waited in the
                // queue: if it belongs to call 4 and launch has raised planCall_ to 5, it is
                // dropped.
                if (call == session.planCall_ && !session.running_)
                    session.showList(std::move(heading), std::move(rows));
            });
    }

    ExportSession& session_;
    std::mutex mutex_;
    std::condition_variable asked_;
    std::optional<FormFields> fields_;
    std::atomic<std::uint64_t> call_{0};
    std::atomic<bool> quit_{false};
    // Declared last because the thread starts during construction and uses the members above at
    // once.
    std::thread thread_;
};

ExportSession::ExportSession(ExportWindow& window, Post post, std::string scratchFolder)
    : window_(window),
      post_(std::move(post)),
      scratchFolder_(std::move(scratchFolder)),
      self_(std::make_shared<ExportSession*>(this)) {}

// Both threads end before any member is destroyed, as they post through the session. worker_ is
// joinable only from launch to finish, while running_ is true, so requestStop does reach the run.
// The record goes last, when no run can still be writing it.
ExportSession::~ExportSession() {
    planner_.reset();
    if (worker_.joinable()) {
        requestStop();
        worker_.join();
    }
    removeRecord();
}

bool ExportSession::start(const FormFields& fields) {
    if (running_) return false;
    if (AsksForDayFolder(fields)) {
        // Both folders are set before launch, which copies them into the new Progress.
        surveyFolder_ = DayFolderOf(fields);
        outputFolder_ = DayOutputFolder(fields);
        FolderRequest request = FolderRequestOf(fields, newRecord(RunKind::Folder));
        return launch(RunKind::Folder, [request = std::move(request)](ExportProgress& progress) {
            return ExportFolder(request, progress);
        });
    }
    const RunKind kind = AsksForCatalogs(fields) ? RunKind::Catalogs : RunKind::Pair;
    ExportRequest request = PairRequestOf(fields, newRecord(kind));
    // A pair's or catalogs' rows come as their pairs start.
    postToWindow([](ExportSession& session) { session.showList({}, {}); });
    // The clearing of the list is queued before the worker exists, so it comes ahead of the rows
    // the run posts.
    return launch(kind, [request = std::move(request)](ExportProgress& progress) { return Export(request, progress); });
}

// Neither clears the list nor makes a record. As the run counts as a single pair, finish leaves no
// report to save.
bool ExportSession::start(ExportRequest request) {
    if (running_) return false;
    return launch(RunKind::Pair,
                  [request = std::move(request)](ExportProgress& progress) { return Export(request, progress); });
}

// Callers check running_ first. The previous worker must have been joined by finish, because
// assigning to a joinable std::thread terminates the program.
bool ExportSession::launch(RunKind kind, Run run) {
    running_ = true;
    questionOpen_ = false;
    closeWhenStopped_ = false;
    runKind_ = kind;
    convertingRow_.reset();
    nextLineRow_ = 0;
    // A plan still under way would show over the run's rows.
    ++planCall_;
    if (planner_) planner_->ask(planCall_, std::nullopt);
    runPlanned_ = false;
    progress_ = std::make_unique<Progress>(*this, kind, surveyFolder_, outputFolder_);
    // Done before the thread starts, so that the new run does not begin under a wake left by an
    // earlier stop.
    ClearStopWake();
    worker_ = std::thread([this, run = std::move(run)] {
        // The run is carried out while the callable is being built, so finish is queued after
        // everything the run itself posted.
        postToWindow([report = run(*progress_)](ExportSession& session) { session.finish(report); });
    });
    return true;
}

std::string ExportSession::newRecord(RunKind kind) {
    removeRecord();
    if (kind == RunKind::Pair) return {};
    std::error_code error;
    // The system's folder is looked up only when no scratch folder was given; otherwise error
    // stays clear.
    const std::string folder =
        scratchFolder_.empty() ? Utf8Path(std::filesystem::temp_directory_path(error)) : scratchFolder_;
    // Without a folder for it the run keeps no record, rather than one in the current folder.
    if (error || folder.empty()) return {};
    std::random_device random;
    std::ostringstream name;
    // Two random numbers make it unlikely that sessions sharing the folder pick the same name.
    name << "ostrelconv-run-" << std::hex << random() << random() << ".json";
    recordPath_ = JoinPath(folder, name.str());
    return recordPath_;
}

void ExportSession::removeRecord() {
    if (!recordPath_.empty()) RemoveFile(recordPath_);
    recordPath_.clear();
    recordKept_ = false;
}

void ExportSession::requestStop() {
    // progress_ stays in place after its run has ended, so running_ and not the pointer tells
    // whether there is anything to stop.
    if (running_) progress_->requestStop();
}

void ExportSession::countMismatchDismissed() {
    if (running_) progress_->boxDismissed();
}

bool ExportSession::closeRequested() {
    if (!running_) return true;
    if (!questionOpen_ && !closeWhenStopped_) {
        // Set before asking: a modal window answers within the call, and answerStopQuestion
        // ignores an answer while the flag is false.
        questionOpen_ = true;
        window_.askToStopExport(StopExportQuestion());
    }
    // Also returned when the answer was to stop: the window closes later, when finish calls
    // closeWindow.
    return false;
}

void ExportSession::answerStopQuestion(bool stop) {
    // An export that ended while the question was open has closed it: the answer comes too late.
    if (!std::exchange(questionOpen_, false) || !stop) return;
    closeWhenStopped_ = true;
    requestStop();
}

void ExportSession::planDay(const FormFields& fields) {
    if (running_) return;
    if (!planner_) planner_ = std::make_unique<Planner>(*this);
    // Raising the number first also rules out an older plan that is finished but still in the
    // queue.
    planner_->ask(++planCall_, fields);
}

bool ExportSession::canSaveReport() const {
    return recordKept_;
}

bool ExportSession::saveReport(const std::string& path, std::string& detail) {
    if (!recordKept_) {
        detail = message::kNoRunReport;
        return false;
    }
    // Opened before the output is created, so an unreadable record leaves path untouched.
    std::FILE* record = OpenFile(recordPath_, "rb");
    if (!record) {
        detail = SystemDetail(message::kCannotRead, message::kRunReportName, recordPath_, LastSystemError());
        return false;
    }
    RunFiles files;
    // Named as an input so that createOutput refuses a path that is the record itself.
    files.addInput(recordPath_);
    files.addOutput(path);
    OutputFile report;
    bool read = true;
    if (files.createOutput(report, path)) {
        char bytes[1 << 16];
        std::size_t count = 0;
        while ((count = std::fread(bytes, 1, sizeof bytes, record)) > 0) report.write({bytes, count});
        // fread gives 0 both at the end of the file and on an error; ferror tells them apart.
        read = !std::ferror(record);
    }
    std::fclose(record);
    if (!report.pending()) {
        detail = CreateFailureDetail(message::kRunReportName, path, files, report);
        return false;
    }
    if (!read) {
        // Part of a record must not be put in place at path.
        report.discard();
        detail = SystemDetail(message::kCannotRead, message::kRunReportName, recordPath_, 0);
        return false;
    }
    if (!report.commit()) {
        detail = SystemDetail(message::kCannotWrite, message::kRunReportName, path, report.error());
        return false;
    }
    return true;
}

void ExportSession::postToWindow(std::function<void(ExportSession&)> call) {
    // The shared pointer holds only the session's address and does not keep the session alive.
    // Locking it on the window's thread, where the session is also destroyed, means the session
    // cannot go between the check and the call.
    post_([alive = std::weak_ptr<ExportSession*>(self_), call = std::move(call)] {
        if (const std::shared_ptr<ExportSession*> session = alive.lock()) call(**session);
    });
}

void ExportSession::showList(std::string heading, std::vector<ResultRow> rows) {
    // Clearing a list that is already empty, under the same heading, sends the window no reset.
    if (results_.empty() && rows.empty() && results_.heading() == heading) return;
    results_.reset(std::move(heading), std::move(rows));
    window_.resultsReset();
}

void ExportSession::dayPlanned(std::string heading, std::vector<ResultRow> rows) {
    // Tells endRows that the rows in the list are this run's own and not those of an earlier plan.
    runPlanned_ = true;
    results_.reset(std::move(heading), std::move(rows));
    window_.resultsReset();
}

void ExportSession::pairStarted(ResultRow row) {
    if (runKind_ == RunKind::Folder) {
        // The lines convert in the order of the plan, whose rows come first.
        if (nextLineRow_ >= results_.rows().size()) return;
        // With nextLineRow_ at 2 this pair takes row 2 and the next one row 3. The rows from
        // nextLineRow_ on are those not yet started, which endRows relies on.
        convertingRow_ = nextLineRow_++;
        // The planned row keeps its other fields; only state and result are taken from the new
        // one.
        ResultRow& line = results_.row(*convertingRow_);
        line.state = row.state;
        line.result = std::move(row.result);
    } else {
        convertingRow_ = results_.add(std::move(row));
    }
    window_.resultRowChanged(*convertingRow_);
}

void ExportSession::progressInRow(const std::string& status) {
    if (!convertingRow_) return;
    ResultRow& row = results_.row(*convertingRow_);
    // convertingRow_ still names the row after its pair has ended, and a status arriving then must
    // not overwrite the result.
    if (row.state != ResultRow::State::Converting) return;
    row.result = std::string(message::kConverting) + " " + status;
    window_.resultRowChanged(*convertingRow_);
}

void ExportSession::pairEnded(const PairRecord& pair) {
    // A single pair has no row.
    if (!convertingRow_) return;
    RecordPairEnd(results_.row(*convertingRow_), pair);
    window_.resultRowChanged(*convertingRow_);
}

// Only a stop the user chose on closing closes the window: an export that ended otherwise first
// shows how.
void ExportSession::finish(const ExportReport& report) {
    // Posting this call was the worker's last act, so the join is short. It must come before
    // another start, which assigns worker_.
    worker_.join();
    running_ = false;
    // The file is looked for because a run can end without having written its record.
    recordKept_ = runKind_ != RunKind::Pair && KindOfFile(recordPath_) == FileKind::Regular;
    endRows(report);
    // The flag is cleared before the window is called, so an answer given from within that call is
    // ignored.
    if (std::exchange(questionOpen_, false)) window_.closeStopQuestion();
    if (const auto status = EndStatus(report)) window_.showStatus(*status);
    window_.exportFinished(report);
    if (std::exchange(closeWhenStopped_, false) && report.outcome == ExportReport::Outcome::Stopped) {
        window_.closeWindow();
        // Leaves at once: closing the window may destroy the session, after which no member can be
        // used.
        return;
    }
    if (const auto box = InvalidSettingBox(report)) window_.showInvalidSetting(*box);
    // A folder run's warnings stay in its rows.
    if (runKind_ == RunKind::Folder) return;
    if (const auto box = WarningsBox(report)) window_.showWarnings(*box);
}

// The lines of a folder run that did not come to convert say so, and the heading gives the run's
// summary.
void ExportSession::endRows(const ExportReport& report) {
    // If the run ended before its plan was shown, the list does not hold its rows and is left
    // alone.
    if (runKind_ != RunKind::Folder || !runPlanned_) return;
    // When a run of 14 lines stops in its fifth, nextLineRow_ is 5 and rows 5 to 13 are marked;
    // the fifth line's own row, 4, is left to pairEnded.
    for (std::size_t row = nextLineRow_; row < results_.rows().size(); ++row) {
        ResultRow& line = results_.row(row);
        // The lines come first in the plan's rows, so the first row of another kind ends the
        // marking.
        if (line.kind != ResultRow::Kind::Line) break;
        line.state = ResultRow::State::NotConverted;
        line.result = message::kNotConverted;
        window_.resultRowChanged(row);
    }
    if (report.summary.empty()) return;
    results_.setHeading(report.summary + std::string(message::kOutputsGoInto) + outputFolder_);
    window_.resultsReset();
}

}  // namespace ostrel::session
