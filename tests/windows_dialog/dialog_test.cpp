// The Windows dialog, ostrelconv.exe, driven from outside as its user would: through its caption,
// the classes and captions of its controls and window messages, never its control IDs.
#include <algorithm>
#include <array>
#include <filesystem>
#include <map>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "files/file_system.h"
#include "files/windows_text.h"
#include "support/temp_folder.h"
#include "windows_dialog/running_dialog.h"

namespace ostrel::testing {
namespace {

constexpr wchar_t kCaption[] = L"Conversion to Ostrel Compatible Format";

std::wstring Program(const char* path) {
    return std::filesystem::absolute(FsPath(path)).make_preferred().wstring();
}

// The texts of a box: its static texts, one per line.
std::wstring BoxText(HWND box) {
    std::wstring text;
    for (HWND child : Children(box)) {
        if (HasClass(child, L"Static") && !Text(child).empty()) text += Text(child) + L"\n";
    }
    return text;
}

HWND ButtonOf(HWND box, const std::wstring& caption) {
    for (HWND child : Children(box)) {
        if (HasClass(child, L"Button") && Text(child) == caption) return child;
    }
    return nullptr;
}

// The box shows an icon beside its text.
bool HasIcon(HWND box) {
    for (HWND child : Children(box)) {
        if (HasClass(child, L"Static") && (GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON &&
            SendMessageW(child, STM_GETICON, 0, 0) != 0) {
            return true;
        }
    }
    return false;
}

// The title bar of window is wide enough for its whole caption beside the close button.
bool ShowsWholeCaption(HWND window) {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    const HDC dc = GetDC(window);
    const HFONT font = CreateFontIndirectW(&metrics.lfCaptionFont);
    const HGDIOBJ old = SelectObject(dc, font);
    const std::wstring caption = Text(window);
    SIZE text{};
    GetTextExtentPoint32W(dc, caption.c_str(), static_cast<int>(caption.size()), &text);
    SelectObject(dc, old);
    DeleteObject(font);
    ReleaseDC(window, dc);
    RECT frame;
    GetWindowRect(window, &frame);
    return frame.right - frame.left >= text.cx + 2 * GetSystemMetrics(SM_CXSIZE) + 2 * GetSystemMetrics(SM_CXFRAME);
}

// Runs one of the project's programs with arguments until it ends; its exit code.
DWORD RunToItsEnd(const char* program, const std::vector<std::wstring>& arguments) {
    std::wstring line = L"\"" + Program(program) + L"\"";
    for (const std::wstring& argument : arguments) line += L" \"" + argument + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION running{};
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &running)) {
        throw std::runtime_error(std::string("cannot start ") + program);
    }
    WaitForSingleObject(running.hProcess, INFINITE);
    DWORD exitCode = 255;
    GetExitCodeProcess(running.hProcess, &exitCode);
    CloseHandle(running.hThread);
    CloseHandle(running.hProcess);
    return exitCode;
}

// The files of a folder, by name, with what they hold.
std::map<std::string, std::string> FilesOf(const std::filesystem::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.is_regular_file()) files[Utf8Path(entry.path().filename())] = ReadFile(entry.path());
    }
    return files;
}

// Closes a chooser with its Open (or Save) or its Cancel, as the button tells it when clicked, and
// waits until it has gone.
bool CloseChooser(HWND chooser, int button) {
    PostMessageW(chooser, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(chooser, button)));
    return WaitUntil([&] { return !IsWindow(chooser); });
}

HWND ChildOfClass(HWND window, const wchar_t* name) {
    for (HWND child : Children(window)) {
        if (HasClass(child, name)) return child;
        if (HWND inside = ChildOfClass(child, name)) return inside;
    }
    return nullptr;
}

// The results panel's controls.
HWND ResultsTable(const RunningDialog& dialog) {
    return ChildOfClass(dialog.window(), L"SysListView32");
}

// The panel's heading: the static text just before "Include subfolders".
HWND ResultsHeading(const RunningDialog& dialog) {
    return GetWindow(dialog.button(L"Include subfolders"), GW_HWNDPREV);
}

// The column of a table's rows.
std::vector<std::wstring> Column(const std::vector<std::vector<std::wstring>>& rows, std::size_t column) {
    std::vector<std::wstring> cells;
    for (const auto& row : rows) cells.push_back(column < row.size() ? row[column] : L"");
    return cells;
}

bool IsEnabled(HWND control) {
    return IsWindowEnabled(control) != FALSE;
}

class DialogTest : public ::testing::Test {
protected:
    // The sample survey in a folder named beyond ASCII.
    std::filesystem::path copySample() {
        const std::filesystem::path survey = folder_.root() / FsPath("Messung ä");
        std::filesystem::create_directory(survey);
        for (const char* name : {"sample_pos.csv", "sample_dpt.csv"}) {
            std::filesystem::copy_file(FsPath(OSTREL_SAMPLES_DIR) / name, survey / name);
        }
        return survey;
    }

    // Catalogs whose first pair counts one epoch less in its position file: the run waits at its
    // count mismatch box.
    std::filesystem::path makeMismatchingCatalogs() {
        const std::filesystem::path survey = copySample();
        std::string positions = ReadFile(survey / "sample_pos.csv");
        positions.erase(positions.rfind('\n', positions.size() - 2) + 1);
        WriteFile(survey / "short_pos.csv", positions);
        WriteFile(survey / "positions.log", "short_pos.csv\r\nsample_pos.csv\r\n");
        WriteFile(survey / "depths.log", "sample_dpt.csv\r\nsample_dpt.csv\r\n");
        return survey;
    }

