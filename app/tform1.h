#pragma once

#include <memory>
#include <string>
#include <string_view>

#include <QElapsedTimer>
#include <QWidget>

#include "export/dialog.h"
#include "export/export_command.h"

class QCloseEvent;
class QFileDialog;
class QLineEdit;

namespace Ui {
class TForm1;
}

namespace ostrel::app {

// The conversion dialog: the input files, the output name, the draft and scale settings, the
// status line and the Export button. The core's conversions see it through ostrel::Dialog.
class TForm1 : public QWidget, public Dialog {
    Q_OBJECT

public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    std::string posdata() const override;
    std::string dptdata() const override;
    std::string outdata() const override;
    std::string draft() const override;
    std::string sw() const override;
    std::string eos() const override;
    bool cb() const override;

    void setStatus(std::string_view text) override;
    void showMessage(std::string_view caption, std::string_view text) override;

public slots:
    // Export
    void Button1Click();
    // Browse for the position file
    void Button2Click();
    // Browse for the depth file
    void Button3Click();
    // The scale settings are typed in only when they are not read from the position file.
    void cbClick();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    ExportOutcome runExport();
    void browseInto(QLineEdit& edit);
    void showStatus();

    std::unique_ptr<Ui::TForm1> ui;
    QFileDialog* OpenDialog1;
    // The status line as the conversions last set it; painted at most every so often during an export.
    std::string statusText_;
    bool exporting_ = false;
    QElapsedTimer sinceStatusShown_;
    unsigned statusUpdates_ = 0;
};

}  // namespace ostrel::app
