#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "export/dialog.h"

namespace ostrel::testing {

// The conversion dialog as a test sets it up: the texts and the check box are plain fields with the
// dialog's defaults, and every status line text and message box is recorded for inspection.
class FakeDialog : public Dialog {
public:
    struct Message {
        std::string caption;
        std::string text;

        bool operator==(const Message&) const = default;
        friend void PrintTo(const Message& m, std::ostream* os) { *os << '"' << m.caption << "\": \"" << m.text << '"'; }
    };

    std::string posdataText;
    std::string dptdataText;
    std::string outdataText;
    std::string draftText = "15";
    std::string swText = "10";
    std::string eosText = "10";
    bool scalesFromFile = true;
    // The user asks to stop once the status line has been set this many times.
    std::size_t stopAfterStatusUpdates = SIZE_MAX;

    // Every text the status line was set to, in order; status() is the one it shows now.
    std::vector<std::string> statusHistory;
    std::vector<Message> messages;

    std::string status() const { return statusHistory.empty() ? std::string() : statusHistory.back(); }

    std::string posdata() const override { return posdataText; }
    std::string dptdata() const override { return dptdataText; }
    std::string outdata() const override { return outdataText; }
    std::string draft() const override { return draftText; }
    std::string sw() const override { return swText; }
    std::string eos() const override { return eosText; }
    bool cb() const override { return scalesFromFile; }

    void setStatus(std::string_view text) override { statusHistory.emplace_back(text); }
    void showMessage(std::string_view caption, std::string_view text) override
    {
        messages.push_back({std::string(caption), std::string(text)});
    }
    bool stopRequested() const override { return statusHistory.size() >= stopAfterStatusUpdates; }
};

}  // namespace ostrel::testing
