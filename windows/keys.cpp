/*
 * Recognises keyboard shortcuts in window messages by combining the key with the state of Ctrl,
 * Shift and Alt.
 */
#include "windows/keys.h"

namespace ostrel::windows {

bool KeyIsDown(int key) {
    // The high bit means down; the low bit is only the toggle state.
    return (GetKeyState(key) & 0x8000) != 0;
}

bool IsCopyKey(UINT message, WPARAM key) {
    return message == WM_KEYDOWN && key == 'C' && KeyIsDown(VK_CONTROL) && !KeyIsDown(VK_SHIFT) && !KeyIsDown(VK_MENU);
}

bool SentContextMenuForKey(HWND control, UINT message, WPARAM key) {
    const bool menuKey = key == VK_APPS && (message == WM_KEYDOWN || message == WM_KEYUP);
    // F10 arrives as a system key message even without Alt.
    const bool shiftF10 = key == VK_F10 && message == WM_SYSKEYDOWN && KeyIsDown(VK_SHIFT);
    if (!menuKey && !shiftF10) return false;
    if (message != WM_KEYUP) {
        SendMessageW(GetParent(control), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(control), MAKELPARAM(-1, -1));
    }
    return true;
}

}  // namespace ostrel::windows
