/*
 * Export runs on a worker thread and calls status and countMismatch there; both pass their text to
 * the object's own thread as queued calls that emit the signals. While it runs, latest_ and
 * throttle_ belong to the worker, and mutex_ guards boxOpen_. report_ is complete once ended is
 * emitted.
 */
#include "app/export_runner.h"

#include <utility>

#include <QThread>

#include "app/core_text.h"

namespace ostrel::app {

ExportRunner::ExportRunner(QObject* parent) : QObject(parent) {}

ExportRunner::~ExportRunner() {
    if (!thread_) return;
    requestStop();
    thread_->wait();
    delete thread_;
}

void ExportRunner::start(ExportRequest request) {
    if (thread_) return;
    stop_ = false;
    throttle_ = StatusThrottle();
    thread_ = QThread::create([this, request = std::move(request)] { report_ = Export(request, *this); });
    connect(thread_, &QThread::finished, this, &ExportRunner::finish);
    thread_->start();
}

void ExportRunner::requestStop() {
    {
        // Without the lock, the change could fall between the waiter's check and its sleep, and
        // the wake-up would be lost.
        const std::lock_guard lock(mutex_);
        stop_ = true;
    }
    dismissed_.notify_all();
}

void ExportRunner::mismatchDismissed() {
    {
        const std::lock_guard lock(mutex_);
        boxOpen_ = false;
    }
    dismissed_.notify_all();
}

void ExportRunner::status(std::string_view text) {
    latest_.assign(text);
    if (throttle_.due()) showStatus(latest_);
}

void ExportRunner::countMismatch(const PairCounts& counts, std::string_view pair) {
    // The box must not hide what the status line has come to say.
    showStatus(latest_);
    std::unique_lock lock(mutex_);
    boxOpen_ = true;
    // The counts, and below them the pair of a catalog run.
    const QString text =
        FromCore(pair.empty() ? CountMismatchText(counts) : CountMismatchText(counts) + "\n" + std::string(pair));
    QMetaObject::invokeMethod(
        this, [this, text] { emit mismatchFound(text); }, Qt::QueuedConnection);
    // Waiting releases the mutex, so mismatchDismissed can take it. A stop ends the wait too, or
    // the destructor would block forever.
    dismissed_.wait(lock, [this] { return !boxOpen_ || stop_; });
}

void ExportRunner::showStatus(const std::string& text) {
    QMetaObject::invokeMethod(
        this, [this, shown = FromCore(text)] { emit statusChanged(shown); }, Qt::QueuedConnection);
}

void ExportRunner::finish() {
    // finished is emitted before the thread has quite ended, and a running QThread must not be
    // deleted.
    thread_->wait();
    delete thread_;
    thread_ = nullptr;
    emit ended();
}

}  // namespace ostrel::app
