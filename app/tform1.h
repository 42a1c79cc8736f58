#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include <QWidget>

#include "export/export_command.h"

class QCloseEvent;
class QFileDialog;
class QLabel;
class QLineEdit;

namespace Ui {
class TForm1;
}

namespace ostrel::app {

class ExportRunner;

// The conversion dialog: the input files, the output name, the draft and scale settings, the
// status line and the Export button. Export runs the core's Export command beside the window,
// which keeps painting; the form's inputs are disabled until it ends. Closing the window during
// an export asks whether to stop it; the window closes once the export has stopped.
class TForm1 : public QWidget {
    Q_OBJECT

public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // Replaces the whole text of the status line.
    void setStatus(std::string_view text);
    // The status line shows a text too long for it with its middle left out, so that its end
    // (the name of a failed file) stays in view; the whole text is its tooltip and is copied by
    // Copy in its context menu.
    void showStatus(const QString& text);
    bool isExporting() const;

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
    ExportRequest requestFromControls() const;
    void setInputsEnabled(bool enabled);
    void addCopyToStatusLine();
    void showCountMismatch(const QString& text);
    void showReport();
    void showInvalidSetting(const ExportReport& report);
    const QLabel& settingLabel(SettingName setting) const;
    void askToStopAndClose();
    void browseInto(QLineEdit& edit);

    std::unique_ptr<Ui::TForm1> ui;
    QFileDialog* OpenDialog1;
    ExportRunner* runner_;
    // The user chose to stop the running export and close the window.
    bool closeWhenStopped_ = false;
};

}  // namespace ostrel::app
