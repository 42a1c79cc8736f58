/*
 * Starts a program in its own process, finds its dialog among the desktop's windows and drives it
 * with window messages and keyboard input; apart from that, runs a program once to collect its
 * output. Both uses launch through Start. RunningDialog holds the process handles and the main
 * window, and looks up fields, buttons and the status line among that window's children afresh at
 * each call. Searches for top-level windows repeat EnumWindows with TakeIfWanted inside WaitUntil.
 * Table texts travel through LentMemory, the request structure first and the text behind it.
 */
#include "windows_dialog/running_dialog.h"

#include <commctrl.h>

#include <algorithm>
#include <cwchar>
#include <stdexcept>
#include <string>
#include <thread>

namespace ostrel::testing {

namespace {

constexpr wchar_t kCaption[] = L"Conversion to Ostrel Compatible Format";
constexpr wchar_t kDialogClass[] = L"#32770";

// Quoted as the C runtime splits a command line; the tests pass no argument ending in "\".
std::wstring CommandLine(const std::wstring& program, const std::vector<std::wstring>& arguments) {
    std::wstring line = L"\"" + program + L"\"";
    for (const std::wstring& argument : arguments) line += L" \"" + argument + L"\"";
    return line;
}

PROCESS_INFORMATION Start(const std::wstring& program, const std::vector<std::wstring>& arguments,
                          HANDLE output = nullptr) {
    // Not const, because CreateProcessW may write into the command line it is given.
    std::wstring line = CommandLine(program, arguments);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    // The handle must be inheritable: inheritance is switched on below only when there is an
    // output to pass on.
    if (output != nullptr) {
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdOutput = output;
        startup.hStdError = output;
    }
    // Wine under load now and then fails to start a process at the first go.
    PROCESS_INFORMATION process{};
    // Each failure is followed by half a second's pause, so three of them take about 1.5 seconds
    // before the throw.
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, output != nullptr, 0, nullptr, nullptr,
                           &startup, &process)) {
            return process;
        }
        Sleep(500);
    }
    throw std::runtime_error("cannot start the dialog: error " + std::to_string(GetLastError()));
}

// Carries a search through the single LPARAM of EnumWindows. The predicate is held by pointer and
// has to outlive the enumeration; found stays null until a window matches.
struct Search {
    DWORD processId;
    const std::function<bool(HWND)>* wanted;
    HWND found;
};

// Returning FALSE stops the enumeration at the first match. Process and visibility are tested
// before the predicate, so a predicate that sends messages never waits on another program's
// window.
BOOL CALLBACK TakeIfWanted(HWND window, LPARAM lParam) {
    auto& search = *reinterpret_cast<Search*>(lParam);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner != search.processId || !IsWindowVisible(window) || !(*search.wanted)(window)) return TRUE;
    search.found = window;
    return FALSE;
}

// Memory lent in another process, for the messages whose buffers a control reads and writes in
// its own address space.
class LentMemory {
public:
    LentMemory(HANDLE process, std::size_t size)
        : process_(process), address_(VirtualAllocEx(process, nullptr, size, MEM_COMMIT, PAGE_READWRITE)) {
        if (address_ == nullptr) throw std::runtime_error("no memory in the dialog's process");
    }
    // MEM_RELEASE frees the whole allocation and requires a size of 0.
    ~LentMemory() { VirtualFreeEx(process_, address_, 0, MEM_RELEASE); }
    LentMemory(const LentMemory&) = delete;
    LentMemory& operator=(const LentMemory&) = delete;

    // The result is an address in the other process: it may be put into messages and structures,
    // but not dereferenced here.
    char* at(std::size_t offset) const { return static_cast<char*>(address_) + offset; }
    void write(std::size_t offset, const void* data, std::size_t size) const {
        WriteProcessMemory(process_, at(offset), data, size, nullptr);
    }
    void read(std::size_t offset, void* data, std::size_t size) const {
        ReadProcessMemory(process_, at(offset), data, size, nullptr);
    }

private:
    HANDLE process_;
    void* address_;
};

