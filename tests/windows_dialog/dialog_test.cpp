// The Windows dialog, ostrelconv.exe, driven from outside as its user would: through its caption,
// the classes and captions of its controls and window messages, never its control IDs.
#include <algorithm>
#include <filesystem>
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
        std::wstring line =
            L"\"" + Program(OSTREL_MAKE_SURVEY) + L"\" --epochs 300000 \"" + survey.wstring() + L"\" large";
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION making{};
        if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &making)) {
            throw std::runtime_error("cannot start ostrelconv-make-survey");
        }
        WaitForSingleObject(making.hProcess, INFINITE);
        CloseHandle(making.hThread);
        CloseHandle(making.hProcess);
        return survey;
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
    ASSERT_TRUE(OpenClipboard(nullptr));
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
    if (GetParam() != CopyBy::CtrlC) {
        const HWND menu = dialog.waitForPopupMenu();
        ASSERT_NE(menu, nullptr);
        PostMessageW(menu, WM_KEYDOWN, VK_DOWN, 0);
        PostMessageW(menu, WM_KEYDOWN, VK_RETURN, 0);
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
    RunningDialog::click(ButtonOf(chooser, L"Cancel"));
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(chooser); }));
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

}  // namespace
}  // namespace ostrel::testing
