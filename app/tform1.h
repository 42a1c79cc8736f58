#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <QWidget>

#include "export/export_command.h"
#include "session/export_session.h"

class QCloseEvent;
class QFileDialog;
class QLineEdit;

namespace Ui {
class TForm1;
}

namespace ostrel::app {

// The conversion dialog: the input files, the output name, the draft and scale settings, the
// status line and the Export button. Export runs the core's Export command beside the window
// (an export session), which keeps painting; the form's inputs are disabled until it ends.
// Closing the window during an export asks whether to stop it; the window closes once the export
// has stopped.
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
    // Files opened or dropped together go into the position and depth fields by what they hold;
    // the status line says which were left out.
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

    void showBox(const session::BoxText& box);
    ExportRequest requestFromControls() const;
    void setInputsEnabled(bool enabled);
    void addCopyToStatusLine();
    void addChooseFolderToButton2();
    void browseInto(QLineEdit& edit);
    void chooseDayFolder();
    QLineEdit& fieldOf(SettingName setting) const;

    std::unique_ptr<Ui::TForm1> ui;
    QFileDialog* OpenDialog1;
    QFileDialog* FolderDialog1;
    // The setting the last export found not valid, for the field its box names.
    SettingName invalidSetting_ = SettingName::Draft;
    // Destroyed first: it stops a running export, which still reports to the controls.
    std::unique_ptr<session::ExportSession> session_;
};

}  // namespace ostrel::app