    void fillIn(RunningDialog& dialog, const std::filesystem::path& position, const std::filesystem::path& depth,
                const std::wstring& output) {
        dialog.type(L"Position Data", position.wstring());
        dialog.type(L"Depth Data ", depth.wstring());
        dialog.type(L"Output File ", output);
    }

    // A survey large enough for an export to take seconds.
    std::filesystem::path makeLargeSurvey() {
        const std::filesystem::path survey = folder_.root() / "large";
        std::filesystem::create_directory(survey);
        RunToItsEnd(OSTREL_MAKE_SURVEY, {L"--epochs", L"300000", survey.wstring(), L"large"});
        return survey;
    }

    // A day of lines line1, line2, ... one after the other in time, each a position file
    // lineN_pos.csv and a depth file lineN_dpt.csv, in a folder of the test's.
    std::filesystem::path makeDay(const char* name, int lines) {
        const std::filesystem::path day = folder_.root() / name;
        RunToItsEnd(OSTREL_MAKE_SURVEY, {L"--lines", std::to_wstring(lines), L"--epochs", L"12", day.wstring()});
        return day;
    }

    // Starts exporting the large survey and closes the window once the export has begun: the
    // question that comes up.
    HWND closeDuringExport(RunningDialog& dialog, const std::filesystem::path& survey) {
        fillIn(dialog, survey / "large_pos.csv", survey / "large_dpt.csv", L"large");
        dialog.clickButton(L"Export");
        if (!WaitUntil([&] { return !dialog.status().empty(); })) return nullptr;
        PostMessageW(dialog.window(), WM_CLOSE, 0, 0);
        return dialog.waitForWindowOnTop(kCaption);
    }

    TempFolder folder_;
    const std::wstring program_ = Program(OSTREL_DIALOG);
};

