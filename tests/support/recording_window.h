#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "session/export_session.h"

// A dialog's window as the export session sees it, without a display: the window's event queue is
// a queue of callables that the test runs, as a toolkit's event loop would.
namespace ostrel::testing {

// The window's event queue: filled from any thread, emptied on the test's.
class EventQueue {
public:
    void post(std::function<void()> call) {
        {
            const std::lock_guard lock(mutex_);
            calls_.push_back(std::move(call));
        }
        posted_.notify_all();
    }

    // Runs what arrives until done() holds or timeout has passed; whether done() held.
    bool runUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
        const auto end = std::chrono::steady_clock::now() + timeout;
        while (!done()) {
            std::unique_lock lock(mutex_);
            if (!posted_.wait_until(lock, end, [this] { return !calls_.empty(); })) return false;
            std::function<void()> call = std::move(calls_.front());
            calls_.pop_front();
            lock.unlock();
            call();
        }
        return true;
    }

    // Waits until something has been posted, and leaves it queued; whether it came in time.
    bool waitUntilPosted(std::chrono::milliseconds timeout) {
        std::unique_lock lock(mutex_);
        return posted_.wait_for(lock, timeout, [this] { return !calls_.empty(); });
    }

private:
    std::mutex mutex_;
    std::condition_variable posted_;
    std::deque<std::function<void()>> calls_;
};

// A window that writes down what the session asks of it, and answers its boxes only when told.
class RecordingWindow : public session::ExportWindow {
public:
    std::vector<std::string> calls;
    std::vector<session::StatusLine> statuses;
    std::vector<session::BoxText> mismatchBoxes;
    ExportReport report;
    bool ended = false;
    bool closed = false;
    bool questionOpen = false;
    // The session's list, when the test has set it, for the headings.
    const session::ResultsList* list = nullptr;
    std::vector<std::string> headings;
    std::size_t rowChanges = 0;

    void showStatus(const session::StatusLine& status) override {
        statuses.push_back(status);
        calls.push_back("status " + status.text);
    }
    void showCountMismatch(const session::BoxText& box) override {
        mismatchBoxes.push_back(box);
        calls.push_back("mismatch box");
    }
    void askToStopExport(const session::StopQuestion&) override {
        questionOpen = true;
        calls.push_back("question");
    }
    void closeStopQuestion() override {
        questionOpen = false;
        calls.push_back("question closed");
    }
    void exportFinished(const ExportReport& ended_) override {
        report = ended_;
        ended = true;
        calls.push_back("ended");
    }
    void showInvalidSetting(const session::BoxText&) override { calls.push_back("invalid setting box"); }
    void showWarnings(const session::BoxText&) override { calls.push_back("warnings box"); }
    void closeWindow() override {
        closed = true;
        calls.push_back("close");
    }
    // The list's heading at each reset, and how often a row was added or changed.
    void resultsReset() override {
        headings.push_back(list ? list->heading() : std::string());
        calls.push_back("results reset");
    }
    void resultRowChanged(std::size_t) override { ++rowChanges; }
};

}  // namespace ostrel::testing
