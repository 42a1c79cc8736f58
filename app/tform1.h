#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <QTimer>
#include <QWidget>

#include "export/export_command.h"
#include "session/export_session.h"
#include "session/form_request.h"

class QAction;
class QCloseEvent;
class QFileDialog;
class QLineEdit;
class QModelIndex;

namespace Ui {
class TForm1;
}

namespace ostrel::app {

class ResultsModel;

// The conversion dialog: the input files, the output name, the draft and scale settings, the
// status line and the Export button. Export runs the core's Export command beside the window
// (an export session), which keeps painting; the form's inputs are disabled until it ends.
// Closing the window during an export asks whether to stop it; the window closes once the export
// has stopped.
//
// A day's survey folder in Position Data, with Depth Data empty, is planned as it is typed: below
// the form the results panel shows each line with its two files and times, and each file left out
// with why. The panel keeps every row of a folder or catalog run, with its result, counts,
// warnings and detail, until the fields ask for something else; the window grows to show it and
// shrinks when it hides, the form's controls staying where they were designed.
class TForm1 : public QWidget, private session::ExportWindow {
    Q_OBJECT

public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // Replaces the whole text of the status line. The status line shows a text too long for it
    // with its middle left out, so that its end (the name of a failed file) stays in view; the
    // whole text is its tooltip and is copied by Copy in its context menu.
    void setStatus(std::string_view text);
    bool isExporting() const;
    // Files opened or dropped together go into the position and depth fields by what they hold,
    // a folder into Position Data as a day's survey folder; the status line says which were left
    // out.
    void placeInputs(const std::vector<std::string>& paths);

    // The epoch counts of the last pair: its position conversion's and its depth conversion's.
    std::int32_t pos_cnt = 0;
    std::int32_t snd_cnt = 0;

public slots:
    // Export
    void Button1Click();
    // Browse for the position file
    void Button2Click();
    // Browse for the depth file
    void Button3Click();
    // The scale settings are typed in only when they are not read from the position file.
    void cbClick();

signals:
    // An export has ended and the window shows how.
    void exportEnded();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // What the export session asks of the window.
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

    void showBox(const session::BoxText& box);
    session::FormFields fieldsFromControls() const;
    void setInputsEnabled(bool enabled);
    void addCopyToStatusLine();
    void addChooseFolderToButton2();
    void setUpResultsTable();
    void fitResultColumns();
    void browseInto(QLineEdit& edit, const QLineEdit& other);
    void chooseDayFolder();
    QLineEdit& fieldOf(SettingName setting) const;

    // The day the fields name is planned at once, or once typing has paused.
    void planDay();
    void planDayWhenTypingPauses();
    void showResults();
    void showResultsPanel(bool shown);
    void enableReportSaving();
    // The current row of the results table, if there is one.
    const session::ResultRow* currentResultRow() const;
    void showResultDetail();
    void copyResultDetail();
    void saveReport();

    std::unique_ptr<Ui::TForm1> ui;
    ResultsModel* results_ = nullptr;
    QAction* saveReportAction_ = nullptr;
    QTimer planTimer_;
    // The setting the last export found not valid, for the field its box names.
    SettingName invalidSetting_ = SettingName::Draft;
    // Destroyed first: it stops a running export, which still reports to the controls.
    std::unique_ptr<session::ExportSession> session_;
};

}  // namespace ostrel::app