TEST_F(DialogTest, ShowsTheFormWithItsDefaultsAndTabOrder) {
    RunningDialog dialog(program_, {});
    EXPECT_EQ(Text(dialog.window()), kCaption);
    EXPECT_EQ(dialog.fieldText(L"Draft in cm"), L"15");
    EXPECT_EQ(dialog.fieldText(L"Scale Width in m"), L"10");
    EXPECT_EQ(dialog.fieldText(L"End of Scale in m"), L"10");
    EXPECT_EQ(dialog.status(), L"");
    const HWND scalesFromFile = dialog.button(L"Read Scale Data from File");
    EXPECT_EQ(SendMessageW(scalesFromFile, BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_FALSE(IsEnabled(dialog.field(L"Scale Width in m")));
    EXPECT_FALSE(IsEnabled(dialog.field(L"End of Scale in m")));

    std::vector<HWND> tabOrder;
    for (HWND child : Children(dialog.window())) {
        if ((GetWindowLongW(child, GWL_STYLE) & (WS_TABSTOP | WS_VISIBLE)) == (WS_TABSTOP | WS_VISIBLE)) {
            tabOrder.push_back(child);
        }
    }
    const std::vector<HWND> designed = {dialog.field(L"Position Data"),     dialog.field(L"Depth Data "),
                                        dialog.field(L"Output File "),      dialog.button(L"Export"),
                                        dialog.statusLine(),                dialog.button(L"...", 0),
                                        dialog.button(L"...", 1),
                                        dialog.field(L"Draft in cm"),       dialog.field(L"Scale Width in m"),
                                        dialog.field(L"End of Scale in m"), scalesFromFile};
    EXPECT_EQ(tabOrder, designed);

    RECT client;
    GetClientRect(dialog.window(), &client);
    EXPECT_EQ(client.right, 534);
    EXPECT_EQ(client.bottom, 176);
}

// Unchecked, the scales are typed in: their fields and labels are enabled; checked again, not.
TEST_F(DialogTest, CheckBoxEnablesTheScaleFields) {
    RunningDialog dialog(program_, {});
    const std::vector<HWND> scaleControls = {dialog.field(L"Scale Width in m"), dialog.field(L"End of Scale in m"),
                                             GetWindow(dialog.field(L"Scale Width in m"), GW_HWNDPREV),
                                             GetWindow(dialog.field(L"End of Scale in m"), GW_HWNDPREV)};
    for (const bool typedIn : {true, false}) {
        dialog.clickButton(L"Read Scale Data from File");
        for (HWND control : scaleControls) {
            EXPECT_TRUE(WaitUntil([&] { return IsEnabled(control) == typedIn; })) << "typed in " << typedIn;
        }
    }
}

TEST_F(DialogTest, ExportsTheSampleIntoNamesBeyondAscii) {
    const std::filesystem::path survey = copySample();
    RunningDialog dialog(program_, {});
    fillIn(dialog, survey / "sample_pos.csv", survey / "sample_dpt.csv", L"Линия 7");
    dialog.type(L"Draft in cm", L"20");
    dialog.clickButton(L"Export");
    ASSERT_TRUE(dialog.waitForStatus(L"Done")) << "status " << Utf8FromWide(dialog.status());
    EXPECT_EQ(Text(dialog.window()), kCaption);
    for (const char* extension : {".raw", ".bin"}) {
        EXPECT_EQ(ReadFile(survey / FsPath(std::string("Линия 7") + extension)),
                  ReadFile(FsPath(OSTREL_EXPECTED_DIR) / (std::string("line7") + extension)))
            << extension;
    }
    EXPECT_TRUE(IsEnabled(dialog.button(L"Export")));
}

std::wstring ClipboardText() {
    std::wstring text;
    if (!OpenClipboard(nullptr)) return text;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* characters = static_cast<const wchar_t*>(GlobalLock(data))) {
            text = characters;
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}

void PutOnClipboard(const std::wstring& text) {
    ASSERT_TRUE(WaitUntil([] { return OpenClipboard(nullptr) != FALSE; }));
    EmptyClipboard();
    HGLOBAL data = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
    CopyMemory(GlobalLock(data), text.c_str(), (text.size() + 1) * sizeof(wchar_t));
    GlobalUnlock(data);
    SetClipboardData(CF_UNICODETEXT, data);
    CloseClipboard();
}

// The ways to copy the status line's whole text: its menu, opened by the mouse or the keyboard, and
// Ctrl+C once Tab has brought the focus to it.
enum class CopyBy { RightClick, ShiftF10, MenuKey, CtrlC };

void PrintTo(CopyBy by, std::ostream* out) {
    constexpr const char* kNames[] = {"RightClick", "ShiftF10", "MenuKey", "CtrlC"};
    *out << kNames[static_cast<int>(by)];
}

class StatusCopyTest : public DialogTest, public ::testing::WithParamInterface<CopyBy> {};

// A status too long for its line is shown with its middle left out; Copy in the line's menu and
// Ctrl+C copy it whole, with the failed file's path at its end.
TEST_P(StatusCopyTest, CopiesTheWholeText) {
    const std::filesystem::path survey =
        folder_.root() / FsPath("a folder whose name is far too long for the status line of the dialog to show");
    std::filesystem::create_directory(survey);
    WriteFile(survey / "positions.log", "missing_pos.csv\r\n");
    WriteFile(survey / "depths.log", "missing_dpt.csv\r\n");
    RunningDialog dialog(program_, {});
    fillIn(dialog, survey / "positions.log", survey / "depths.log", L"run");
    dialog.clickButton(L"Export");
    const std::wstring failed = L"Create Bin File Error " + (survey / "missing_dpt.csv").wstring();
    ASSERT_TRUE(dialog.waitForStatus(failed)) << "status " << Utf8FromWide(dialog.status());
    PutOnClipboard(L"");

    if (GetParam() == CopyBy::RightClick) {
        RECT status;
        GetWindowRect(dialog.statusLine(), &status);
        PostMessageW(dialog.window(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(dialog.statusLine()),
                     MAKELPARAM(status.left + 4, status.top + 4));
    } else {
        ASSERT_TRUE(WaitUntil([&] { return IsEnabled(dialog.button(L"Export")); }));
        dialog.focus(dialog.button(L"Export"));
        RunningDialog::pressKeys({VK_TAB});
        ASSERT_TRUE(WaitUntil([&] { return dialog.focused() == dialog.statusLine(); }));
        if (GetParam() == CopyBy::ShiftF10) RunningDialog::pressKeys({VK_SHIFT, VK_F10});
        if (GetParam() == CopyBy::MenuKey) RunningDialog::pressKeys({VK_APPS});
        if (GetParam() == CopyBy::CtrlC) RunningDialog::pressKeys({VK_CONTROL, 'C'});
    }
    if (GetParam() == CopyBy::RightClick) {
        const HWND menu = dialog.waitForPopupMenu();
        ASSERT_NE(menu, nullptr);
        PostMessageW(menu, WM_KEYDOWN, VK_DOWN, 0);
        PostMessageW(menu, WM_KEYDOWN, VK_RETURN, 0);
    } else if (GetParam() != CopyBy::CtrlC) {
        // On the keyboard still, after the keys that opened the menu.
        ASSERT_NE(dialog.waitForPopupMenu(), nullptr);
        RunningDialog::pressKeys({VK_DOWN});
        RunningDialog::pressKeys({VK_RETURN});
    }
    EXPECT_TRUE(WaitUntil([&] { return ClipboardText().starts_with(failed); })) << Utf8FromWide(ClipboardText());
}

INSTANTIATE_TEST_SUITE_P(Ways, StatusCopyTest,
                         ::testing::Values(CopyBy::RightClick, CopyBy::ShiftF10, CopyBy::MenuKey, CopyBy::CtrlC),
                         [](const ::testing::TestParamInfo<CopyBy>& info) {
                             std::ostringstream name;
                             PrintTo(info.param, &name);
                             return name.str();
                         });

// Pair 1 counts one epoch less in its position file: the box comes before pair 2 is converted,
// with the inputs still disabled, and the run goes on once it is dismissed.
TEST_F(DialogTest, CountMismatchBoxHoldsTheRunUntilDismissed) {
    const std::filesystem::path survey = makeMismatchingCatalogs();
    RunningDialog dialog(program_, {});
    fillIn(dialog, survey / "positions.log", survey / "depths.log", L"run");
    dialog.clickButton(L"Export");

    const HWND box = dialog.waitForWindowOnTop(L"Record Count Missmatch");
    ASSERT_NE(box, nullptr);
    // The counts, and below them the pair they belong to.
    EXPECT_EQ(BoxText(box), L"pos_cnt=7 snd_cnt=8\npair 1: short_pos.csv and sample_dpt.csv\n");
    EXPECT_TRUE(HasIcon(box));
    EXPECT_TRUE(ShowsWholeCaption(box));
    Sleep(300);  // time enough to convert pair 2, were the run not held
    EXPECT_FALSE(std::filesystem::exists(survey / "run2.raw"));
    EXPECT_FALSE(IsEnabled(dialog.button(L"Export")));

    RunningDialog::click(ButtonOf(box, L"OK"));
    ASSERT_TRUE(dialog.waitForStatus(L"Done")) << "status " << Utf8FromWide(dialog.status());
    EXPECT_TRUE(std::filesystem::exists(survey / "run2.raw"));
    EXPECT_TRUE(WaitUntil([&] { return IsEnabled(dialog.button(L"Export")); }));
}

struct InvalidSetting {
    const char* name;
    const wchar_t* label;
    const wchar_t* text;
    bool scalesFromFile;
    const wchar_t* expectedBox;
};

void PrintTo(const InvalidSetting& setting, std::ostream* out) {
    *out << setting.name;
}

class InvalidSettingTest : public DialogTest, public ::testing::WithParamInterface<InvalidSetting> {};

TEST_P(InvalidSettingTest, BoxNamesTheFieldWhichThenHasTheFocusAndNothingIsWritten) {
    const InvalidSetting& setting = GetParam();
    const std::filesystem::path survey = copySample();
    RunningDialog dialog(program_, {});
    // A run before, whose result must not stay beside the box.
    dialog.type(L"Position Data", L"sample_pos.txt");
    dialog.clickButton(L"Export");
    ASSERT_TRUE(dialog.waitForStatus(L"Input Data Format Error"));
    fillIn(dialog, survey / "sample_pos.csv", survey / "sample_dpt.csv", L"line7");
    if (!setting.scalesFromFile) dialog.clickButton(L"Read Scale Data from File");
    ASSERT_TRUE(WaitUntil([&] { return IsEnabled(dialog.field(setting.label)); }));
    dialog.type(setting.label, setting.text);
    dialog.clickButton(L"Export");

    const HWND box = dialog.waitForWindowOnTop(kCaption);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(BoxText(box), setting.expectedBox);
    EXPECT_EQ(dialog.status(), L"");
    EXPECT_FALSE(std::filesystem::exists(survey / "line7.bin"));
    RunningDialog::click(ButtonOf(box, L"OK"));
    EXPECT_TRUE(WaitUntil([&] { return !dialog.hasWindowOnTop(); }));
    EXPECT_TRUE(IsEnabled(dialog.button(L"Export")));
    // The field the box named has the focus.
    EXPECT_TRUE(WaitUntil([&] { return dialog.focused() == dialog.field(setting.label); }));
}

INSTANTIATE_TEST_SUITE_P(
    Settings, InvalidSettingTest,
    ::testing::Values(InvalidSetting{"Draft", L"Draft in cm", L"1.5", true,
                                     L"Draft in cm\n\n'1.5' is not a valid integer value\n"},
                      InvalidSetting{"ScaleWidth", L"Scale Width in m", L"wide", false,
                                     L"Scale Width in m\n\n'wide' is not a valid integer value\n"},
                      InvalidSetting{"EndOfScale", L"End of Scale in m", L"99999", false,
                                     L"End of Scale in m\n\n'99999' is out of range (-32768 to 32767)\n"}),
    [](const ::testing::TestParamInfo<InvalidSetting>& info) { return std::string(info.param.name); });

TEST_F(DialogTest, FileChooserOpensAndCancelLeavesTheField) {
    RunningDialog dialog(program_, {});
    dialog.type(L"Depth Data ", L"typed.csv");
    dialog.clickButton(L"...", 1);
    const HWND chooser = dialog.waitForWindowOnTop(L"Input Data");
    ASSERT_NE(chooser, nullptr);
    EXPECT_EQ(GetWindow(chooser, GW_OWNER), dialog.window());
    EXPECT_TRUE(CloseChooser(chooser, IDCANCEL));
    EXPECT_EQ(dialog.fieldText(L"Depth Data "), L"typed.csv");
}

// Stop Export ends the run at its next line and closes the window: nothing is put in place and
// no unfinished file stays.
TEST_F(DialogTest, ClosingDuringAnExportAsksAndStopLeavesNothing) {
    const std::filesystem::path survey = makeLargeSurvey();
    RunningDialog dialog(program_, {});
    const HWND question = closeDuringExport(dialog, survey);
    ASSERT_NE(question, nullptr);
    ASSERT_NE(ButtonOf(question, L"Continue Export"), nullptr);
    RunningDialog::click(ButtonOf(question, L"Stop Export"));

    DWORD exitCode = 1;
    ASSERT_TRUE(dialog.waitForExit(exitCode));
    EXPECT_EQ(exitCode, 0u);
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(survey)) {
        left.push_back(Utf8Path(entry.path().filename()));
    }
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"large_dpt.csv", "large_pos.csv"}));
}

