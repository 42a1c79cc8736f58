#include "windows/boxes.h"

#include <algorithm>
#include <array>

#include <commctrl.h>

#include "files/windows_text.h"
#include "windows/clipboard.h"

namespace ostrel::windows {

namespace {

// OK is the box's Cancel: Escape and the close button give it, wherever the task dialog finds no
// Cancel of its own.
constexpr int kOkButton = IDCANCEL;
constexpr int kCopyButton = 100;
// A box no narrower than a short paragraph, in dialog units: its text wraps at a width that reads.
constexpr int kReadableWidth = 240;

std::wstring Wide(std::string_view utf8) {
    return WideFromUtf8(utf8).value_or(std::wstring());
}

PCWSTR TaskDialogIcon(session::BoxIcon icon) {
    switch (icon) {
        case session::BoxIcon::Error: return TD_ERROR_ICON;
        case session::BoxIcon::Warning: return TD_WARNING_ICON;
        case session::BoxIcon::Question:
        case session::BoxIcon::None: break;
    }
    return nullptr;
}

// Width of text in pixels, in font.
int TextWidth(HDC dc, const LOGFONTW& font, const std::wstring& text) {
    const HFONT made = CreateFontIndirectW(&font);
    const HGDIOBJ old = SelectObject(dc, made);
    SIZE size{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    SelectObject(dc, old);
    DeleteObject(made);
    return size.cx;
}

// The width, in the dialog units of a task dialog (which are those of the message font), at which
// the title bar holds the caption beside its close button, with room to spare either side.
int WidthShowingCaption(HWND owner, const std::wstring& caption) {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    const HDC dc = GetDC(owner);
    const int captionWidth = TextWidth(dc, metrics.lfCaptionFont, caption);
    // The average width of a letter is the message font's horizontal dialog base unit, 4 units.
    constexpr wchar_t kLetters[] = L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    const int baseUnit = (TextWidth(dc, metrics.lfMessageFont, kLetters) / 26 + 1) / 2;
    ReleaseDC(owner, dc);
    const int titleBar = captionWidth + 3 * GetSystemMetrics(SM_CXSIZE) + 2 * GetSystemMetrics(SM_CXSMICON);
    return baseUnit > 0 ? MulDiv(titleBar, 4, baseUnit) : 0;
}

struct Shown {
    HWND owner;
    const std::wstring* copyText;
};

HRESULT CALLBACK BoxCallback(HWND, UINT notification, WPARAM button, LPARAM, LONG_PTR shown) {
    if (notification != TDN_BUTTON_CLICKED || button != kCopyButton) return S_OK;
    const auto& box = *reinterpret_cast<const Shown*>(shown);
    CopyToClipboard(box.owner, *box.copyText);
    return S_FALSE;  // the box stays open
}

}  // namespace

// A task dialog, not a message box: a message box is as wide as its text needs, and a short text
// cut its caption.
void ShowBox(HWND owner, const session::BoxText& box, const std::wstring& copyText) {
    const std::wstring caption = Wide(box.caption);
    const std::wstring message = Wide(box.detail.empty() ? box.text : box.text + "\n\n" + box.detail);
    const std::array<TASKDIALOG_BUTTON, 2> buttons = {{{kCopyButton, L"Copy"}, {kOkButton, L"OK"}}};
    Shown shown{owner, &copyText};
    TASKDIALOGCONFIG config{};
    config.cbSize = sizeof config;
    config.hwndParent = owner;
    config.dwFlags = TDF_ALLOW_DIALOG_CANCELLATION | TDF_POSITION_RELATIVE_TO_WINDOW;
    config.pszWindowTitle = caption.c_str();
    config.pszMainIcon = TaskDialogIcon(box.icon);
    config.pszContent = message.c_str();
    // Without a text to copy, only OK.
    config.cButtons = copyText.empty() ? 1 : buttons.size();
    config.pButtons = copyText.empty() ? &buttons.back() : buttons.data();
    config.nDefaultButton = kOkButton;
    config.pfCallback = BoxCallback;
    config.lpCallbackData = reinterpret_cast<LONG_PTR>(&shown);
    config.cxWidth = static_cast<UINT>(std::max(kReadableWidth, WidthShowingCaption(owner, caption)));
    TaskDialogIndirect(&config, nullptr, nullptr, nullptr);
}

}  // namespace ostrel::windows
