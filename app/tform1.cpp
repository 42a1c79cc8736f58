#include "app/tform1.h"

#include <algorithm>

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>

#include "app/export_runner.h"
#include "app/file_dialog.h"
#include "app/local_file_drop.h"
#include "app/message_box.h"
#include "export/export_command.h"
#include "text/messages.h"
#include "ui_tform1.h"

// The icon lives in this static library's resources, which only register themselves when asked.
static void RegisterFormResources() {
    Q_INIT_RESOURCE(ostrelconv);
}

namespace ostrel::app {

namespace {

// A platform font is made smaller until the captions fit, but not below this.
constexpr int kSmallestFontPixels = 8;

// The form's own font, 8 point (11 pixels high), where the system has it.
QFont DesignedFont() {
    const QString family = QStringLiteral("MS Sans Serif");
    if (!QFontDatabase::families().contains(family)) return QApplication::font();
    QFont font(family);
    font.setPixelSize(11);
    return font;
}

struct Caption {
    QString text;
    QSize room;
};

QSize ContentsSize(const QAbstractButton& button, QStyle::SubElement contents) {
    QStyleOptionButton option;
    option.initFrom(&button);
    option.text = button.text();
    return button.style()->subElementRect(contents, &option, &button).size();
}

// Every fixed caption of the form with the room its control gives it.
QList<Caption> Captions(const QWidget& form) {
    QList<Caption> captions;
    for (const QLabel* label : form.findChildren<QLabel*>()) {
        if (!label->text().isEmpty()) captions.append({label->text(), label->contentsRect().size()});
    }
    for (const QPushButton* button : form.findChildren<QPushButton*>()) {
        captions.append({button->text(), ContentsSize(*button, QStyle::SE_PushButtonContents)});
    }
    for (const QCheckBox* box : form.findChildren<QCheckBox*>()) {
        captions.append({box->text(), ContentsSize(*box, QStyle::SE_CheckBoxContents)});
    }
    return captions;
}

bool AllFit(const QList<Caption>& captions, const QFont& font) {
    const QFontMetrics metrics(font);
    return std::all_of(captions.begin(), captions.end(), [&](const Caption& caption) {
        return metrics.horizontalAdvance(caption.text) <= caption.room.width() &&
               metrics.height() <= caption.room.height();
    });
}

// The designed font, or a platform font made just small enough that no caption is clipped by
// the fixed layout.
QFont FormFont(const QWidget& form) {
    const QList<Caption> captions = Captions(form);
    QFont font = DesignedFont();
    int pixels = QFontInfo(font).pixelSize();
    while (!AllFit(captions, font) && pixels > kSmallestFontPixels) font.setPixelSize(--pixels);
    return font;
}

// The one file-open dialog both browse buttons share.
QFileDialog* CreateOpenDialog(QWidget& owner) {
    auto* dialog = new QFileDialog(&owner, QStringLiteral("Input Data"));
    dialog->setObjectName(QStringLiteral("OpenDialog1"));
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setNameFilters({QStringLiteral("Catalog File (*.log)"), QStringLiteral("CSV File (*.csv)")});
    return dialog;
}

// The core takes and gives text, paths included, as UTF-8 on every platform.
std::string ToCore(const QString& text) {
    return text.toStdString();
}

QString FromCore(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

TForm1::TForm1(QWidget* parent) : QWidget(parent), ui(std::make_unique<Ui::TForm1>()) {
    RegisterFormResources();
    ui->setupUi(this);
    // A dialog border: fixed size, a caption with the close button only.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    move(335, 234);  // the designed position
    setFont(FormFont(*this));
    ui->Image1->setPixmap(windowIcon().pixmap(ui->Image1->size()));
    OpenDialog1 = CreateOpenDialog(*this);
    new LocalFileDrop(*ui->posdata);  // owned by the edit control it watches
    new LocalFileDrop(*ui->dptdata);

    connect(ui->Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    connect(ui->Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
    connect(ui->Button3, &QPushButton::clicked, this, &TForm1::Button3Click);
    // Also when the check box changes in code, not only by a click.
    connect(ui->cb, &QCheckBox::toggled, this, &TForm1::cbClick);

    runner_ = new ExportRunner(this);
    connect(runner_, &ExportRunner::statusChanged, ui->status, &QLabel::setText);
    connect(runner_, &ExportRunner::mismatchFound, this, &TForm1::showCountMismatch);
    connect(runner_, &ExportRunner::ended, this, &TForm1::showReport);
}

TForm1::~TForm1() = default;

bool TForm1::isExporting() const {
    return runner_->isRunning();
}

void TForm1::setStatus(std::string_view text) {
    ui->status->setText(FromCore(text));
}

ExportRequest TForm1::requestFromControls() const {
    ExportRequest request;
    request.positionInput = ToCore(ui->posdata->text());
    request.depthInput = ToCore(ui->dptdata->text());
    request.outputName = ToCore(ui->outdata->text());
    request.settings.draft = ToCore(ui->draft->text());
    request.settings.scaleWidth = ToCore(ui->sw->text());
    request.settings.endOfScale = ToCore(ui->eos->text());
    request.settings.scalesFromPositionFile = ui->cb->isChecked();
    return request;
}

void TForm1::Button1Click() {
    if (isExporting()) return;
    setInputsEnabled(false);
    runner_->start(requestFromControls());
}

void TForm1::Button2Click() {
    browseInto(*ui->posdata);
}

void TForm1::Button3Click() {
    browseInto(*ui->dptdata);
}

void TForm1::cbClick() {
    const bool typedIn = !ui->cb->isChecked();
    ui->sw->setEnabled(typedIn);
    ui->swl->setEnabled(typedIn);
    ui->eos->setEnabled(typedIn);
    ui->eosl->setEnabled(typedIn);
}

void TForm1::closeEvent(QCloseEvent* event) {
    // Closing ends the program, which must not happen halfway through writing the output files.
    if (isExporting()) {
        event->ignore();
    } else {
        event->accept();
    }
}

// Nothing the user types or clicks during an export reaches a control: it would take effect
// against a half-finished run, or be delivered when it ends.
void TForm1::setInputsEnabled(bool enabled) {
    for (QWidget* input : std::initializer_list<QWidget*>{ui->posdata, ui->dptdata, ui->outdata, ui->draft, ui->sw,
                                                          ui->eos, ui->cb, ui->Button1, ui->Button2, ui->Button3}) {
        input->setEnabled(enabled);
    }
    if (enabled) cbClick();
}

void TForm1::showCountMismatch(const QString& text) {
    MessageBox::show(this, QMessageBox::NoIcon, FromCore(message::kCountMismatchCaption), text);
    runner_->mismatchDismissed();
}

void TForm1::showReport() {
    const ExportReport& report = runner_->report();
    if (report.status) setStatus(*report.status);
    pos_cnt = report.lastCounts.position;
    snd_cnt = report.lastCounts.depth;
    setInputsEnabled(true);
    ui->Button1->setFocus();
    if (report.outcome == ExportReport::Outcome::InvalidSetting) {
        MessageBox::show(this, QMessageBox::Critical, QGuiApplication::applicationDisplayName(),
                         FromCore(report.settingError));
    }
    emit exportEnded();
}

void TForm1::browseInto(QLineEdit& edit) {
    const QString chosen = FileDialog::chooseFile(*OpenDialog1);
    if (!chosen.isEmpty()) edit.setText(QDir::toNativeSeparators(chosen));
}

}  // namespace ostrel::app
