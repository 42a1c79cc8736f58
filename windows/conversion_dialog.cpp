#include "windows/conversion_dialog.h"

#include <algorithm>
#include <array>
#include <functional>
#include <utility>

#include <commctrl.h>
#include <commdlg.h>
#include <shellapi.h>
#include <windowsx.h>

#include "files/temporary_files.h"
#include "files/windows_text.h"
#include "session/export_view.h"
#include "session/pasted_path.h"
#include "windows/boxes.h"
#include "windows/clipboard.h"
#include "windows/keys.h"
#include "windows/resource.h"

namespace ostrel::windows {

namespace {

// A function the export's thread posted, in lParam, for the window's thread to call.
constexpr UINT kRunPosted = WM_APP + 1;

// The size the form was designed at, in pixels of the 8-point shell font at 96 DPI, whose
// dialog base units are 6 by 13 pixels.
constexpr int kDesignedWidth = 534;
constexpr int kDesignedHeight = 176;
constexpr int kDesignedBaseWidth = 6;
constexpr int kDesignedBaseHeight = 13;

// The two answers of the stop question. Continue Export is the question's Cancel: Escape and the
// close button answer it.
constexpr int kStopAnswer = 100;
constexpr int kContinueAnswer = IDCANCEL;

// The fields a user types, pastes or drops a path into, and every control an export disables.
constexpr std::array kPathFields = {IDC_POSDATA, IDC_DPTDATA, IDC_OUTDATA};
constexpr std::array kDropFields = {IDC_POSDATA, IDC_DPTDATA};
constexpr std::array kInputs = {IDC_POSDATA, IDC_DPTDATA, IDC_OUTDATA, IDC_DRAFT,   IDC_SW,
                                IDC_EOS,     IDC_CB,      IDC_BUTTON1, IDC_BUTTON2, IDC_BUTTON3};

// Double null at the end: the literal's own and the last one written.
constexpr wchar_t kFileFilters[] = L"Catalog File (*.log)\0*.log\0CSV File (*.csv)\0*.csv\0All Files (*.*)\0*.*\0";
constexpr wchar_t kFileChooserTitle[] = L"Input Data";

std::wstring Wide(std::string_view utf8) {
    return WideFromUtf8(utf8).value_or(std::wstring());
}

std::wstring WindowText(HWND window) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

std::vector<std::string> DroppedFiles(HDROP drop) {
    std::vector<std::string> files;
    const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
        std::wstring file(DragQueryFileW(drop, i, nullptr, 0) + 1, L'\0');
        file.resize(DragQueryFileW(drop, i, file.data(), static_cast<UINT>(file.size())));
        files.push_back(Utf8FromWide(file));
    }
    return files;
}

// The dotted frame of the focus, inside the sunken border.
void DrawFocus(HWND control) {
    RECT inside;
    GetClientRect(control, &inside);
    InflateRect(&inside, -1, -1);
    const HDC dc = GetDC(control);
    DrawFocusRect(dc, &inside);
    ReleaseDC(control, dc);
}

int FieldOf(SettingName setting) {
    switch (setting) {
        case SettingName::ScaleWidth: return IDC_SW;
        case SettingName::EndOfScale: return IDC_EOS;
        case SettingName::Draft: break;
    }
    return IDC_DRAFT;
}

}  // namespace

int ConversionDialog::Run(HINSTANCE instance, const session::StartArguments& start) {
    ConversionDialog dialog(start);
    const INT_PTR result =
        DialogBoxParamW(instance, MAKEINTRESOURCEW(IDD_FORM1), nullptr, Procedure, reinterpret_cast<LPARAM>(&dialog));
    return result == -1 ? 1 : 0;
}

// The session stops a running export and waits for it; what it posts from now on finds no window
// and is dropped by post.
ConversionDialog::~ConversionDialog() {
    session_.reset();
    if (icon_ != nullptr) DestroyIcon(icon_);
}