// Unanswered, the question goes when the export ends; the window stays with the result.
TEST_F(DialogTest, ExportEndingClosesTheQuestionAndKeepsTheWindow) {
    const std::filesystem::path survey = makeLargeSurvey();
    RunningDialog dialog(program_, {});
    const HWND question = closeDuringExport(dialog, survey);
    ASSERT_NE(question, nullptr);
    ASSERT_TRUE(dialog.waitForStatus(L"Done")) << "status " << Utf8FromWide(dialog.status());
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(question); }));
    EXPECT_TRUE(IsWindow(dialog.window()));
    EXPECT_TRUE(WaitUntil([&] { return IsEnabled(dialog.button(L"Export")); }));
    EXPECT_TRUE(std::filesystem::exists(survey / "large.bin"));
}

// Escape answers the question with Continue Export: the question goes while the run, held by its
// count mismatch box, still waits, and the run then ends as it would have.
TEST_F(DialogTest, EscapeOnTheQuestionContinuesTheExport) {
    const std::filesystem::path survey = makeMismatchingCatalogs();
    RunningDialog dialog(program_, {});
    fillIn(dialog, survey / "positions.log", survey / "depths.log", L"run");
    dialog.clickButton(L"Export");
    const HWND box = dialog.waitForWindowOnTop(L"Record Count Missmatch");
    ASSERT_NE(box, nullptr);
    PostMessageW(dialog.window(), WM_CLOSE, 0, 0);
    const HWND question = dialog.waitForWindowOnTop(kCaption);
    ASSERT_NE(question, nullptr);
    ASSERT_NE(ButtonOf(question, L"Continue Export"), nullptr);

    PostMessageW(dialog.focused(), WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(question); }));
    EXPECT_TRUE(IsWindow(box));
    RunningDialog::click(ButtonOf(box, L"OK"));
    ASSERT_TRUE(dialog.waitForStatus(L"Done")) << "status " << Utf8FromWide(dialog.status());
    EXPECT_TRUE(IsWindow(dialog.window()));
    EXPECT_TRUE(std::filesystem::exists(survey / "run2.raw"));
}

