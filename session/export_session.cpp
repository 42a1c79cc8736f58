#include "session/export_session.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <utility>

#include "export/status_throttle.h"
#include "files/stop_wake.h"

namespace ostrel::session {

// The export's side of the session, on the export's thread: the status line at the pace of
// StatusThrottle, the stop request, and the wait for the count mismatch box.
class ExportSession::Progress : public ExportProgress {
public:
    explicit Progress(ExportSession& session) : session_(session) {}

    void status(std::string_view text) override {
        latest_.assign(text);
        statusSet_ = true;
        // A window busy painting gets no queue of statuses it will never show: at most one is on
        // its way, and it shows the text current when it was sent.
        if (!throttle_.due() || statusOnItsWay_.exchange(true)) return;
        session_.postToWindow([text = latest_](ExportSession& session) {
            session.progress_->statusOnItsWay_ = false;
            session.window_.showStatus(ProgressStatus(text));
        });
    }

    bool stopRequested() const override { return stop_.load(std::memory_order_relaxed); }

    void countMismatch(const PairCounts& counts, std::string_view pair) override {
        // The box must not hide what the status line has come to say.
        if (statusSet_) {
            session_.postToWindow(
                [text = latest_](ExportSession& session) { session.window_.showStatus(ProgressStatus(text)); });
        }
        {
            const std::lock_guard lock(mutex_);
            boxOpen_ = true;
        }
        session_.postToWindow(
            [box = CountMismatchBox(counts, pair)](ExportSession& session) { session.window_.showCountMismatch(box); });
        std::unique_lock lock(mutex_);
        dismissed_.wait(lock, [this] { return !boxOpen_ || stop_; });
    }

    void requestStop() {
        {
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
    StatusThrottle throttle_;
    std::string latest_;
    bool statusSet_ = false;
    std::atomic<bool> statusOnItsWay_{false};
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::condition_variable dismissed_;
    bool boxOpen_ = false;
};

ExportSession::ExportSession(ExportWindow& window, Post post)
    : window_(window), post_(std::move(post)), self_(std::make_shared<ExportSession*>(this)) {}

ExportSession::~ExportSession() {
    if (!worker_.joinable()) return;
    requestStop();
    worker_.join();
}

bool ExportSession::start(ExportRequest request) {
    if (running_) return false;
    running_ = true;
    questionOpen_ = false;
    closeWhenStopped_ = false;
    progress_ = std::make_unique<Progress>(*this);
    ClearStopWake();
    worker_ = std::thread([this, request = std::move(request)] {
        postToWindow([report = Export(request, *progress_)](ExportSession& session) { session.finish(report); });
    });
    return true;
}

bool ExportSession::start(const FormFields& fields) {
    return start(PairRequestOf(fields, {}));
}

void ExportSession::planDay(const FormFields&) {}

bool ExportSession::canSaveReport() const {
    return false;
}

bool ExportSession::saveReport(const std::string&, std::string& detail) {
    detail.clear();
    return false;
}

void ExportSession::requestStop() {
    if (running_) progress_->requestStop();
}

void ExportSession::countMismatchDismissed() {
    if (running_) progress_->boxDismissed();
}

bool ExportSession::closeRequested() {
    if (!running_) return true;
    if (!questionOpen_ && !closeWhenStopped_) {
        questionOpen_ = true;
        window_.askToStopExport(StopExportQuestion());
    }
    return false;
}

void ExportSession::answerStopQuestion(bool stop) {
    // An export that ended while the question was open has closed it: the answer comes too late.
    if (!std::exchange(questionOpen_, false) || !stop) return;
    closeWhenStopped_ = true;
    requestStop();
}

void ExportSession::postToWindow(std::function<void(ExportSession&)> call) {
    post_([alive = std::weak_ptr<ExportSession*>(self_), call = std::move(call)] {
        if (const std::shared_ptr<ExportSession*> session = alive.lock()) call(**session);
    });
}

// Only a stop the user chose on closing closes the window: an export that ended otherwise first
// shows how.
void ExportSession::finish(const ExportReport& report) {
    worker_.join();
    running_ = false;
    if (std::exchange(questionOpen_, false)) window_.closeStopQuestion();
    if (const auto status = EndStatus(report)) window_.showStatus(*status);
    window_.exportFinished(report);
    if (std::exchange(closeWhenStopped_, false) && report.outcome == ExportReport::Outcome::Stopped) {
        window_.closeWindow();
        return;
    }
    if (const auto box = InvalidSettingBox(report)) window_.showInvalidSetting(*box);
    if (const auto box = WarningsBox(report)) window_.showWarnings(*box);
}

}  // namespace ostrel::session
