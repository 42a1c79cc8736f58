/*
 * Reads and replaces the clipboard's Unicode text, retrying for a moment while another program
 * holds the clipboard open.
 */
#include "windows/clipboard.h"

namespace ostrel::windows {

namespace {

// Another program (a clipboard viewer, a program pasting) may hold the clipboard for a moment.
bool OpenClipboardSoon(HWND owner) {
    // Twenty tries with 10 ms pauses block the calling thread for roughly 200 ms before giving up.
    for (int attempt = 0; attempt < 20; ++attempt) {
        if (OpenClipboard(owner)) return true;
        Sleep(10);
    }
    return false;
}

}  // namespace

std::wstring ClipboardText(HWND owner) {
    std::wstring text;
    if (!OpenClipboardSoon(owner)) return text;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* characters = static_cast<const wchar_t*>(GlobalLock(data))) {
            // Copied while locked, up to the first null character.
            text = characters;
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}

void CopyToClipboard(HWND owner, const std::wstring& text) {
    // Counts the terminator: two characters take (2 + 1) * 2 = 6 bytes.
    const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    HGLOBAL data = GlobalAlloc(GMEM_MOVEABLE, bytes);
    if (data == nullptr) return;
    CopyMemory(GlobalLock(data), text.c_str(), bytes);
    GlobalUnlock(data);
    if (OpenClipboardSoon(owner)) {
        EmptyClipboard();
        if (SetClipboardData(CF_UNICODETEXT, data) != nullptr) data = nullptr;  // the clipboard owns it now
        CloseClipboard();
    }
    // Still ours when opening or setting failed.
    if (data != nullptr) GlobalFree(data);
}

}  // namespace ostrel::windows