INT_PTR CALLBACK ConversionDialog::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        SetWindowLongPtrW(window, DWLP_USER, lParam);
        reinterpret_cast<ConversionDialog*>(lParam)->window_ = window;
    }
    auto* dialog = reinterpret_cast<ConversionDialog*>(GetWindowLongPtrW(window, DWLP_USER));
    return dialog != nullptr ? dialog->handle(message, wParam, lParam) : FALSE;
}

INT_PTR ConversionDialog::handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG: onInit(); return TRUE;
        case WM_COMMAND: onCommand(LOWORD(wParam), HIWORD(wParam)); return TRUE;
        case WM_CLOSE: onClose(); return TRUE;
        case WM_ENDSESSION:
            // Windows is shutting down or the user logs off, and the process ends without another
            // message: an unfinished export's files must not stay beside the user's.
            if (wParam) RemovePendingTemporaryFiles();
            return TRUE;
        case WM_CONTEXTMENU:
            if (reinterpret_cast<HWND>(wParam) != control(IDC_STATUS)) return FALSE;
            onStatusMenu({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
            return TRUE;
        case kRunPosted: runPosted(lParam); return TRUE;
        default: return FALSE;
    }
}

void ConversionDialog::onInit() {
    fitClientToDesign();
    SendMessageW(window_, DM_REPOSITION, 0, 0);
    showIcon();
    createStatusTip();
    for (const int field : kPathFields)
        SetWindowSubclass(control(field), FieldProcedure, 0, reinterpret_cast<DWORD_PTR>(this));
    for (const int field : kDropFields) DragAcceptFiles(control(field), TRUE);
    SetWindowSubclass(control(IDC_STATUS), StatusProcedure, 0, reinterpret_cast<DWORD_PTR>(this));
    CheckDlgButton(window_, IDC_CB, BST_CHECKED);
    cbClick();
    session_ = std::make_unique<session::ExportSession>(
        static_cast<session::ExportWindow&>(*this), [window = window_](std::function<void()> call) {
            auto posted = std::make_unique<std::function<void()>>(std::move(call));
            if (PostMessageW(window, kRunPosted, 0, reinterpret_cast<LPARAM>(posted.get()))) posted.release();
        });
    fillFromStart();
}

// Dialog units round to whole units: the client area gets the designed size in pixels, scaled as
// the font is.
void ConversionDialog::fitClientToDesign() {
    RECT units{0, 0, 4, 8};  // one base unit each way
    MapDialogRect(window_, &units);
    const int width = MulDiv(kDesignedWidth, units.right, kDesignedBaseWidth);
    const int height = MulDiv(kDesignedHeight, units.bottom, kDesignedBaseHeight);
    RECT frame;
    RECT client;
    GetWindowRect(window_, &frame);
    GetClientRect(window_, &client);
    SetWindowPos(window_, nullptr, 0, 0, width + (frame.right - frame.left) - client.right,
                 height + (frame.bottom - frame.top) - client.bottom, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void ConversionDialog::showIcon() {
    const auto instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(window_, GWLP_HINSTANCE));
    const auto load = [instance](int side) {
        return static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(IDI_OSTRELCONV), IMAGE_ICON, side, side, 0));
    };
    SendMessageW(window_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(load(GetSystemMetrics(SM_CXICON))));
    SendMessageW(window_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(load(GetSystemMetrics(SM_CXSMICON))));
    // Image1 shows it as large as fits.
    RECT image;
    GetClientRect(control(IDC_IMAGE1), &image);
    icon_ = load(std::min(image.right, image.bottom));
    SendDlgItemMessageW(window_, IDC_IMAGE1, STM_SETICON, reinterpret_cast<WPARAM>(icon_), 0);
}

void ConversionDialog::createStatusTip() {
    statusTip_ =
        CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, CW_USEDEFAULT,
                        CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, window_, nullptr, nullptr, nullptr);
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = window_;
    tool.uId = reinterpret_cast<UINT_PTR>(control(IDC_STATUS));
    tool.lpszText = statusDetail_.data();
    SendMessageW(statusTip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    // Lines of the files written go below each other.
    SendMessageW(statusTip_, TTM_SETMAXTIPWIDTH, 0, GetSystemMetrics(SM_CXSCREEN) / 2);
}

