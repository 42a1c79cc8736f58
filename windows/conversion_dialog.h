#pragma once

#include <memory>
#include <string>
#include <vector>

// windows.h comes first: the other system headers build on it.
#include <windows.h>

#include <shellapi.h>

#include "session/export_session.h"
#include "session/form_request.h"
#include "session/input_placement.h"
#include "session/start_arguments.h"

namespace ostrel::windows {

// The conversion dialog on Windows: the form of resources.rc run by the system's dialog manager,
// which gives it Tab, Enter on the focused button and the keyboard, driven by an export session
// that runs the export on a thread of its own. The window alone touches its controls: what the
// export's thread has to show arrives as a function posted to the window's message queue.
//
// Below the form, the results panel lists a day's plan and the rows of a folder or catalog run;
// it shows when it has rows or the fields name a day's folder, and the window grows to hold it.
class ConversionDialog : private session::ExportWindow {
public:
    // Shows the dialog with the fields the program was started with, until it is closed.
    static int Run(HINSTANCE instance, const session::StartArguments& start);

private:
    explicit ConversionDialog(const session::StartArguments& start) : start_(start) {}
    ~ConversionDialog() override;

    static INT_PTR CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    INT_PTR handle(UINT message, WPARAM wParam, LPARAM lParam);

    void onInit();
    void onCommand(int id, int code);
    void onClose();
    bool onContextMenu(HWND control, POINT at);
    void onStatusMenu(POINT at);
    void onChooserMenu(POINT at);
    void onResultsMenu(POINT at);
    void onResultsNotify(NMHDR& notification);
    void runPosted(LPARAM posted);

    // Export
    void Button1Click();
    // Browse for the position file
    void Button2Click();
    // Browse for the depth file
    void Button3Click();
    // The scale settings are typed in only when they are not read from the position file.
    void cbClick();

    static LRESULT CALLBACK FieldProcedure(HWND field, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                           DWORD_PTR self);
    bool pasteCleaned(HWND field);
    void onDropFiles(HWND field, HDROP drop);
    static LRESULT CALLBACK StatusProcedure(HWND status, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                            DWORD_PTR self);
    static LRESULT CALLBACK ResultsProcedure(HWND table, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                             DWORD_PTR self);
    static LRESULT CALLBACK MenuKeysProcedure(HWND control, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                              DWORD_PTR);

    void fillFromStart();
    void placeInputs(const session::PlacedInputs& placed);
    void fitClientToDesign();
    void showIcon();
    void createStatusTip();
    void setInputsEnabled(bool enabled);
    void browseInto(int field, int otherField);
    void chooseFolder();
    std::string homeFolder() const;

    // The day's plan follows the fields: at once, or once typing has paused.
    void planSoon();
    void planNow();
    void showPanel();
    void showPanelVisible(bool visible);
    void showRowDetail();
    void copyRowDetail();
    void saveReport();

    session::FormFields formFields() const;
    std::string text(int control) const;
    void setText(int control, const std::string& text);
    bool isChecked(int control) const;
    HWND control(int id) const { return GetDlgItem(window_, id); }
    void focusControl(int id);

    // ExportWindow
    void showStatus(const session::StatusLine& status) override;
    void showCountMismatch(const session::BoxText& box) override;
    void askToStopExport(const session::StopQuestion& question) override;
    void closeStopQuestion() override;
    void exportFinished(const ExportReport& report) override;
    void showInvalidSetting(const session::BoxText& box) override;
    void showWarnings(const session::BoxText& box) override;
    void closeWindow() override;
    void resultsReset() override;
    void resultRowChanged(std::size_t row) override;

    static HRESULT CALLBACK QuestionCallback(HWND question, UINT notification, WPARAM, LPARAM, LONG_PTR self);

    session::StartArguments start_;
    HWND window_ = nullptr;
    HWND statusTip_ = nullptr;
    HICON icon_ = nullptr;
    // The client area's height with the results panel hidden and shown.
    int formHeight_ = 0;
    int panelHeight_ = 0;
    // The status line's whole story, for its tooltip and Copy.
    std::wstring statusDetail_;
    // The stop question while it is open.
    HWND question_ = nullptr;
    // The setting the last export found not valid, for the focus once its box is read.
    SettingName invalidSetting_ = SettingName::Draft;
    std::unique_ptr<session::ExportSession> session_;
};

}  // namespace ostrel::windows
