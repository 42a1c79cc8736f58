#pragma once

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>

#include <QObject>
#include <QString>

#include "export/export_command.h"
#include "export/status_throttle.h"

class QThread;

namespace ostrel::app {

// Runs an export on a thread of its own, so the window keeps painting and moving while it works.
// Its status line reaches the window through the event loop, at the pace of StatusThrottle; a
// count mismatch is shown by the window while the export waits for the box to be dismissed, at the
// point of the run where it belongs.
class ExportRunner : public QObject, private ExportProgress {
    Q_OBJECT

public:
    explicit ExportRunner(QObject* parent = nullptr);
    // Stops a running export at its next line and waits for it.
    ~ExportRunner() override;

    void start(ExportRequest request);
    bool isRunning() const { return thread_ != nullptr; }
    // Asks the running export to stop at its next line; the unfinished pair's files are not put
    // in place.
    void requestStop();
    // The count mismatch box that mismatchFound asked for was dismissed.
    void mismatchDismissed();
    // The report of the export that ended last.
    const ExportReport& report() const { return report_; }

signals:
    void statusChanged(const QString& text);
    // Show the count mismatch box, then call mismatchDismissed().
    void mismatchFound(const QString& text);
    void ended();

private:
    // Called by the export on its own thread.
    void status(std::string_view text) override;
    bool stopRequested() const override { return stop_.load(std::memory_order_relaxed); }
    void countMismatch(const PairCounts& counts, std::string_view pair) override;

    void showStatus(const std::string& text);
    void finish();

    QThread* thread_ = nullptr;
    ExportReport report_;
    std::atomic<bool> stop_{false};
    std::string latest_;
    StatusThrottle throttle_;
    std::mutex mutex_;
    std::condition_variable dismissed_;
    bool boxOpen_ = false;
};

}  // namespace ostrel::app