TEST_F(DialogTest, StartArgumentsFillTheFields) {
    const std::filesystem::path survey = copySample();
    RunningDialog dialog(program_,
                         {(survey / "sample_pos.csv").wstring(), (survey / "sample_dpt.csv").wstring(), L"Линия 7"});
    EXPECT_EQ(dialog.fieldText(L"Position Data"), (survey / "sample_pos.csv").wstring());
    EXPECT_EQ(dialog.fieldText(L"Depth Data "), (survey / "sample_dpt.csv").wstring());
    EXPECT_EQ(dialog.fieldText(L"Output File "), L"Линия 7");
}

TEST_F(DialogTest, HelpAndVersionGoToWhereItWasStartedFrom) {
    DWORD exitCode = 1;
    EXPECT_EQ(OutputOf(program_, L"--version", exitCode), "ostrelconv " OSTREL_VERSION "\r\n");
    EXPECT_EQ(exitCode, 0u);
    EXPECT_NE(OutputOf(program_, L"--help", exitCode).find("Usage: ostrelconv"), std::string::npos);
    EXPECT_EQ(exitCode, 0u);
    EXPECT_NE(OutputOf(program_, L"--bogus", exitCode).find("unknown option '--bogus'"), std::string::npos);
    EXPECT_EQ(exitCode, 2u);
}

// The ways a path field is pasted into.
enum class PasteBy { Message, ShiftInsert, ContextMenu };

void PrintTo(PasteBy by, std::ostream* out) {
    *out << (by == PasteBy::Message ? "Message" : by == PasteBy::ShiftInsert ? "ShiftInsert" : "ContextMenu");
}

class PasteTest : public DialogTest, public ::testing::WithParamInterface<PasteBy> {};

// A path copied with "Copy as path", or from a line of a terminal, is pasted as the path, however
// it is pasted.
TEST_P(PasteTest, PastedPathLosesItsQuotesAndLineBreaks) {
    RunningDialog dialog(program_, {});
    PutOnClipboard(L"\"C:\\Survey\\Messung ä\\line7_pos.csv\"\r\n");
    const HWND field = dialog.field(L"Position Data");
    switch (GetParam()) {
        case PasteBy::Message: SendMessageW(field, WM_PASTE, 0, 0); break;
        case PasteBy::ShiftInsert:
            dialog.focus(field);
            RunningDialog::pressKeys({VK_SHIFT, VK_INSERT});
            break;
        case PasteBy::ContextMenu: {
            RECT place;
            GetWindowRect(field, &place);
            PostMessageW(field, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(field), MAKELPARAM(place.left + 4, place.top + 4));
            const HWND menu = dialog.waitForPopupMenu();
            ASSERT_NE(menu, nullptr);
            PostMessageW(menu, WM_CHAR, L'p', 0);
            break;
        }
    }
    EXPECT_TRUE(WaitUntil([&] { return !Text(field).empty(); }));
    EXPECT_EQ(Text(field), L"C:\\Survey\\Messung ä\\line7_pos.csv");
}

INSTANTIATE_TEST_SUITE_P(Ways, PasteTest, ::testing::Values(PasteBy::Message, PasteBy::ShiftInsert, PasteBy::ContextMenu),
                         [](const ::testing::TestParamInfo<PasteBy>& info) {
                             std::ostringstream name;
                             PrintTo(info.param, &name);
                             return name.str();
                         });

// Where a control lies in its window's client area: left, top, right and bottom.
std::array<LONG, 4> PlaceIn(HWND window, HWND control) {
    RECT place;
    GetWindowRect(control, &place);
    MapWindowPoints(HWND_DESKTOP, window, reinterpret_cast<POINT*>(&place), 2);
    return {place.left, place.top, place.right, place.bottom};
}

