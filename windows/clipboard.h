#pragma once

#include <string>

#include <windows.h>

namespace ostrel::windows {

// The clipboard's text; empty when it holds none.
std::wstring ClipboardText(HWND owner);
// Puts text on the clipboard in place of what it held.
void CopyToClipboard(HWND owner, const std::wstring& text);

}  // namespace ostrel::windows
