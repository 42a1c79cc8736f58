// ostrelconv.exe: the conversion dialog on Windows.
#include <sstream>
#include <string>
#include <vector>

#include <windows.h>

#include <commctrl.h>
#include <objbase.h>
#include <shellapi.h>

#include "files/windows_text.h"
#include "session/start_arguments.h"
#include "windows/conversion_dialog.h"

namespace {

// The arguments after the program name, as UTF-8.
std::vector<std::string> Arguments() {
    int count = 0;
    LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> arguments;
    for (int i = 1; wide != nullptr && i < count; ++i) arguments.push_back(ostrel::Utf8FromWide(wide[i]));
    LocalFree(wide);
    return arguments;
}

bool WriteAll(HANDLE file, const std::string& bytes) {
    DWORD written = 0;
    return WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
           written == bytes.size();
}

// A window program has no console of its own. Its help goes where it was started from: into the
// file or pipe its output was redirected to, or the console of the command prompt it was typed
// in; started from Explorer, into a box.
void TellStarter(DWORD stream, const std::string& text, UINT boxIcon) {
    std::string lines;
    for (const char c : text) {
        if (c == '\n') lines += '\r';
        lines += c;
    }
    const HANDLE redirected = GetStdHandle(stream);
    if (redirected != nullptr && redirected != INVALID_HANDLE_VALUE && WriteAll(redirected, lines)) return;
    const std::wstring wide = ostrel::WideFromUtf8(lines).value_or(std::wstring());
    if (AttachConsole(ATTACH_PARENT_PROCESS)) {
        const HANDLE console =
            CreateFileW(L"CONOUT$", GENERIC_WRITE, FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
        DWORD written = 0;
        const bool shown = console != INVALID_HANDLE_VALUE &&
                           WriteConsoleW(console, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
        if (console != INVALID_HANDLE_VALUE) CloseHandle(console);
        FreeConsole();
        if (shown) return;
    }
    MessageBoxW(nullptr, wide.c_str(), L"ostrelconv", MB_OK | boxIcon);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    const std::vector<std::string> arguments = Arguments();
    if (const auto asked = ostrel::session::HelpOrVersionAsked(arguments)) {
        std::ostringstream text;
        if (*asked == ostrel::session::StartArguments::Request::Version) {
            ostrel::session::PrintVersion(text);
        } else {
            ostrel::session::PrintHelp(text);
        }
        TellStarter(STD_OUTPUT_HANDLE, text.str(), MB_ICONINFORMATION);
        return 0;
    }
    std::string usageError;
    const auto start = ostrel::session::ParseStartArguments(arguments, usageError);
    if (!start) {
        TellStarter(STD_ERROR_HANDLE, "ostrelconv: " + usageError + "; see --help\n", MB_ICONERROR);
        return 2;
    }

    const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
    // The file chooser shows the shell's folders, which want COM on the window's thread.
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    const int exitCode = ostrel::windows::ConversionDialog::Run(instance, *start);
    if (SUCCEEDED(com)) CoUninitialize();
    return exitCode;
}