// A day's folder opened with the dialog shows its plan before Export, in the panel the window grew
// for below the form; Export converts it as ostrelconv-cli's folder command does, and the panel
// goes again once the fields name no folder.
TEST_F(DialogTest, DayFolderIsPlannedThenConvertedAsTheFolderCommandDoes) {
    const std::filesystem::path day = makeDay("day", 3);
    RunningDialog dialog(program_, {L"--open", day.wstring()});
    EXPECT_EQ(dialog.fieldText(L"Position Data"), day.wstring());
    EXPECT_EQ(dialog.fieldText(L"Depth Data "), L"");
    const HWND table = ResultsTable(dialog);
    ASSERT_NE(table, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return dialog.tableRows(table).size() == 3; }));
    EXPECT_EQ(dialog.tableColumns(table), (std::vector<std::wstring>{L"Line", L"Position File", L"Depth File",
                                                                     L"Times", L"Result", L"Counts", L"Warnings"}));
    const auto planned = dialog.tableRows(table);
    EXPECT_EQ(Column(planned, 0), (std::vector<std::wstring>{L"line1", L"line2", L"line3"}));
    EXPECT_EQ(Column(planned, 1), (std::vector<std::wstring>{L"line1_pos.csv", L"line2_pos.csv", L"line3_pos.csv"}));
    EXPECT_EQ(Column(planned, 2), (std::vector<std::wstring>{L"line1_dpt.csv", L"line2_dpt.csv", L"line3_dpt.csv"}));
    EXPECT_EQ(Column(planned, 4), (std::vector<std::wstring>(3, L"Planned")));
    EXPECT_FALSE(Column(planned, 3).front().empty());

    // The panel lies below the form, whose controls kept their places, and comes after them in
    // the tab order.
    RECT client;
    GetClientRect(dialog.window(), &client);
    EXPECT_GT(client.bottom, 176);
    EXPECT_EQ(client.right, 534);
    EXPECT_GE(PlaceIn(dialog.window(), ResultsHeading(dialog))[1], 176);
    const std::vector<HWND> children = Children(dialog.window());
    const auto formPlaces = [&] {
        std::vector<std::array<LONG, 4>> places;
        for (HWND child : children) {
            if (child == ResultsHeading(dialog)) break;
            places.push_back(PlaceIn(dialog.window(), child));
        }
        return places;
    };
    const auto besidePanel = formPlaces();
    const auto at = [&](HWND control) { return std::find(children.begin(), children.end(), control) - children.begin(); };
    EXPECT_LT(at(dialog.button(L"Read Scale Data from File")), at(ResultsHeading(dialog)));
    EXPECT_LT(at(dialog.button(L"Include subfolders")), at(table));
    EXPECT_LT(at(table), at(dialog.button(L"Save Report...")));

    // A relative Output File is taken from the survey folder; the heading says where outputs go.
    dialog.type(L"Output File ", L"converted");
    EXPECT_TRUE(WaitUntil([&] { return Text(ResultsHeading(dialog)).ends_with(L"converted"); }))
        << Utf8FromWide(Text(ResultsHeading(dialog)));
    EXPECT_FALSE(IsEnabled(dialog.button(L"Save Report...")));
    dialog.clickButton(L"Export");
    ASSERT_TRUE(dialog.waitForStatus(L"3 lines: 3 Done")) << "status " << Utf8FromWide(dialog.status());
    const auto converted = dialog.tableRows(table);
    EXPECT_EQ(Column(converted, 4), (std::vector<std::wstring>(3, L"Done")));
    EXPECT_FALSE(Column(converted, 5).front().empty());
    EXPECT_TRUE(WaitUntil([&] { return IsEnabled(dialog.button(L"Save Report...")); }));

    ASSERT_EQ(RunToItsEnd(OSTREL_CLI, {L"folder", L"--into", (day / "by-cli").wstring(), day.wstring()}), 0u);
    const auto byDialog = FilesOf(day / "converted");
    EXPECT_EQ(byDialog.size(), 7u);  // three lines' two outputs and the export list
    EXPECT_EQ(byDialog, FilesOf(day / "by-cli"));

    dialog.type(L"Position Data", (day / "line1_pos.csv").wstring());
    dialog.type(L"Depth Data ", (day / "line1_dpt.csv").wstring());
    EXPECT_TRUE(WaitUntil([&] {
        GetClientRect(dialog.window(), &client);
        return !IsWindowVisible(table) && client.bottom == 176;
    })) << client.bottom;
    EXPECT_EQ(formPlaces(), besidePanel);
}

// The Position "..." button's menu, opened from the keyboard, chooses a day's folder: it goes into
// Position Data, Depth Data is emptied, and the day's plan shows.
TEST_F(DialogTest, ChooseFolderInTheBrowseButtonsMenuPlansTheDay) {
    const std::filesystem::path day = makeDay("day", 2);
    RunningDialog dialog(program_, {});
    dialog.type(L"Depth Data ", L"typed.csv");
    dialog.focus(dialog.button(L"...", 0));
    RunningDialog::pressKeys({VK_SHIFT, VK_F10});
    ASSERT_NE(dialog.waitForPopupMenu(), nullptr);
    RunningDialog::pressKeys({VK_DOWN});
    RunningDialog::pressKeys({VK_RETURN});
    const HWND chooser = dialog.waitForWindowOnTop(L"Input Data");
    ASSERT_NE(chooser, nullptr);
    EXPECT_EQ(GetWindow(chooser, GW_OWNER), dialog.window());
    const HWND name = ChildOfClass(chooser, L"Edit");
    ASSERT_NE(name, nullptr);
    SendMessageW(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(day.wstring().c_str()));
    EXPECT_TRUE(CloseChooser(chooser, IDOK));
    EXPECT_TRUE(WaitUntil([&] { return dialog.fieldText(L"Position Data") == day.wstring(); }))
        << Utf8FromWide(dialog.fieldText(L"Position Data"));
    EXPECT_EQ(dialog.fieldText(L"Depth Data "), L"");
    EXPECT_TRUE(WaitUntil([&] { return dialog.tableRows(ResultsTable(dialog)).size() == 2; }));
}

// "Include subfolders" plans the lines of the day's subfolders too.
TEST_F(DialogTest, IncludeSubfoldersPlansTheSubfoldersLines) {
    const std::filesystem::path day = makeDay("day", 2);
    RunToItsEnd(OSTREL_MAKE_SURVEY, {L"--lines", L"1", L"--epochs", L"12", L"--start", L"14:00:00",
                                     (day / "afternoon").wstring(), L"late"});
    RunningDialog dialog(program_, {L"--open", day.wstring()});
    const HWND table = ResultsTable(dialog);
    ASSERT_TRUE(WaitUntil([&] { return dialog.tableRows(table).size() == 2; }));
    dialog.clickButton(L"Include subfolders");
    ASSERT_TRUE(WaitUntil([&] { return dialog.tableRows(table).size() == 3; }));
    EXPECT_EQ(Column(dialog.tableRows(table), 0), (std::vector<std::wstring>{L"line1", L"line2", L"late1"}));
}

