#pragma once

#include <chrono>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include <windows.h>

namespace ostrel::testing {

// Waits until condition holds; false when it has not after limit. The limits are long, for a
// machine under load: a test that passes never waits for them.
bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit = std::chrono::seconds(30));

bool HasClass(HWND window, const wchar_t* name);
std::wstring Text(HWND window);
// The children of window in their order, which is the tab order.
std::vector<HWND> Children(HWND window);

// ostrelconv.exe started with arguments, driven from outside as a user's tools would: its window
// is found by its caption, its controls by their class and their caption or label, and they are
// used through window messages only.
class RunningDialog {
public:
    RunningDialog(const std::wstring& program, const std::vector<std::wstring>& arguments);
    // Ends the program if it still runs.
    ~RunningDialog();
    RunningDialog(const RunningDialog&) = delete;
    RunningDialog& operator=(const RunningDialog&) = delete;

    HWND window() const { return window_; }
    // The edit field just after the label with this text.
    HWND field(const std::wstring& label) const;
    HWND button(const std::wstring& caption, int nth = 0) const;
    HWND statusLine() const;
    std::wstring status() const { return Text(statusLine()); }

    void type(const std::wstring& label, const std::wstring& text) const;
    std::wstring fieldText(const std::wstring& label) const { return Text(field(label)); }
    // Brings the window to the front and gives control the focus, as a click or Tab would.
    void focus(HWND control) const;
    // Presses keys on the keyboard, into whatever has the focus: each key down in the order given,
    // then up in the reverse order ({VK_SHIFT, VK_INSERT} is Shift+Insert). A menu these keys
    // open is driven with keys too: messages posted to it would overtake the keys' release.
    static void pressKeys(std::initializer_list<WORD> keys);
    // The control of the program that has the focus.
    HWND focused() const;
    // Presses the button without waiting for what it opens.
    static void click(HWND button);
    void clickButton(const std::wstring& caption, int nth = 0) const { click(button(caption, nth)); }

    // A window of the program other than its own, shown over it: a box, a question, the file
    // chooser. Nothing when none appears within the limit.
    HWND waitForWindowOnTop(const std::wstring& caption);
    bool hasWindowOnTop() const;
    // The program's popup menu, once it is open; nothing when none opens within the limit.
    HWND waitForPopupMenu();
    // Waits for the status line to read text.
    bool waitForStatus(const std::wstring& text) const;
    // Waits for the program to end; its exit code, or nothing.
    bool waitForExit(DWORD& exitCode) const;

    // The texts of a list view of the program in report mode (the results table, the files of a
    // chooser), row by row and column by column, read through memory lent in the program, since a
    // list view takes its messages' buffers from its own process.
    std::vector<std::vector<std::wstring>> tableRows(HWND table) const;
    std::vector<std::wstring> tableColumns(HWND table) const;

private:
    HWND findWindow(const std::function<bool(HWND)>& wanted) const;

    PROCESS_INFORMATION process_{};
    HWND window_ = nullptr;
};

// The program's help or version: what it writes to its standard output, and its exit code.
std::string OutputOf(const std::wstring& program, const std::wstring& argument, DWORD& exitCode);

}  // namespace ostrel::testing
