#include "windows/conversion_dialog.h"

#include <algorithm>
#include <array>
#include <functional>
#include <initializer_list>
#include <utility>

#include <commctrl.h>
#include <commdlg.h>
#include <shellapi.h>
#include <windowsx.h>

#include "files/temporary_files.h"
#include "files/windows_text.h"
#include "session/export_view.h"
#include "session/file_chooser.h"
#include "session/pasted_path.h"
#include "windows/boxes.h"
#include "windows/choosers.h"
#include "windows/clipboard.h"
#include "windows/keys.h"
#include "windows/resource.h"
#include "windows/results_table.h"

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

// The results panel's bottom, in dialog units, below the form's 108 (ostrelconv.rc.in).
constexpr int kPanelBottom = 262;

// The plan follows typing once it pauses this long, in milliseconds.
constexpr UINT_PTR kPlanTimer = 1;
constexpr UINT kPlanDelay = 300;

// The two answers of the stop question. Continue Export is the question's Cancel: Escape and the
// close button answer it.
constexpr int kStopAnswer = 100;
constexpr int kContinueAnswer = IDCANCEL;

// The fields a user types, pastes or drops a path into, and every control an export disables.
constexpr std::array kPathFields = {IDC_POSDATA, IDC_DPTDATA, IDC_OUTDATA};
constexpr std::array kDropFields = {IDC_POSDATA, IDC_DPTDATA};
constexpr std::array kInputs = {IDC_POSDATA, IDC_DPTDATA, IDC_OUTDATA, IDC_DRAFT,      IDC_SW,         IDC_EOS,
                                IDC_CB,      IDC_BUTTON1, IDC_BUTTON2, IDC_BUTTON3, IDC_SUBFOLDERS, IDC_SAVE_REPORT};
constexpr std::array kPanel = {IDC_RESULTS_HEADING, IDC_SUBFOLDERS, IDC_RESULTS, IDC_SAVE_REPORT};

// In the order of session::kCatalogFilter and session::kCsvFilter.
constexpr std::array<COMDLG_FILTERSPEC, 3> kFileFilters = {
    {{L"Catalog File (*.log)", L"*.log"}, {L"CSV File (*.csv)", L"*.csv"}, {L"All Files (*.*)", L"*.*"}}};
constexpr std::array<COMDLG_FILTERSPEC, 2> kReportFilters = {
    {{L"JSON Report (*.json)", L"*.json"}, {L"All Files (*.*)", L"*.*"}}};
constexpr wchar_t kFileChooserTitle[] = L"Input Data";
constexpr wchar_t kReportChooserTitle[] = L"Save Report";
constexpr char kReportSaveError[] = "Save Report Error";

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

// An item of a context menu; id 0 is a line between items.
struct MenuItem {
    int id;
    const wchar_t* text;
    bool enabled;
};

// The item chosen from a menu shown at a point of the screen; 0 when none was.
int ChooseFromMenu(HWND owner, std::initializer_list<MenuItem> items, POINT at) {
    const HMENU menu = CreatePopupMenu();
    for (const MenuItem& item : items) {
        if (item.id == 0) {
            AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
        } else {
            AppendMenuW(menu, MF_STRING | (item.enabled ? 0 : MF_GRAYED), static_cast<UINT_PTR>(item.id), item.text);
        }
    }
    const BOOL chosen = TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, at.x, at.y, 0, owner, nullptr);
    DestroyMenu(menu);
    return chosen;
}

// A menu asked for from the keyboard comes at (-1, -1): it opens below the place it is about.
POINT MenuPlace(POINT at, const RECT& about) {
    if (at.x != -1 || at.y != -1) return at;
    return {about.left, about.bottom};
}

RECT PlaceOnScreen(HWND control) {
    RECT place;
    GetWindowRect(control, &place);
    return place;
}

