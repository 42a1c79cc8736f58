#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include <QWidget>

#include "export/export_command.h"

class QCloseEvent;
class QFileDialog;
class QLineEdit;

namespace Ui {
class TForm1;
}

namespace ostrel::app {

class ExportRunner;

// The conversion dialog: the input files, the output name, the draft and scale settings, the
// status line and the Export button. Export runs the core's Export command beside the window,
// which keeps painting; the form's inputs are disabled until it ends.
class TForm1 : public QWidget {
    Q_OBJECT

public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // Replaces the whole text of the status line.
    void setStatus(std::string_view text);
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
    void showCountMismatch(const QString& text);
    void showReport();
    void browseInto(QLineEdit& edit);

    std::unique_ptr<Ui::TForm1> ui;
    QFileDialog* OpenDialog1;
    ExportRunner* runner_;
};

}  // namespace ostrel::app