// Counted in characters, the terminating null included, so byte sizes multiply it by
// sizeof(wchar_t).
constexpr int kLongestCell = 4096;

// A text the control wrote after the structure that asked for it.
std::wstring LentText(const LentMemory& memory, std::size_t offset, LRESULT length) {
    std::wstring text(kLongestCell, L'\0');
    memory.read(offset, text.data(), kLongestCell * sizeof(wchar_t));
    text.resize(std::min<std::size_t>(wcsnlen(text.c_str(), kLongestCell), static_cast<std::size_t>(std::max<LRESULT>(length, 0))));
    return text;
}

}  // namespace

// The condition is tested before the clock, so it is tried at least once even with a limit of
// zero, then about every 20 milliseconds.
bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

bool HasClass(HWND window, const wchar_t* name) {
    wchar_t actual[256] = {};
    GetClassNameW(window, actual, 256);
    return wcscmp(actual, name) == 0;
}

// Sends WM_GETTEXT itself, since GetWindowTextW does not fetch the text of a control in another
// process. The buffer has room for the null, which the returned count leaves out: for "Ready" it
// is 6 characters, then cut to 5.
std::wstring Text(HWND window) {
    const auto length = SendMessageW(window, WM_GETTEXTLENGTH, 0, 0);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    text.resize(
        static_cast<std::size_t>(SendMessageW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()))));
    return text;
}