bool IsFolder(const std::string& path) {
    const DWORD attributes = GetFileAttributesW(Wide(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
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
            return onContextMenu(reinterpret_cast<HWND>(wParam), {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        case WM_NOTIFY:
            if (reinterpret_cast<NMHDR*>(lParam)->idFrom != IDC_RESULTS) return FALSE;
            onResultsNotify(*reinterpret_cast<NMHDR*>(lParam));
            return TRUE;
        case WM_TIMER:
            if (wParam != kPlanTimer) return FALSE;
            planNow();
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
    SetWindowSubclass(control(IDC_RESULTS), ResultsProcedure, 0, reinterpret_cast<DWORD_PTR>(this));
    SetWindowSubclass(control(IDC_BUTTON2), MenuKeysProcedure, 0, 0);
    SetUpResultsTable(control(IDC_RESULTS), window_);
    CheckDlgButton(window_, IDC_CB, BST_CHECKED);
    cbClick();
    session_ = std::make_unique<session::ExportSession>(
        static_cast<session::ExportWindow&>(*this), [window = window_](std::function<void()> call) {
            auto posted = std::make_unique<std::function<void()>>(std::move(call));
            if (PostMessageW(window, kRunPosted, 0, reinterpret_cast<LPARAM>(posted.get()))) posted.release();
        });
    fillFromStart();
    planNow();
}

// Dialog units round to whole units: the client area gets the designed size in pixels, scaled as
// the font is.
void ConversionDialog::fitClientToDesign() {
    RECT units{0, 0, 4, 8};  // one base unit each way
    MapDialogRect(window_, &units);
    const int width = MulDiv(kDesignedWidth, units.right, kDesignedBaseWidth);
    formHeight_ = MulDiv(kDesignedHeight, units.bottom, kDesignedBaseHeight);
    RECT panel{0, 0, 0, kPanelBottom};
    MapDialogRect(window_, &panel);
    panelHeight_ = panel.bottom;
    RECT frame;
    RECT client;
    GetWindowRect(window_, &frame);
    GetClientRect(window_, &client);
    SetWindowPos(window_, nullptr, 0, 0, width + (frame.right - frame.left) - client.right,
                 formHeight_ + (frame.bottom - frame.top) - client.bottom, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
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

// A folder placed is a day's folder: Depth Data is emptied, which asks for its plan.
void ConversionDialog::placeInputs(const session::PlacedInputs& placed) {
    if (!placed.position.empty()) setText(IDC_POSDATA, placed.position);
    if (!placed.depth.empty() || placed.dayFolder) setText(IDC_DPTDATA, placed.depth);
    if (!placed.notice.empty()) showStatus({placed.notice, placed.notice});
}

void ConversionDialog::onCommand(int id, int code) {
    if (code == EN_CHANGE && std::find(kPathFields.begin(), kPathFields.end(), id) != kPathFields.end()) {
        planSoon();
        return;
    }
    if (code != BN_CLICKED) return;
    switch (id) {
        case IDC_BUTTON1: Button1Click(); break;
        case IDC_BUTTON2: Button2Click(); break;
        case IDC_BUTTON3: Button3Click(); break;
        case IDC_CB: cbClick(); break;
        case IDC_SUBFOLDERS: planNow(); break;
        case IDC_SAVE_REPORT: saveReport(); break;
        // Enter where no button has the focus, and Escape, do nothing: the form is no box to confirm.
        default: break;
    }
}

void ConversionDialog::onClose() {
    if (session_->closeRequested()) EndDialog(window_, 0);
}

bool ConversionDialog::onContextMenu(HWND about, POINT at) {
    if (about == control(IDC_STATUS)) {
        onStatusMenu(at);
    } else if (about == control(IDC_BUTTON2)) {
        onChooserMenu(at);
    } else if (about == control(IDC_RESULTS)) {
        onResultsMenu(at);
    } else {
        return false;
    }
    return true;
}

void ConversionDialog::onStatusMenu(POINT at) {
    const int chosen = ChooseFromMenu(window_, {{IDM_COPY_STATUS, L"Copy", !statusDetail_.empty()}},
                                      MenuPlace(at, PlaceOnScreen(control(IDC_STATUS))));
    if (chosen == IDM_COPY_STATUS) CopyToClipboard(window_, statusDetail_);
}

// The Position "..." button browses for a file; its menu chooses a day's folder instead.
void ConversionDialog::onChooserMenu(POINT at) {
    const int chosen = ChooseFromMenu(window_, {{IDM_CHOOSE_FOLDER, L"Choose Folder...", !session_->isRunning()}},
                                      MenuPlace(at, PlaceOnScreen(control(IDC_BUTTON2))));
    if (chosen == IDM_CHOOSE_FOLDER) chooseFolder();
}

void ConversionDialog::onResultsMenu(POINT at) {
    const HWND table = control(IDC_RESULTS);
    const std::optional<std::size_t> row = CurrentRow(table);
    const int chosen = ChooseFromMenu(window_,
                                      {{IDM_SHOW_DETAIL, L"Show Detail", row.has_value()},
                                       {IDM_COPY_ROW, L"Copy", row.has_value()},
                                       {0, nullptr, false},
                                       {IDM_SAVE_REPORT, L"Save Report...", IsWindowEnabled(control(IDC_SAVE_REPORT)) != FALSE}},
                                      MenuPlace(at, row ? RowOnScreen(table, *row) : PlaceOnScreen(table)));
    switch (chosen) {
        case IDM_SHOW_DETAIL: showRowDetail(); break;
        case IDM_COPY_ROW: copyRowDetail(); break;
        case IDM_SAVE_REPORT: saveReport(); break;
        default: break;
    }
}

void ConversionDialog::onResultsNotify(NMHDR& notification) {
    switch (notification.code) {
        case LVN_GETDISPINFOW: FillCell(reinterpret_cast<NMLVDISPINFOW&>(notification), session_->results()); break;
        case NM_DBLCLK: showRowDetail(); break;
        default: break;
    }
}

void ConversionDialog::runPosted(LPARAM posted) {
    const std::unique_ptr<std::function<void()>> call(reinterpret_cast<std::function<void()>*>(posted));
    (*call)();
}

// The status line is cleared first: a previous run's result must not stand beside this run's box.
// A plan still waiting for typing to pause is not wanted: the run plans its day itself.
void ConversionDialog::Button1Click() {
    if (session_->isRunning()) return;
    KillTimer(window_, kPlanTimer);
    showStatus({});
    setInputsEnabled(false);
    if (!session_->start(formFields())) setInputsEnabled(true);
}

void ConversionDialog::Button2Click() {
    browseInto(IDC_POSDATA, IDC_DPTDATA);
}

void ConversionDialog::Button3Click() {
    browseInto(IDC_DPTDATA, IDC_POSDATA);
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
    if (!enabled) return;
    cbClick();
    showPanel();
}

// Each field's chooser starts in the folder of its own path, else of the other field's, showing
// the files its field's extension asks for, with no name filled in.
void ConversionDialog::browseInto(int field, int otherField) {
    if (session_->isRunning()) return;
    const session::ChooserStart start = session::StartOfChooser(text(field), text(otherField), homeFolder());
    const auto chosen = ChooseFileToOpen(
        window_, {kFileChooserTitle, Wide(start.folder), kFileFilters, static_cast<UINT>(start.filter), {}, {}});
    if (!chosen) return;
    SetDlgItemTextW(window_, field, chosen->c_str());
    focusControl(field);
}

// A day's folder goes into Position Data and leaves Depth Data empty, which asks for its plan.
void ConversionDialog::chooseFolder() {
    if (session_->isRunning()) return;
    const session::ChooserStart start = session::StartOfChooser(text(IDC_POSDATA), text(IDC_DPTDATA), homeFolder());
    const auto chosen = ChooseFolder(window_, {kFileChooserTitle, Wide(start.folder), {}, 0, {}, {}});
    if (!chosen) return;
    SetDlgItemTextW(window_, IDC_POSDATA, chosen->c_str());
    setText(IDC_DPTDATA, "");
    planNow();
    focusControl(IDC_POSDATA);
}

std::string ConversionDialog::homeFolder() const {
    return Utf8FromWide(DocumentsFolder());
}

void ConversionDialog::planSoon() {
    SetTimer(window_, kPlanTimer, kPlanDelay, nullptr);
}

void ConversionDialog::planNow() {
    KillTimer(window_, kPlanTimer);
    if (session_->isRunning()) return;
    session_->planDay(formFields());
    showPanel();
}

// The panel shows while it has rows to list or the fields name a day's folder, whose plan is on
// its way.
void ConversionDialog::showPanel() {
    const bool dayFolder = session::AsksForDayFolder(formFields());
    const bool running = session_->isRunning();
    setText(IDC_RESULTS_HEADING, session_->results().heading());
    EnableWindow(control(IDC_SUBFOLDERS), dayFolder && !running);
    EnableWindow(control(IDC_SAVE_REPORT), session_->canSaveReport() && !running);
    showPanelVisible(dayFolder || !session_->results().empty());
}

// The window grows down to hold the panel and shrinks back without it; the form's controls stay.
void ConversionDialog::showPanelVisible(bool visible) {
    if ((IsWindowVisible(control(IDC_RESULTS)) != FALSE) == visible) return;
    const HWND focus = GetFocus();
    const bool focusInPanel = std::any_of(kPanel.begin(), kPanel.end(), [&](int id) { return control(id) == focus; });
    if (!visible && focusInPanel) focusControl(IDC_POSDATA);
    for (const int id : kPanel) ShowWindow(control(id), visible ? SW_SHOWNA : SW_HIDE);
    RECT frame;
    RECT client;
    GetWindowRect(window_, &frame);
    GetClientRect(window_, &client);
    const int height = visible ? panelHeight_ : formHeight_;
    SetWindowPos(window_, nullptr, 0, 0, frame.right - frame.left, height + (frame.bottom - frame.top) - client.bottom,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (visible) SendMessageW(window_, DM_REPOSITION, 0, 0);
}

// A row's detail, one keystroke away (Enter), in a box that can copy it.
void ConversionDialog::showRowDetail() {
    const std::optional<std::size_t> row = CurrentRow(control(IDC_RESULTS));
    const auto& rows = session_->results().rows();
    if (!row || *row >= rows.size()) return;
    const std::string detail = session::ResultsList::DetailText(rows[*row]);
    ShowBox(window_, {session::BoxIcon::None, Utf8FromWide(WindowText(window_)), detail, {}}, Wide(detail));
}

void ConversionDialog::copyRowDetail() {
    const std::optional<std::size_t> row = CurrentRow(control(IDC_RESULTS));
    const auto& rows = session_->results().rows();
    if (!row || *row >= rows.size()) return;
    CopyToClipboard(window_, Wide(session::ResultsList::DetailText(rows[*row])));
}

// The report goes where a folder run put its outputs, or where the inputs are.
void ConversionDialog::saveReport() {
    if (session_->isRunning() || !session_->canSaveReport()) return;
    const session::FormFields fields = formFields();
    const std::string folder = session::AsksForDayFolder(fields)
                                   ? session::DayOutputFolder(fields)
                                   : session::StartOfChooser(fields.position, fields.depth, homeFolder()).folder;
    const auto chosen =
        ChooseFileToSave(window_, {kReportChooserTitle, Wide(folder), kReportFilters, 0, L"report.json", L"json"});
    if (!chosen) return;
    std::string detail;
    if (!session_->saveReport(Utf8FromWide(*chosen), detail)) {
        ShowBox(window_, {session::BoxIcon::Error, Utf8FromWide(WindowText(window_)), kReportSaveError, detail});
    }
}

session::FormFields ConversionDialog::formFields() const {
    session::FormFields fields;
    fields.position = text(IDC_POSDATA);
    fields.depth = text(IDC_DPTDATA);
    fields.output = text(IDC_OUTDATA);
    fields.settings.draft = text(IDC_DRAFT);
    fields.settings.scaleWidth = text(IDC_SW);
    fields.settings.endOfScale = text(IDC_EOS);
    fields.settings.scalesFromPositionFile = isChecked(IDC_CB);
    fields.includeSubfolders = isChecked(IDC_SUBFOLDERS);
    return fields;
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

void ConversionDialog::focusControl(int id) {
    SendMessageW(window_, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control(id)), TRUE);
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

// In the results table Enter shows the current row's detail and Ctrl+C copies it; Shift+F10 and
// the Menu key open its menu.
LRESULT CALLBACK ConversionDialog::ResultsProcedure(HWND table, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                                    DWORD_PTR self) {
    if (SentContextMenuForKey(table, message, wParam)) return 0;
    auto& dialog = *reinterpret_cast<ConversionDialog*>(self);
    switch (message) {
        case WM_GETDLGCODE: {
            // Enter is the table's own, not the dialog's.
            const auto* key = reinterpret_cast<const MSG*>(lParam);
            const LRESULT code = DefSubclassProc(table, message, wParam, lParam);
            if (key != nullptr && key->message == WM_KEYDOWN && key->wParam == VK_RETURN) return code | DLGC_WANTMESSAGE;
            return code;
        }
        case WM_KEYDOWN:
            if (wParam == VK_RETURN) {
                dialog.showRowDetail();
                return 0;
            }
            if (IsCopyKey(message, wParam)) {
                dialog.copyRowDetail();
                return 0;
            }
            break;
        case WM_CHAR:
            // The characters of Enter and Ctrl+C are no row's first letter.
            if (wParam == L'\r' || wParam == 0x03) return 0;
            break;
        case WM_NCDESTROY: RemoveWindowSubclass(table, ResultsProcedure, 0); break;
        default: break;
    }
    return DefSubclassProc(table, message, wParam, lParam);
}

// Shift+F10 and the Menu key open a control's menu as a right-click does.
LRESULT CALLBACK ConversionDialog::MenuKeysProcedure(HWND control, UINT message, WPARAM wParam, LPARAM lParam,
                                                     UINT_PTR, DWORD_PTR) {
    if (SentContextMenuForKey(control, message, wParam)) return 0;
    if (message == WM_NCDESTROY) RemoveWindowSubclass(control, MenuKeysProcedure, 0);
    return DefSubclassProc(control, message, wParam, lParam);
}

// Ctrl+V, Shift+Insert and Paste in the field's menu all paste through here.
bool ConversionDialog::pasteCleaned(HWND field) {
    const std::wstring pasted = ClipboardText(window_);
    if (pasted.empty()) return false;
    const std::wstring path = Wide(session::PastedPath(Utf8FromWide(pasted)));
    SendMessageW(field, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(path.c_str()));
    return true;
}

// One file goes into the field it was dropped on; several, or a day's folder, are placed by what
// they hold.
void ConversionDialog::onDropFiles(HWND field, HDROP drop) {
    const std::vector<std::string> files = DroppedFiles(drop);
    DragFinish(drop);
    if (!IsWindowEnabled(field) || files.empty()) return;
    if (files.size() == 1 && !IsFolder(files.front())) {
        SetWindowTextW(field, Wide(files.front()).c_str());
        return;
    }
    placeInputs(session::PlaceInputs(files));
    planNow();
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
    focusControl(IDC_BUTTON1);
}

// Once the box is read, the setting it names is where the user goes on.
void ConversionDialog::showInvalidSetting(const session::BoxText& box) {
    ShowBox(window_, box);
    focusControl(FieldOf(invalidSetting_));
}

void ConversionDialog::showWarnings(const session::BoxText& box) {
    ShowBox(window_, box);
}

void ConversionDialog::closeWindow() {
    EndDialog(window_, 0);
}

void ConversionDialog::resultsReset() {
    ShowRowCount(control(IDC_RESULTS), session_->results().rows().size());
    showPanel();
}

// The current row follows the line being converted.
void ConversionDialog::resultRowChanged(std::size_t row) {
    const auto& rows = session_->results().rows();
    if (row >= rows.size()) return;
    const HWND table = control(IDC_RESULTS);
    ShowRowChanged(table, rows.size(), row);
    if (rows[row].state == session::ResultRow::State::Converting) MakeCurrent(table, row);
    setText(IDC_RESULTS_HEADING, session_->results().heading());
    if (!IsWindowVisible(table)) showPanel();
}

}  // namespace ostrel::windows