void ConversionDialog::fillFromStart() {
    for (std::size_t i = 0; i < start_.fields.size() && i < kPathFields.size(); ++i) {
        setText(kPathFields[i], start_.fields[i]);
    }
    if (start_.filesToPlace.empty()) return;
    const session::PlacedInputs placed = session::PlaceInputs(start_.filesToPlace);
    placeInputs(placed);
}

void ConversionDialog::placeInputs(const session::PlacedInputs& placed) {
    if (!placed.position.empty()) setText(IDC_POSDATA, placed.position);
    if (!placed.depth.empty()) setText(IDC_DPTDATA, placed.depth);
    if (!placed.notice.empty()) showStatus({placed.notice, placed.notice});
}

void ConversionDialog::onCommand(int id, int code) {
    if (code != BN_CLICKED) return;
    switch (id) {
        case IDC_BUTTON1: Button1Click(); break;
        case IDC_BUTTON2: Button2Click(); break;
        case IDC_BUTTON3: Button3Click(); break;
        case IDC_CB: cbClick(); break;
        // Enter where no button has the focus, and Escape, do nothing: the form is no box to confirm.
        default: break;
    }
}

void ConversionDialog::onClose() {
    if (session_->closeRequested()) EndDialog(window_, 0);
}

void ConversionDialog::onStatusMenu(POINT at) {
    if (at.x == -1 && at.y == -1) {
        RECT status;
        GetWindowRect(control(IDC_STATUS), &status);
        at = {status.left, status.bottom};
    }
    HMENU menu = CreatePopupMenu();
    AppendMenuW(menu, MF_STRING | (statusDetail_.empty() ? MF_GRAYED : 0), IDM_COPY_STATUS, L"Copy");
    const BOOL chosen = TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, at.x, at.y, 0, window_, nullptr);
    DestroyMenu(menu);
    if (chosen == IDM_COPY_STATUS) CopyToClipboard(window_, statusDetail_);
}

void ConversionDialog::runPosted(LPARAM posted) {
    const std::unique_ptr<std::function<void()>> call(reinterpret_cast<std::function<void()>*>(posted));
    (*call)();
}

// The status line is cleared first: a previous run's result must not stand beside this run's box.
void ConversionDialog::Button1Click() {
    if (session_->isRunning()) return;
    showStatus({});
    setInputsEnabled(false);
    if (!session_->start(requestFromControls())) setInputsEnabled(true);
}

void ConversionDialog::Button2Click() {
    browseInto(IDC_POSDATA);
}

void ConversionDialog::Button3Click() {
    browseInto(IDC_DPTDATA);
}

void ConversionDialog::cbClick() {
    const BOOL typedIn = !isChecked(IDC_CB);
    for (const int id : {IDC_SW, IDC_SWL, IDC_EOS, IDC_EOSL}) EnableWindow(control(id), typedIn);
}

// Nothing the user types or clicks during an export reaches a control: it would take effect
// against a half-finished run. A disabled control that had the focus takes it along, so keys go
// nowhere.
void ConversionDialog::setInputsEnabled(bool enabled) {
    for (const int id : kInputs) EnableWindow(control(id), enabled);
    if (enabled) cbClick();
}