// The table's menu, opened with the Menu key, saves the last run's report where it is asked to.
TEST_F(DialogTest, SaveReportInTheTablesMenuSavesTheRunsReport) {
    const std::filesystem::path day = makeDay("day", 2);
    RunningDialog dialog(program_, {L"--open", day.wstring()});
    const HWND table = ResultsTable(dialog);
    ASSERT_TRUE(WaitUntil([&] { return dialog.tableRows(table).size() == 2; }));
    dialog.clickButton(L"Export");
    ASSERT_TRUE(dialog.waitForStatus(L"2 lines: 2 Done")) << "status " << Utf8FromWide(dialog.status());
    ASSERT_TRUE(WaitUntil([&] { return IsEnabled(dialog.button(L"Save Report...")); }));

    dialog.focus(table);
    RunningDialog::pressKeys({VK_APPS});
    ASSERT_NE(dialog.waitForPopupMenu(), nullptr);
    RunningDialog::pressKeys({VK_UP});  // the last item
    RunningDialog::pressKeys({VK_RETURN});
    const HWND chooser = dialog.waitForWindowOnTop(L"Save Report");
    ASSERT_NE(chooser, nullptr);
    // It offers a name of its own, which the one typed replaces.
    const HWND name = ChildOfClass(chooser, L"Edit");
    ASSERT_TRUE(WaitUntil([&] { return Text(name) == L"report.json"; })) << Utf8FromWide(Text(name));
    const std::filesystem::path report = folder_.root() / "day report.json";
    SendMessageW(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(report.wstring().c_str()));
    ASSERT_TRUE(CloseChooser(chooser, IDOK));
    // Once the dialog has let go of it.
    std::string saved;
    ASSERT_TRUE(WaitUntil([&] {
        try {
            saved = ReadFile(report);
            return true;
        } catch (const std::exception&) {
            return false;
        }
    }));
    EXPECT_TRUE(saved.starts_with("{")) << saved.substr(0, 80);
    EXPECT_NE(saved.find("line2_pos.csv"), std::string::npos);
}

// A catalog run's count mismatch box still comes; once it is closed, its pair's row keeps it.
TEST_F(DialogTest, CatalogRunKeepsTheCountMismatchInItsPairsRow) {
    const std::filesystem::path survey = makeMismatchingCatalogs();
    RunningDialog dialog(program_, {});
    fillIn(dialog, survey / "positions.log", survey / "depths.log", L"run");
    dialog.clickButton(L"Export");
    const HWND box = dialog.waitForWindowOnTop(L"Record Count Missmatch");
    ASSERT_NE(box, nullptr);
    RunningDialog::click(ButtonOf(box, L"OK"));
    ASSERT_TRUE(dialog.waitForStatus(L"Done")) << "status " << Utf8FromWide(dialog.status());
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(box); }));

    const HWND table = ResultsTable(dialog);
    ASSERT_TRUE(IsWindowVisible(table));
    const auto rows = dialog.tableRows(table);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(Column(rows, 0), (std::vector<std::wstring>{L"pair 1", L"pair 2"}));
    EXPECT_EQ(Column(rows, 1), (std::vector<std::wstring>{L"short_pos.csv", L"sample_pos.csv"}));
    EXPECT_EQ(Column(rows, 4), (std::vector<std::wstring>{L"Done", L"Done"}));
    EXPECT_NE(rows[0][6].find(L"Record Count Missmatch"), std::wstring::npos) << Utf8FromWide(rows[0][6]);
    EXPECT_EQ(rows[1][6], L"");
    EXPECT_TRUE(IsEnabled(dialog.button(L"Save Report...")));
}

// A line that fails is one row among the others; its detail (the file, the line, why) is reached
// and copied with the keyboard alone: Tab to the table, Enter for the box, Ctrl+C.
TEST_F(DialogTest, FailedLinesDetailIsCopiedWithTheKeyboardAlone) {
    const std::filesystem::path day = makeDay("day", 3);
    std::string depths = ReadFile(day / "line2_dpt.csv");
    const std::size_t fifthLine = [&] {
        std::size_t at = 0;
        for (int i = 0; i < 4; ++i) at = depths.find('\n', at) + 1;
        return at;
    }();
    depths.replace(fifthLine, depths.find('\n', fifthLine) - fifthLine, "not a depth line");
    WriteFile(day / "line2_dpt.csv", depths);
    RunningDialog dialog(program_, {L"--open", day.wstring()});
    const HWND table = ResultsTable(dialog);
    ASSERT_TRUE(WaitUntil([&] { return dialog.tableRows(table).size() == 3; }));
    dialog.clickButton(L"Export");
    ASSERT_TRUE(dialog.waitForStatus(L"3 lines: 2 Done, 1 failed")) << "status " << Utf8FromWide(dialog.status());
    const std::wstring failed = dialog.tableRows(table)[1][4];
    EXPECT_NE(failed, L"Done");

    ASSERT_TRUE(WaitUntil([&] { return IsEnabled(dialog.button(L"Export")); }));
    dialog.focus(dialog.button(L"Export"));
    for (int tab = 0; tab < 20 && dialog.focused() != table; ++tab) {
        RunningDialog::pressKeys({VK_TAB});
        WaitUntil([&, before = dialog.focused()] { return dialog.focused() != before; }, std::chrono::seconds(5));
    }
    ASSERT_EQ(dialog.focused(), table);
    RunningDialog::pressKeys({VK_HOME});
    RunningDialog::pressKeys({VK_DOWN});
    RunningDialog::pressKeys({VK_RETURN});
    const HWND box = dialog.waitForWindowOnTop(kCaption);
    ASSERT_NE(box, nullptr);
    EXPECT_NE(BoxText(box).find(L"line2_dpt.csv"), std::wstring::npos) << Utf8FromWide(BoxText(box));
    EXPECT_NE(BoxText(box).find(failed), std::wstring::npos) << Utf8FromWide(BoxText(box));
    EXPECT_NE(ButtonOf(box, L"Copy"), nullptr);
    RunningDialog::pressKeys({VK_ESCAPE});
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(box); }));

    PutOnClipboard(L"");
    ASSERT_TRUE(WaitUntil([&] { return dialog.focused() == table; }));
    RunningDialog::pressKeys({VK_CONTROL, 'C'});
    ASSERT_TRUE(WaitUntil([&] { return !ClipboardText().empty(); }));
    EXPECT_NE(ClipboardText().find(L"line2_dpt.csv"), std::wstring::npos) << Utf8FromWide(ClipboardText());
    EXPECT_NE(ClipboardText().find(failed), std::wstring::npos) << Utf8FromWide(ClipboardText());
}

