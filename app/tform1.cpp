#include "app/tform1.h"

#include <utility>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/core_text.h"
#include "app/enter_presses_button.h"
#include "app/file_dialog.h"
#include "app/form_geometry.h"
#include "app/keyboard_context_menu.h"
#include "app/local_file_drop.h"
#include "app/path_field.h"
#include "app/message_box.h"
#include "app/path_paste.h"
#include "export/export_command.h"
#include "session/input_placement.h"
#include "ui_tform1.h"

// The icon lives in this static library's resources, which only register themselves when asked.
static void RegisterFormResources() {
    Q_INIT_RESOURCE(ostrelconv);
}

namespace ostrel::app {

namespace {

// Where the window was designed to open, on a screen with room for it.
constexpr QPoint kDesignedPosition(335, 234);

// The one file-open dialog both browse buttons share.
QFileDialog* CreateOpenDialog(QWidget& owner) {
    FileDialog::keepSettingsWithinTheRun();
    auto* dialog = new QFileDialog(&owner, QStringLiteral("Input Data"));
    dialog->setObjectName(QStringLiteral("OpenDialog1"));
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setNameFilters({QStringLiteral("Catalog File (*.log)"), QStringLiteral("CSV File (*.csv)")});
    return dialog;
}

// The folder chooser of "Choose Folder...": a day's survey folder for Position Data.
QFileDialog* CreateFolderDialog(QWidget& owner) {
    auto* dialog = new QFileDialog(&owner, QStringLiteral("Input Data"));
    dialog->setObjectName(QStringLiteral("FolderDialog1"));
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly);
    return dialog;
}

QMessageBox::Icon IconOf(session::BoxIcon icon) {
    switch (icon) {
        case session::BoxIcon::Error: return QMessageBox::Critical;
        case session::BoxIcon::Warning: return QMessageBox::Warning;
        case session::BoxIcon::Question: return QMessageBox::Question;
        case session::BoxIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

// text as a label shows it whole, or with its middle left out where it is too long. The label
// indents its text by half an "x" (it has a frame); the other half keeps the end off the frame.
QString ElidedToFit(const QLabel& label, const QString& text) {
    const QFontMetrics metrics(label.font());
    const int room = label.contentsRect().width() - metrics.horizontalAdvance(QLatin1Char('x'));
    return metrics.elidedText(text, Qt::ElideMiddle, room);
}

}  // namespace

TForm1::TForm1(QWidget* parent) : QWidget(parent), ui(std::make_unique<Ui::TForm1>()) {
    RegisterFormResources();
    ui->setupUi(this);
    // Laid out now, hidden, so that its captions have their room when the font is fitted.
    ui->results->hide();
    ui->results->layout()->activate();
    // A dialog border: fixed size, a caption with the close button only.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    FitToSystemFont(*this);
    PlaceOnScreen(*this, kDesignedPosition);
    ui->Image1->setPixmap(windowIcon().pixmap(ui->Image1->size()));
    OpenDialog1 = CreateOpenDialog(*this);
    FolderDialog1 = CreateFolderDialog(*this);
    // Each helper below is owned by the control it watches.
    for (QLineEdit* path : {ui->posdata, ui->dptdata}) {
        new LocalFileDrop(*path, [this](const std::vector<std::string>& paths) { placeInputs(paths); });
    }
    for (QLineEdit* path : {ui->posdata, ui->dptdata, ui->outdata}) new PathPaste(*path);
    for (QPushButton* button : {ui->Button1, ui->Button2, ui->Button3}) new EnterPressesButton(*button);
    addCopyToStatusLine();
    addChooseFolderToButton2();

    connect(ui->Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    connect(ui->Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
    connect(ui->Button3, &QPushButton::clicked, this, &TForm1::Button3Click);
    // Also when the check box changes in code, not only by a click.
    connect(ui->cb, &QCheckBox::toggled, this, &TForm1::cbClick);

    // What the export sends comes through the event loop, and goes with the window.
    session::ExportWindow& window = *this;
    session_ = std::make_unique<session::ExportSession>(window, [this](std::function<void()> call) {
        QMetaObject::invokeMethod(this, std::move(call), Qt::QueuedConnection);
    });
}

TForm1::~TForm1() = default;

bool TForm1::isExporting() const {
    return session_->isRunning();
}

void TForm1::setStatus(std::string_view text) {
    showStatus(session::ProgressStatus(text));
}

void TForm1::showStatus(const session::StatusLine& status) {
    ui->status->setToolTip(FromCore(status.tooltip));
    ui->status->setText(ElidedToFit(*ui->status, FromCore(status.text)));
}

void TForm1::placeInputs(const std::vector<std::string>& paths) {
    const session::PlacedInputs placed = session::PlaceInputs(paths);
    if (!placed.position.empty()) SetPathField(*ui->posdata, placed.position);
    if (!placed.depth.empty()) SetPathField(*ui->dptdata, placed.depth);
    if (!placed.notice.empty()) setStatus(placed.notice);
}

ExportRequest TForm1::requestFromControls() const {
    ExportRequest request;
    request.positionInput = PathOfField(*ui->posdata);
    request.depthInput = PathOfField(*ui->dptdata);
    request.outputName = PathOfField(*ui->outdata);
    request.settings.draft = ToCore(ui->draft->text());
    request.settings.scaleWidth = ToCore(ui->sw->text());
    request.settings.endOfScale = ToCore(ui->eos->text());
    request.settings.scalesFromPositionFile = ui->cb->isChecked();
    return request;
}

void TForm1::Button1Click() {
    if (isExporting()) return;
    // No previous result stays beside what this export comes to say, a box included.
    setStatus({});
    setInputsEnabled(false);
    session_->start(requestFromControls());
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

// Closing ends the program, which must not happen halfway through writing the output files, nor
// before the user has seen how an export ended.
void TForm1::closeEvent(QCloseEvent* event) {
    if (session_->closeRequested()) {
        event->accept();
    } else {
        event->ignore();
    }
}

void TForm1::askToStopExport(const session::StopQuestion& question) {
    const bool stop = MessageBox::ask(this, FromCore(question.box.caption), FromCore(question.box.text),
                                      FromCore(question.box.detail), FromCore(question.stopAnswer),
                                      FromCore(question.continueAnswer));
    session_->answerStopQuestion(stop);
}

void TForm1::closeStopQuestion() {
    MessageBox::closeQuestion();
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

// The status line is a tab stop, so that the whole story of a failure is reached and copied
// with the keyboard alone: Ctrl+C, or Copy in its context menu.
void TForm1::addCopyToStatusLine() {
    auto* copy = new QAction(QStringLiteral("Copy"), ui->status);
    copy->setShortcut(QKeySequence::Copy);
    copy->setShortcutContext(Qt::WidgetShortcut);
    connect(copy, &QAction::triggered, this, [this] { QGuiApplication::clipboard()->setText(ui->status->toolTip()); });
    ui->status->addAction(copy);
    ui->status->setContextMenuPolicy(Qt::ActionsContextMenu);
    new KeyboardContextMenu(*ui->status);
    // A label draws no focus of its own.
    ui->status->setStyleSheet(
        QStringLiteral("QLabel:focus { background: palette(highlight); color: palette(highlighted-text); }"));
}

// A day's folder is chosen from the position file's "..." button, by its context menu.
void TForm1::addChooseFolderToButton2() {
    auto* chooseFolder = new QAction(QStringLiteral("Choose Folder..."), ui->Button2);
    connect(chooseFolder, &QAction::triggered, this, &TForm1::chooseDayFolder);
    ui->Button2->addAction(chooseFolder);
    ui->Button2->setContextMenuPolicy(Qt::ActionsContextMenu);
    new KeyboardContextMenu(*ui->Button2);
}

void TForm1::showBox(const session::BoxText& box) {
    MessageBox::show(this, IconOf(box.icon), FromCore(box.caption), FromCore(box.text), FromCore(box.detail));
}

void TForm1::showCountMismatch(const session::BoxText& box) {
    showBox(box);
    session_->countMismatchDismissed();
}

void TForm1::exportFinished(const ExportReport& report) {
    invalidSetting_ = report.invalidSetting;
    pos_cnt = report.lastCounts.position;
    snd_cnt = report.lastCounts.depth;
    setInputsEnabled(true);
    ui->Button1->setFocus();
    emit exportEnded();
}

// The box names a field; the user goes on there, to correct it.
void TForm1::showInvalidSetting(const session::BoxText& box) {
    showBox(box);
    QLineEdit& field = fieldOf(invalidSetting_);
    field.setFocus(Qt::OtherFocusReason);
    field.selectAll();
}

QLineEdit& TForm1::fieldOf(SettingName setting) const {
    switch (setting) {
        case SettingName::ScaleWidth: return *ui->sw;
        case SettingName::EndOfScale: return *ui->eos;
        case SettingName::Draft: break;
    }
    return *ui->draft;
}

void TForm1::showWarnings(const session::BoxText& box) {
    showBox(box);
}

void TForm1::closeWindow() {
    close();
}

// A folder in Position Data with Depth Data empty is a day's survey folder.
void TForm1::chooseDayFolder() {
    const QString chosen = FileDialog::chooseFile(*FolderDialog1);
    activateWindow();
    if (chosen.isEmpty()) return;
    ui->posdata->setText(QDir::toNativeSeparators(chosen));
    ui->dptdata->clear();
    ui->posdata->setFocus();
}

// Afterwards the keys go to this window, into the field a file was chosen for: Qt can leave them
// with the closed dialog, after a file was chosen with Enter in its completion list.
void TForm1::browseInto(QLineEdit& edit) {
    const QString chosen = FileDialog::chooseFile(*OpenDialog1);
    activateWindow();
    if (chosen.isEmpty()) return;
    edit.setText(QDir::toNativeSeparators(chosen));
    edit.setFocus();
}

}  // namespace ostrel::app
