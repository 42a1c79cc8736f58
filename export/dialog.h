#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace ostrel {

// What the conversions and the Export command see of the conversion dialog: the texts the user
// typed, where the scales come from, the status line, the two epoch counts and a message box.
// The Qt dialog and the command line each supply one.
class Dialog {
public:
    virtual ~Dialog() = default;

    virtual std::string posdata() const = 0;
    virtual std::string dptdata() const = 0;
    virtual std::string outdata() const = 0;
    virtual std::string draft() const = 0;
    virtual std::string sw() const = 0;
    virtual std::string eos() const = 0;
    // Checked: scale width and end of scale come from the position file, epoch by epoch.
    virtual bool cb() const = 0;

    // Replaces the whole text of the status line. Called once per record during a conversion,
    // so an implementation must keep this cheap and throttle what it paints or prints.
    virtual void setStatus(std::string_view text) = 0;
    // A modal box with a single OK button; returns when it is dismissed.
    virtual void showMessage(std::string_view caption, std::string_view text) = 0;
    // The user asked to stop the export: the conversions end at the next line and the files of
    // the unfinished pair are not put in place. Asked once per line, so it must be cheap.
    virtual bool stopRequested() const { return false; }

    std::int32_t pos_cnt = 0;
    std::int32_t snd_cnt = 0;
};

}  // namespace ostrel