std::vector<HWND> Children(HWND window) {
    std::vector<HWND> children;
    for (HWND child = GetWindow(window, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
        children.push_back(child);
    }
    return children;
}

// The process starts first, as findWindow matches on its id. Asking for a window without an owner
// keeps out a box of the same class and caption that belongs to the main window.
RunningDialog::RunningDialog(const std::wstring& program, const std::vector<std::wstring>& arguments)
    : process_(Start(program, arguments)) {
    window_ = findWindow([](HWND window) {
        return HasClass(window, kDialogClass) && Text(window) == kCaption && GetWindow(window, GW_OWNER) == nullptr;
    });
    if (window_ == nullptr) throw std::runtime_error("the dialog's window did not appear");
}

RunningDialog::~RunningDialog() {
    if (WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT) {
        TerminateProcess(process_.hProcess, 1);
        // TerminateProcess returns before the process is gone; waiting here means that it has
        // ended by the time the destructor returns.
        WaitForSingleObject(process_.hProcess, INFINITE);
    }
    CloseHandle(process_.hThread);
    CloseHandle(process_.hProcess);
}

HWND RunningDialog::findWindow(const std::function<bool(HWND)>& wanted) const {
    Search search{process_.dwProcessId, &wanted, nullptr};
    WaitUntil([&] {
        EnumWindows(TakeIfWanted, reinterpret_cast<LPARAM>(&search));
        return search.found != nullptr;
    });
    return search.found;
}

HWND RunningDialog::field(const std::wstring& label) const {
    const std::vector<HWND> children = Children(window_);
    // Written as i + 1 < size() because size() - 1 would wrap around to a huge number for a window
    // without children.
    for (std::size_t i = 0; i + 1 < children.size(); ++i) {
        if (HasClass(children[i], L"Static") && Text(children[i]) == label && HasClass(children[i + 1], L"Edit")) {
            return children[i + 1];
        }
    }
    throw std::runtime_error("no field labelled so");
}

HWND RunningDialog::button(const std::wstring& caption, int nth) const {
    for (HWND child : Children(window_)) {
        // nth counts from 0 and goes down only on buttons whose caption matches. With nth = 1 the
        // first match compares 1 with 0 and leaves 0, so the second match is returned.
        if (HasClass(child, L"Button") && Text(child) == caption && nth-- == 0) return child;
    }
    throw std::runtime_error("no button of that caption");
}

HWND RunningDialog::statusLine() const {
    for (HWND child : Children(window_)) {
        // The sunken border is what tells the status line from the labels, which are of class
        // Static too.
        if (HasClass(child, L"Static") && (GetWindowLongW(child, GWL_STYLE) & SS_SUNKEN)) return child;
    }
    throw std::runtime_error("no status line");
}

void RunningDialog::type(const std::wstring& label, const std::wstring& text) const {
    // WM_SETTEXT replaces the field's whole text. The system carries its string across processes,
    // so no lent memory is needed.
    SendMessageW(field(label), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

// The keyboard's input goes to the foreground window's thread, which must have made the window
// active itself: wine tells it so through its queue, after GetForegroundWindow already says so.
void RunningDialog::focus(HWND control) const {
    SetForegroundWindow(window_);
    // TRUE says that wParam is a control's handle rather than a direction. SetFocus would not do,
    // as it works only on windows of the calling thread's own message queue.
    SendMessageW(window_, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control), TRUE);
    const DWORD thread = GetWindowThreadProcessId(window_, nullptr);
    if (!WaitUntil([&] {
            GUITHREADINFO info{};
            info.cbSize = sizeof info;
            return GetForegroundWindow() == window_ && GetGUIThreadInfo(thread, &info) &&
                   info.hwndActive == window_ && info.hwndFocus == control;
        })) {
        throw std::runtime_error("the control did not take the focus");
    }
}

// Down and up events go out in one SendInput call, so no other keyboard input can fall between
// them. Two keys make four events.
void RunningDialog::pressKeys(std::initializer_list<WORD> keys) {
    std::vector<INPUT> inputs;
    const auto press = [&](WORD key, DWORD flags) {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = key;
        input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(key, MAPVK_VK_TO_VSC));
        input.ki.dwFlags = flags;
        inputs.push_back(input);
    };
    for (const WORD key : keys) press(key, 0);
    for (auto key = std::rbegin(keys); key != std::rend(keys); ++key) press(*key, KEYEVENTF_KEYUP);
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

HWND RunningDialog::focused() const {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    const DWORD thread = GetWindowThreadProcessId(window_, nullptr);
    return GetGUIThreadInfo(thread, &info) ? info.hwndFocus : nullptr;
}

void RunningDialog::click(HWND button) {
    // Posted, because a sent BM_CLICK would return only after the button's handler, and a handler
    // that opens a modal box ends only when the box is closed.
    PostMessageW(button, BM_CLICK, 0, 0);
}

HWND RunningDialog::waitForWindowOnTop(const std::wstring& caption) {
    return findWindow([&](HWND window) { return window != window_ && Text(window) == caption; });
}

HWND RunningDialog::waitForPopupMenu() {
    // #32768 is the system's window class for menus.
    return findWindow([](HWND window) { return HasClass(window, L"#32768"); });
}

bool RunningDialog::hasWindowOnTop() const {
    bool found = false;
    // Kept in a named std::function because Search stores its address. The single enumeration
    // below answers for this moment, without waiting.
    const std::function<bool(HWND)> other = [this](HWND window) {
        return window != window_ && HasClass(window, kDialogClass);
    };
    Search search{process_.dwProcessId, &other, nullptr};
    EnumWindows(TakeIfWanted, reinterpret_cast<LPARAM>(&search));
    found = search.found != nullptr;
    return found;
}

bool RunningDialog::waitForStatus(const std::wstring& text) const {
    return WaitUntil([&] { return status() == text; });
}

bool RunningDialog::waitForExit(DWORD& exitCode) const {
    // Waits up to 60 seconds; on a timeout exitCode is left as it was.
    if (WaitForSingleObject(process_.hProcess, 60000) != WAIT_OBJECT_0) return false;
    return GetExitCodeProcess(process_.hProcess, &exitCode);
}

// The header control's items, which are the list view's columns.
std::vector<std::wstring> RunningDialog::tableColumns(HWND table) const {
    const auto header = reinterpret_cast<HWND>(SendMessageW(table, LVM_GETHEADER, 0, 0));
    const auto count = SendMessageW(header, HDM_GETITEMCOUNT, 0, 0);
    LentMemory memory(process_.hProcess, sizeof(HDITEMW) + kLongestCell * sizeof(wchar_t));
    std::vector<std::wstring> columns;
    for (LRESULT i = 0; i < count; ++i) {
        HDITEMW item{};
        item.mask = HDI_TEXT;
        // The text's address is one in the program, just behind the structure. The structure is
        // copied over byte for byte, so both processes must agree on its layout and pointer size.
        item.pszText = reinterpret_cast<LPWSTR>(memory.at(sizeof item));
        item.cchTextMax = kLongestCell;
        memory.write(0, &item, sizeof item);
        SendMessageW(header, HDM_GETITEMW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(memory.at(0)));
        // HDM_GETITEMW reports success, not a length, so the full size is passed and the null ends
        // the text.
        columns.push_back(LentText(memory, sizeof item, kLongestCell));
    }
    return columns;
}

std::vector<std::vector<std::wstring>> RunningDialog::tableRows(HWND table) const {
    const auto count = SendMessageW(table, LVM_GETITEMCOUNT, 0, 0);
    // A list view without a header counts 0 columns; the minimum of 1 still reads each item's own
    // text.
    const auto columns =
        std::max<LRESULT>(1, SendMessageW(reinterpret_cast<HWND>(SendMessageW(table, LVM_GETHEADER, 0, 0)), HDM_GETITEMCOUNT, 0, 0));
    LentMemory memory(process_.hProcess, sizeof(LVITEMW) + kLongestCell * sizeof(wchar_t));
    std::vector<std::vector<std::wstring>> rows;
    for (LRESULT row = 0; row < count; ++row) {
        std::vector<std::wstring> cells;
        for (LRESULT column = 0; column < columns; ++column) {
            LVITEMW item{};
            item.mask = LVIF_TEXT;
            item.iItem = static_cast<int>(row);
            item.iSubItem = static_cast<int>(column);
            item.pszText = reinterpret_cast<LPWSTR>(memory.at(sizeof item));
            item.cchTextMax = kLongestCell;
            memory.write(0, &item, sizeof item);
            const LRESULT length = SendMessageW(table, LVM_GETITEMTEXTW, static_cast<WPARAM>(row),
                                                reinterpret_cast<LPARAM>(memory.at(0)));
            cells.push_back(LentText(memory, sizeof item, length));
        }
        rows.push_back(std::move(cells));
    }
    return rows;
}

// Read once the program has ended, not until the pipe closes: a wine desktop process that the
// program happens to start inherits the pipe and keeps it open.
std::string OutputOf(const std::wstring& program, const std::wstring& argument, DWORD& exitCode) {
    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    HANDLE read = nullptr;
    HANDLE write = nullptr;
    // Nothing is read while the program runs, so its output has to fit into these 65536 bytes; a
    // program that fills the pipe blocks in its write until the wait below runs out.
    constexpr DWORD kRoomForAllOutput = 1 << 16;
    if (!CreatePipe(&read, &write, &inherited, kRoomForAllOutput)) throw std::runtime_error("no pipe");
    // Both ends were created inheritable; the program is to get only the write end.
    SetHandleInformation(read, HANDLE_FLAG_INHERIT, 0);
    const PROCESS_INFORMATION process = Start(program, {argument}, write);
    CloseHandle(write);
    const bool ended = WaitForSingleObject(process.hProcess, 60000) == WAIT_OBJECT_0;
    // Stays 255 when the program has not ended within 60 seconds.
    exitCode = 255;
    if (ended) GetExitCodeProcess(process.hProcess, &exitCode);
    std::string output;
    DWORD waiting = 0;
    // Peeking first keeps ReadFile from blocking on an empty pipe that another process still holds
    // open.
    while (PeekNamedPipe(read, nullptr, 0, nullptr, &waiting, nullptr) && waiting > 0) {
        std::string chunk(waiting, '\0');
        DWORD got = 0;
        if (!ReadFile(read, chunk.data(), waiting, &got, nullptr)) break;
        output.append(chunk, 0, got);
    }
    CloseHandle(read);
    if (!ended) TerminateProcess(process.hProcess, 1);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return output;
}

}  // namespace ostrel::testing
