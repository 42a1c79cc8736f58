#pragma once

#include <string>

#include <windows.h>

#include "session/export_view.h"

namespace ostrel::windows {

// Shows box, modal to owner, until OK (or Escape) closes it. Its title bar shows the whole caption
// however short the text is, and its icon is the box's. With copyText, a Copy button beside OK
// puts that text on the clipboard and leaves the box open.
void ShowBox(HWND owner, const session::BoxText& box, const std::wstring& copyText = {});

}  // namespace ostrel::windows
