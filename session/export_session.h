#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "export/export_command.h"
#include "session/export_view.h"
#include "session/form_request.h"
#include "session/results_list.h"

namespace ostrel::session {

// What a dialog's window does for an export session. The session calls these only on the
// window's own thread (through the Post it was given), never while the window is inside one of
// the session's own functions, except where said.
class ExportWindow {
public:
    virtual ~ExportWindow() = default;

    // Replace the status line's text and tooltip.
    virtual void showStatus(const StatusLine& status) = 0;

    // Show the count mismatch box. The export waits at its point of the run until the window
    // calls ExportSession::countMismatchDismissed(), which it may do before returning (a modal
    // box) or later (a box of its own).
    virtual void showCountMismatch(const BoxText& box) = 0;

    // Ask whether to stop the export and close the window (StopExportQuestion()). The window
    // answers with ExportSession::answerStopQuestion(), before returning (a modal box) or later.
    // Called from within ExportSession::closeRequested().
    virtual void askToStopExport(const StopQuestion& question) = 0;
    // The export ended while the question was open: close it without an answer. Comes before
    // exportFinished(); an answer given afterwards is ignored.
    virtual void closeStopQuestion() = 0;

    // The export has ended: the status line already shows how (showStatus came first, when the
    // report has a status). Enable the inputs again. Then come the boxes below, if any.
    virtual void exportFinished(const ExportReport& report) = 0;
    // A modal box after exportFinished, unless the window is closing (closeWindow): a setting
    // that is not valid; the export's warnings.
    virtual void showInvalidSetting(const BoxText& box) = 0;
    virtual void showWarnings(const BoxText& box) = 0;

    // The user chose to stop the export and close the window, and the export has stopped: close
    // it now. ExportSession::closeRequested() then says yes.
    virtual void closeWindow() = 0;

    // The results list (ExportSession::results()) was replaced as a whole: a day planned, a run
    // started or ended, the list cleared. Its heading may have changed too. Both come through
    // the window's queue, as everything above.
    virtual void resultsReset() = 0;
    // A row of the results list was added (row is then the old size) or changed.
    virtual void resultRowChanged(std::size_t row) = 0;
};

// Runs one export at a time on a thread of its own, so the window keeps painting while it works,
// and brings what the window must show onto the window's thread:
// - the status line, at the pace of StatusThrottle, with at most one status on its way at a time;
// - the count mismatch box, while the export waits at its point of the run until it is dismissed
//   (or the user asks to stop);
// - the end of the export, with its boxes;
// - closing the window during an export: it asks; Stop Export ends the run at its next line and
//   then closes the window; an export that ends while the question is open closes the question
//   and leaves the window open with its result;
// - the results list: a day's plan, made on a thread of its own, and each pair's row as it starts,
//   converts and ends.
//
// Made, used and destroyed on the window's thread.
class ExportSession {
public:
    // Puts a callable into the window's event queue, to be called on the window's thread in the
    // order posted. Called from the export's and the planning's threads. A callable that arrives
    // after the session is gone does nothing, so the queue may keep it or drop it.
    using Post = std::function<void(std::function<void()>)>;

    // The session keeps the record of its last run in scratchFolder (empty: the system's folder
    // for temporary files), as a file of its own that goes with the next run and with the session.
    ExportSession(ExportWindow& window, Post post, std::string scratchFolder = {});
    // Stops a running export at its next line and waits for it; nothing more reaches the window.
    ~ExportSession();
    ExportSession(const ExportSession&) = delete;
    ExportSession& operator=(const ExportSession&) = delete;

    // Starts the export the form's fields ask for; false, doing nothing, while one is running.
    // The window disables its inputs before.
    // - A day folder (AsksForDayFolder): every line of its plan, no box interrupting the run (a
    //   count mismatch goes to its row); the status line ends with the run's summary
    //   ("14 lines: 13 Done, 1 failed").
    // - A pair or two catalogs, as the Export command does; a catalog run's count mismatch boxes
    //   still come, and their pair's row keeps what they said.
    // A folder or catalog run's record is written to a temporary file the session owns, for
    // saveReport().
    bool start(const FormFields& fields);
    // The export of request, as it is (no record unless it names one).
    bool start(ExportRequest request);
    // From start until the window has been told exportFinished.
    bool isRunning() const { return running_; }

    // The export stops at its next line; the unfinished pair's files are not put in place. Also
    // ends a wait for the count mismatch box.
    void requestStop();
    // The count mismatch box that showCountMismatch asked for was dismissed.
    void countMismatchDismissed();

    // The user closes the window. True when it may close now (no export runs); otherwise the
    // window stays and is asked askToStopExport, unless the question is open or a stop is already
    // on its way.
    bool closeRequested();
    // The answer to askToStopExport: true for Stop Export.
    void answerStopQuestion(bool stop);

    // The results list: read it on the window's thread, after resultsReset / resultRowChanged.
    const ResultsList& results() const { return results_; }
    // Plans the day the fields name on a thread of its own, never blocking the window, and shows
    // the plan in the results list; a newer call supersedes an older one, whose plan never shows.
    // Fields that name no day folder clear the list. Does nothing while an export runs.
    void planDay(const FormFields& fields);

    // A folder or catalog run has ended and left its record.
    bool canSaveReport() const;
    // Saves the last run's record at path as a JSON report (the document ostrelconv-cli --report
    // writes), written beside it and put in place; false, with detail saying where and why, when
    // it cannot be.
    bool saveReport(const std::string& path, std::string& detail);

private:
    class Progress;
    class Planner;
    enum class RunKind { Pair, Catalogs, Folder };
    using Run = std::function<ExportReport(ExportProgress&)>;

    bool launch(RunKind kind, Run run);
    // A new record for the run of that kind, the previous one removed; empty for a single pair,
    // which keeps none.
    std::string newRecord(RunKind kind);
    void removeRecord();
    // call, on the window's thread, unless the session is gone by then.
    void postToWindow(std::function<void(ExportSession&)> call);
    void showList(std::string heading, std::vector<ResultRow> rows);
    // What the export's thread says of its pairs, on the window's thread.
    void dayPlanned(std::string heading, std::vector<ResultRow> rows);
    void pairStarted(ResultRow row);
    void progressInRow(const std::string& status);
    void pairEnded(const PairRecord& pair);
    void finish(const ExportReport& report);
    void endRows(const ExportReport& report);

    ExportWindow& window_;
    Post post_;
    std::string scratchFolder_;
    ResultsList results_;
    // Posted callables hold it weakly: they do nothing once the session is gone.
    std::shared_ptr<ExportSession*> self_;
    std::unique_ptr<Progress> progress_;
    std::thread worker_;
    bool running_ = false;
    bool questionOpen_ = false;
    bool closeWhenStopped_ = false;

    RunKind runKind_ = RunKind::Pair;
    std::string surveyFolder_;  // of the last folder run
    std::string outputFolder_;
    bool runPlanned_ = false;  // the folder run under way or ended last has shown its plan
    std::string recordPath_;   // the record of the run under way or ended last; empty for none
    bool recordKept_ = false;  // the run ended and its record is there
    // The row of the pair converting now, and of a folder run's next line.
    std::optional<std::size_t> convertingRow_;
    std::size_t nextLineRow_ = 0;

    // The plan asked for last: a plan of an older call, or from before an export, never shows.
    std::uint64_t planCall_ = 0;
    std::unique_ptr<Planner> planner_;  // made by the first planDay
};

}  // namespace ostrel::session