// Files opened together are placed by the lines they belong to, not by their order; the one left
// out is named on the status line.
TEST_F(DialogTest, FilesOpenedTogetherArePlacedByTheirLines) {
    const std::filesystem::path day = makeDay("day", 2);
    RunningDialog dialog(program_, {L"--open", (day / "line2_dpt.csv").wstring(), (day / "line1_pos.csv").wstring(),
                                    (day / "line2_pos.csv").wstring()});
    EXPECT_EQ(dialog.fieldText(L"Position Data"), (day / "line2_pos.csv").wstring());
    EXPECT_EQ(dialog.fieldText(L"Depth Data "), (day / "line2_dpt.csv").wstring());
    EXPECT_NE(dialog.status().find(L"line1_pos.csv"), std::wstring::npos) << Utf8FromWide(dialog.status());
}

// What each field's chooser starts with.
struct ChooserStart {
    const char* name;
    int button;  // 0 the Position "...", 1 the Depth "..."
    const char* position;
    const char* depth;
    const char* listed;     // a file the chooser shows first, from its folder and filter
    const char* notListed;  // one of the same folder that the filter hides
    const wchar_t* filter;
};

void PrintTo(const ChooserStart& start, std::ostream* out) {
    *out << start.name;
}

class ChooserTest : public DialogTest, public ::testing::WithParamInterface<ChooserStart> {};

// A chooser starts in the folder of its own field's path, else of the other field's, with the
// filter of its field's extension (else the other's), and no file name filled in.
TEST_P(ChooserTest, StartsInItsFieldsFolderWithItsFilterAndNoName) {
    const ChooserStart& start = GetParam();
    for (const char* folder : {"a", "b"}) {
        std::filesystem::create_directory(folder_.root() / folder);
        WriteFile(folder_.root() / folder / (std::string(folder) + "_pos.csv"), "");
        WriteFile(folder_.root() / folder / (std::string(folder) + "_list.log"), "");
    }
    const auto path = [&](const char* relative) {
        return *relative == '\0' ? std::wstring() : (folder_.root() / FsPath(relative)).make_preferred().wstring();
    };
    RunningDialog dialog(program_, {});
    dialog.type(L"Position Data", path(start.position));
    dialog.type(L"Depth Data ", path(start.depth));
    dialog.clickButton(L"...", start.button);
    const HWND chooser = dialog.waitForWindowOnTop(L"Input Data");
    ASSERT_NE(chooser, nullptr);
    const HWND files = ChildOfClass(chooser, L"SysListView32");
    ASSERT_NE(files, nullptr);
    const auto shown = [&](const char* name) {
        const auto rows = dialog.tableRows(files);
        const std::vector<std::wstring> names = Column(rows, 0);
        return std::find(names.begin(), names.end(), WideFromUtf8(name).value()) != names.end();
    };
    EXPECT_TRUE(WaitUntil([&] { return shown(start.listed); })) << start.listed;
    EXPECT_FALSE(shown(start.notListed)) << start.notListed;
    EXPECT_EQ(Text(ChildOfClass(chooser, L"ComboBox")), start.filter);
    EXPECT_EQ(Text(ChildOfClass(chooser, L"Edit")), L"");
    EXPECT_TRUE(CloseChooser(chooser, IDCANCEL));
    EXPECT_EQ(dialog.fieldText(L"Position Data"), path(start.position));
    EXPECT_EQ(dialog.fieldText(L"Depth Data "), path(start.depth));
}

INSTANTIATE_TEST_SUITE_P(
    Fields, ChooserTest,
    ::testing::Values(
        ChooserStart{"DepthInThePositionsFolder", 1, "a/line7_pos.csv", "", "a_pos.csv", "a_list.log",
                     L"CSV File (*.csv)"},
        ChooserStart{"PositionInItsOwnFolder", 0, "b/positions.log", "a/line7_dpt.csv", "b_list.log", "b_pos.csv",
                     L"Catalog File (*.log)"},
        ChooserStart{"DepthInItsOwnFolder", 1, "a/positions.log", "b/line7_dpt.csv", "b_pos.csv", "b_list.log",
                     L"CSV File (*.csv)"},
        ChooserStart{"DepthAfterTheOtherFieldsCatalog", 1, "b/positions.log", "", "b_list.log", "b_pos.csv",
                     L"Catalog File (*.log)"}),
    [](const ::testing::TestParamInfo<ChooserStart>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ostrel::testing