// The one file chooser both browse buttons share: it starts with the file chosen last.
void ConversionDialog::browseInto(int field) {
    if (session_->isRunning()) return;
    std::wstring file = lastChosenFile_;
    file.resize(32768);  // the longest path Windows knows
    OPENFILENAMEW chooser{};
    chooser.lStructSize = sizeof chooser;
    chooser.hwndOwner = window_;
    chooser.lpstrFilter = kFileFilters;
    chooser.nFilterIndex = 1;
    chooser.lpstrFile = file.data();
    chooser.nMaxFile = static_cast<DWORD>(file.size());
    chooser.lpstrTitle = kFileChooserTitle;
    chooser.Flags =
        OFN_EXPLORER | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST | OFN_ENABLESIZING | OFN_NOCHANGEDIR;
    if (!GetOpenFileNameW(&chooser)) return;
    lastChosenFile_ = file.c_str();
    SetDlgItemTextW(window_, field, lastChosenFile_.c_str());
    SendMessageW(window_, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control(field)), TRUE);
}

ExportRequest ConversionDialog::requestFromControls() const {
    ExportRequest request;
    request.positionInput = text(IDC_POSDATA);
    request.depthInput = text(IDC_DPTDATA);
    request.outputName = text(IDC_OUTDATA);
    request.settings.draft = text(IDC_DRAFT);
    request.settings.scaleWidth = text(IDC_SW);
    request.settings.endOfScale = text(IDC_EOS);
    request.settings.scalesFromPositionFile = isChecked(IDC_CB);
    return request;
}

std::string ConversionDialog::text(int id) const {
    return Utf8FromWide(WindowText(control(id)));
}

void ConversionDialog::setText(int id, const std::string& text) {
    SetDlgItemTextW(window_, id, Wide(text).c_str());
}

bool ConversionDialog::isChecked(int id) const {
    return IsDlgButtonChecked(window_, id) == BST_CHECKED;
}

LRESULT CALLBACK ConversionDialog::FieldProcedure(HWND field, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                                  DWORD_PTR self) {
    switch (message) {
        case WM_PASTE:
            if (reinterpret_cast<ConversionDialog*>(self)->pasteCleaned(field)) return 0;
            break;
        case WM_KEYDOWN:
            // The edit control pastes Shift+Insert itself, without a WM_PASTE to its window.
            if (wParam == VK_INSERT && KeyIsDown(VK_SHIFT) && !KeyIsDown(VK_CONTROL) &&
                reinterpret_cast<ConversionDialog*>(self)->pasteCleaned(field)) {
                return 0;
            }
            break;
        case WM_DROPFILES:
            reinterpret_cast<ConversionDialog*>(self)->onDropFiles(field, reinterpret_cast<HDROP>(wParam));
            return 0;
        case WM_NCDESTROY: RemoveWindowSubclass(field, FieldProcedure, 0); break;
        default: break;
    }
    return DefSubclassProc(field, message, wParam, lParam);
}

// The status line is a static text that takes the focus, from Tab or a click, so that its whole
// story can be copied with the keyboard: Ctrl+C, or Copy in its menu (Shift+F10, the Menu key).
LRESULT CALLBACK ConversionDialog::StatusProcedure(HWND status, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                                   DWORD_PTR self) {
    if (SentContextMenuForKey(status, message, wParam)) return 0;
    switch (message) {
        case WM_KEYDOWN:
            if (IsCopyKey(message, wParam)) {
                auto& dialog = *reinterpret_cast<ConversionDialog*>(self);
                CopyToClipboard(dialog.window_, dialog.statusDetail_);
                return 0;
            }
            break;
        case WM_LBUTTONDOWN: SetFocus(status); break;
        case WM_SETFOCUS:
        case WM_KILLFOCUS: InvalidateRect(status, nullptr, TRUE); break;
        case WM_PAINT:
            DefSubclassProc(status, message, wParam, lParam);
            if (GetFocus() == status) DrawFocus(status);
            return 0;
        case WM_NCDESTROY: RemoveWindowSubclass(status, StatusProcedure, 0); break;
        default: break;
    }
    return DefSubclassProc(status, message, wParam, lParam);
}

// Ctrl+V, Shift+Insert and Paste in the field's menu all paste through here.
bool ConversionDialog::pasteCleaned(HWND field) {
    const std::wstring pasted = ClipboardText(window_);
    if (pasted.empty()) return false;
    const std::wstring path = Wide(session::PastedPath(Utf8FromWide(pasted)));
    SendMessageW(field, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(path.c_str()));
    return true;
}

