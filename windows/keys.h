#pragma once

#include <windows.h>

namespace ostrel::windows {

// Whether key is held down as the message being handled was sent.
bool KeyIsDown(int key);

// Ctrl+C going down.
bool IsCopyKey(UINT message, WPARAM key);

// Shift+F10 or the Menu key on control, as its window procedure sees them: true when message is one
// of them, after control's parent was sent the WM_CONTEXTMENU of the keyboard (at -1, -1), as a
// right-click sends it for the mouse. The Menu key's release counts too, so that no second menu
// comes of it.
bool SentContextMenuForKey(HWND control, UINT message, WPARAM key);

}  // namespace ostrel::windows