// One file goes into the field it was dropped on; several are placed by what they hold.
void ConversionDialog::onDropFiles(HWND field, HDROP drop) {
    const std::vector<std::string> files = DroppedFiles(drop);
    DragFinish(drop);
    if (!IsWindowEnabled(field) || files.empty()) return;
    if (files.size() == 1) {
        SetWindowTextW(field, Wide(files.front()).c_str());
        return;
    }
    placeInputs(session::PlaceInputs(files));
}

void ConversionDialog::showStatus(const session::StatusLine& status) {
    setText(IDC_STATUS, status.text);
    statusDetail_ = Wide(status.tooltip);
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.hwnd = window_;
    tool.uId = reinterpret_cast<UINT_PTR>(control(IDC_STATUS));
    tool.lpszText = statusDetail_.data();
    SendMessageW(statusTip_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
}

void ConversionDialog::showCountMismatch(const session::BoxText& box) {
    ShowBox(window_, box);
    session_->countMismatchDismissed();
}

// A task dialog, not a message box: it carries the two answers, and the window closes it when
// the export ends while it is open.
void ConversionDialog::askToStopExport(const session::StopQuestion& question) {
    const std::wstring caption = Wide(question.box.caption);
    const std::wstring text = Wide(question.box.text);
    const std::wstring detail = Wide(question.box.detail);
    const std::wstring stop = Wide(question.stopAnswer);
    const std::wstring goOn = Wide(question.continueAnswer);
    const std::array<TASKDIALOG_BUTTON, 2> buttons = {{{kStopAnswer, stop.c_str()}, {kContinueAnswer, goOn.c_str()}}};
    TASKDIALOGCONFIG config{};
    config.cbSize = sizeof config;
    config.hwndParent = window_;
    config.dwFlags = TDF_ALLOW_DIALOG_CANCELLATION | TDF_POSITION_RELATIVE_TO_WINDOW;
    config.pszWindowTitle = caption.c_str();
    config.pszMainInstruction = text.c_str();
    config.pszContent = detail.c_str();
    config.cButtons = buttons.size();
    config.pButtons = buttons.data();
    config.nDefaultButton = kContinueAnswer;
    config.pfCallback = QuestionCallback;
    config.lpCallbackData = reinterpret_cast<LONG_PTR>(this);
    int pressed = 0;
    const HRESULT shown = TaskDialogIndirect(&config, &pressed, nullptr, nullptr);
    question_ = nullptr;
    session_->answerStopQuestion(SUCCEEDED(shown) && pressed == kStopAnswer);
}

HRESULT CALLBACK ConversionDialog::QuestionCallback(HWND question, UINT notification, WPARAM, LPARAM, LONG_PTR self) {
    auto& dialog = *reinterpret_cast<ConversionDialog*>(self);
    if (notification == TDN_CREATED) dialog.question_ = question;
    if (notification == TDN_DESTROYED) dialog.question_ = nullptr;
    return S_OK;
}

void ConversionDialog::closeStopQuestion() {
    if (question_ != nullptr) SendMessageW(question_, TDM_CLICK_BUTTON, kContinueAnswer, 0);
}

void ConversionDialog::exportFinished(const ExportReport& report) {
    setInputsEnabled(true);
    invalidSetting_ = report.invalidSetting;
    SendMessageW(window_, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control(IDC_BUTTON1)), TRUE);
}

// Once the box is read, the setting it names is where the user goes on.
void ConversionDialog::showInvalidSetting(const session::BoxText& box) {
    ShowBox(window_, box);
    SendMessageW(window_, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control(FieldOf(invalidSetting_))), TRUE);
}

void ConversionDialog::showWarnings(const session::BoxText& box) {
    ShowBox(window_, box);
}

void ConversionDialog::closeWindow() {
    EndDialog(window_, 0);
}

}  // namespace ostrel::windows
