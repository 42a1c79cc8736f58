#include "app/tform1.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableView>

#include "app/core_text.h"
#include "app/enter_presses_button.h"
#include "app/file_dialog.h"
#include "app/form_geometry.h"
#include "app/keyboard_context_menu.h"
#include "app/local_file_drop.h"
#include "app/path_field.h"
#include "app/message_box.h"
#include "app/path_paste.h"
#include "app/results_model.h"
#include "export/export_command.h"
#include "session/file_chooser.h"
#include "session/input_placement.h"
#include "session/results_list.h"
#include "text/messages.h"
#include "ui_tform1.h"

// The icon lives in this static library's resources, which only register themselves when asked.
static void RegisterFormResources() {
    Q_INIT_RESOURCE(ostrelconv);
}

namespace ostrel::app {

namespace {

// Where the window was designed to open, on a screen with room for it.
constexpr QPoint kDesignedPosition(335, 234);

// Typing in a path field plans the day it names once the typing pauses this long.
constexpr int kPlanAfterTypingMs = 300;

// Texts as wide as the results table's columns need at least, before their rows are filled in:
// line, position file, depth file, times, result, counts; the warnings take the rest.
constexpr const char* kResultColumnSamples[] = {"line00", "line00_pos.csv", "line00_dpt.csv",
                                                "00:00:00 \u2013 00:00:00", "Converting... 0000",
                                                "pos_cnt=0000 snd_cnt=0000"};

// The user's documents folder, where a chooser starts when the form names no folder yet; the
// home folder where there is none.
QString DocumentsFolder() {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return !documents.isEmpty() && QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

// The file-open dialog of both browse buttons, made afresh for each: it remembers no file, so
// the name of the other field's file is never offered.
void SetUpOpenDialog(QFileDialog& dialog, const session::ChooserStart& start) {
    dialog.setObjectName(QStringLiteral("OpenDialog1"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters({QStringLiteral("Catalog File (*.log)"), QStringLiteral("CSV File (*.csv)")});
    dialog.selectNameFilter(dialog.nameFilters().value(static_cast<qsizetype>(start.filter)));
    dialog.setDirectory(FromCore(start.folder));
}

// Where the report of a run is saved first: where the outputs of the day went, or beside the
// position catalog.
QString ReportFolder(const session::FormFields& fields) {
    if (session::AsksForDayFolder(fields)) return FromCore(session::DayOutputFolder(fields));
    return QFileInfo(FromCore(fields.position)).absolutePath();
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
    FileDialog::keepSettingsWithinTheRun();
    // Each helper below is owned by the control it watches.
    for (QLineEdit* path : {ui->posdata, ui->dptdata}) {
        new LocalFileDrop(*path, [this](const std::vector<std::string>& paths) { placeInputs(paths); });
    }
    for (QLineEdit* path : {ui->posdata, ui->dptdata, ui->outdata}) new PathPaste(*path);
    for (QPushButton* button : {ui->Button1, ui->Button2, ui->Button3, ui->report}) new EnterPressesButton(*button);
    addCopyToStatusLine();
    addChooseFolderToButton2();

    connect(ui->Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    connect(ui->Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
    connect(ui->Button3, &QPushButton::clicked, this, &TForm1::Button3Click);
    // Also when the check box changes in code, not only by a click.
    connect(ui->cb, &QCheckBox::toggled, this, &TForm1::cbClick);

    planTimer_.setSingleShot(true);
    planTimer_.setInterval(kPlanAfterTypingMs);
    connect(&planTimer_, &QTimer::timeout, this, &TForm1::planDay);
    for (QLineEdit* path : {ui->posdata, ui->dptdata, ui->outdata}) {
        connect(path, &QLineEdit::textChanged, this, &TForm1::planDayWhenTypingPauses);
    }
    connect(ui->subfolders, &QCheckBox::toggled, this, &TForm1::planDay);
    connect(ui->report, &QPushButton::clicked, this, &TForm1::saveReport);

    // What the export sends comes through the event loop, and goes with the window.
    session::ExportWindow& window = *this;
    session_ = std::make_unique<session::ExportSession>(window, [this](std::function<void()> call) {
        QMetaObject::invokeMethod(this, std::move(call), Qt::QueuedConnection);
    });
    setUpResultsTable();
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
    if (placed.dayFolder) ui->dptdata->clear();
    if (!placed.notice.empty()) setStatus(placed.notice);
    planDay();
}

session::FormFields TForm1::fieldsFromControls() const {
    session::FormFields fields;
    fields.position = PathOfField(*ui->posdata);
    fields.depth = PathOfField(*ui->dptdata);
    fields.output = PathOfField(*ui->outdata);
    fields.settings.draft = ToCore(ui->draft->text());
    fields.settings.scaleWidth = ToCore(ui->sw->text());
    fields.settings.endOfScale = ToCore(ui->eos->text());
    fields.settings.scalesFromPositionFile = ui->cb->isChecked();
    fields.includeSubfolders = ui->subfolders->isChecked();
    return fields;
}

void TForm1::Button1Click() {
    if (isExporting()) return;
    // No previous result stays beside what this export comes to say, a box included.
    setStatus({});
    planTimer_.stop();
    setInputsEnabled(false);
    session_->start(fieldsFromControls());
}

void TForm1::Button2Click() {
    browseInto(*ui->posdata, *ui->dptdata);
}

void TForm1::Button3Click() {
    browseInto(*ui->dptdata, *ui->posdata);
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
// against a half-finished run, or be delivered when it ends. The results table stays, to be read
// and scrolled while its rows fill in.
void TForm1::setInputsEnabled(bool enabled) {
    for (QWidget* input :
         std::initializer_list<QWidget*>{ui->posdata, ui->dptdata, ui->outdata, ui->draft, ui->sw, ui->eos, ui->cb,
                                         ui->Button1, ui->Button2, ui->Button3, ui->subfolders}) {
        input->setEnabled(enabled);
    }
    if (enabled) cbClick();
    enableReportSaving();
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
    fitResultColumns();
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
    const session::ChooserStart start =
        session::StartOfChooser(PathOfField(*ui->posdata), PathOfField(*ui->dptdata), ToCore(DocumentsFolder()));
    QFileDialog dialog(this, QStringLiteral("Input Data"));
    dialog.setObjectName(QStringLiteral("FolderDialog1"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    dialog.setDirectory(FromCore(start.folder));
    const QString chosen = FileDialog::chooseFile(dialog);
    activateWindow();
    if (chosen.isEmpty()) return;
    ui->posdata->setText(QDir::toNativeSeparators(chosen));
    ui->dptdata->clear();
    ui->posdata->setFocus();
    planDay();
}

// Afterwards the keys go to this window, into the field a file was chosen for: Qt can leave them
// with the closed dialog, after a file was chosen with Enter in its completion list.
void TForm1::browseInto(QLineEdit& edit, const QLineEdit& other) {
    QFileDialog dialog(this, QStringLiteral("Input Data"));
    SetUpOpenDialog(dialog, session::StartOfChooser(PathOfField(edit), PathOfField(other), ToCore(DocumentsFolder())));
    const QString chosen = FileDialog::chooseFile(dialog);
    activateWindow();
    if (chosen.isEmpty()) return;
    edit.setText(QDir::toNativeSeparators(chosen));
    edit.setFocus();
}

void TForm1::planDay() {
    planTimer_.stop();
    session_->planDay(fieldsFromControls());
    showResults();
}

void TForm1::planDayWhenTypingPauses() {
    planTimer_.start();
}

// The table's columns take the widths their texts usually need; every row is one line high, so
// that a day of thousands of lines scrolls as fast as a few. Enter shows a row's detail, Ctrl+C
// copies it, and its context menu (also Shift+F10 and the Menu key) has both and Save Report.
void TForm1::setUpResultsTable() {
    results_ = new ResultsModel(session_->results(), this);
    QTableView& table = *ui->table;
    table.setModel(results_);
    table.verticalHeader()->hide();
    table.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table.verticalHeader()->setDefaultSectionSize(table.fontMetrics().height() + 4);
    table.horizontalHeader()->setStretchLastSection(true);
    fitResultColumns();
    connect(&table, &QTableView::activated, this, &TForm1::showResultDetail);

    auto* showDetail = new QAction(QStringLiteral("Show Detail"), &table);
    connect(showDetail, &QAction::triggered, this, &TForm1::showResultDetail);
    auto* copy = new QAction(QStringLiteral("Copy"), &table);
    copy->setShortcut(QKeySequence::Copy);
    copy->setShortcutContext(Qt::WidgetShortcut);
    connect(copy, &QAction::triggered, this, &TForm1::copyResultDetail);
    auto* separator = new QAction(&table);
    separator->setSeparator(true);
    saveReportAction_ = new QAction(QStringLiteral("Save Report..."), &table);
    connect(saveReportAction_, &QAction::triggered, this, &TForm1::saveReport);
    table.addActions({showDetail, copy, separator, saveReportAction_});
    table.setContextMenuPolicy(Qt::ActionsContextMenu);
    new KeyboardContextMenu(table);
    enableReportSaving();
}

void TForm1::resultsReset() {
    results_->reset();
    fitResultColumns();
    showResults();
}

// Each column as wide as its texts, or its sample where that is wider, but none wider than a
// quarter of the table: one long reason for a file left out must not push the counts out of
// view (its cell's tooltip and the row's detail hold it whole). Done when the rows are replaced
// and when a run has ended, not for every row, which a long day's run would feel.
void TForm1::fitResultColumns() {
    QTableView& table = *ui->table;
    table.resizeColumnsToContents();
    const QFontMetrics metrics(table.font());
    const int padding = 2 * metrics.averageCharWidth();
    const int widest = table.width() / 4;
    for (int column = 0; column < int(std::size(kResultColumnSamples)); ++column) {
        const int sample = metrics.horizontalAdvance(QString::fromUtf8(kResultColumnSamples[column])) + padding;
        table.setColumnWidth(column, std::max(std::min(table.columnWidth(column), widest), sample));
    }
}

// The current row follows the line being converted. The first row of a catalog run shows the
// panel.
void TForm1::resultRowChanged(std::size_t row) {
    results_->rowChanged(row);
    if (session_->results().rows()[row].state == session::ResultRow::State::Converting) {
        const QModelIndex converting = results_->index(static_cast<int>(row), 0);
        ui->table->setCurrentIndex(converting);
        ui->table->scrollTo(converting);
    }
    if (ui->results->isHidden()) showResults();
}

// The panel shows while the list has rows or the fields ask for a day's folder, whose plan is on
// its way; its heading says what the rows are and where the outputs go.
void TForm1::showResults() {
    const session::ResultsList& list = session_->results();
    const QString heading = FromCore(list.heading());
    ui->heading->setToolTip(heading);
    ui->heading->setText(ElidedToFit(*ui->heading, heading));
    showResultsPanel(!list.empty() || session::AsksForDayFolder(fieldsFromControls()));
    enableReportSaving();
}

// The window grows down by the panel's height and shrinks back, so that the form's controls stay
// where they were designed; a window grown past the screen's bottom moves up.
void TForm1::showResultsPanel(bool shown) {
    if (shown == !ui->results->isHidden()) return;
    ui->results->setVisible(shown);
    setFixedHeight(shown ? ui->results->geometry().bottom() + 1 : ui->results->y());
    if (shown && isVisible()) PlaceOnScreen(*this, pos());
}

void TForm1::enableReportSaving() {
    const bool canSave = !isExporting() && session_->canSaveReport();
    ui->report->setEnabled(canSave);
    saveReportAction_->setEnabled(canSave);
}

const session::ResultRow* TForm1::currentResultRow() const {
    const QModelIndex current = ui->table->currentIndex();
    const auto& rows = session_->results().rows();
    if (!current.isValid() || static_cast<std::size_t>(current.row()) >= rows.size()) return nullptr;
    return &rows[static_cast<std::size_t>(current.row())];
}

// Everything the row knows, in a box whose Copy puts it on the clipboard.
void TForm1::showResultDetail() {
    const session::ResultRow* row = currentResultRow();
    if (row == nullptr) return;
    const QString detail = FromCore(session::ResultsList::DetailText(*row));
    if (MessageBox::ask(this, FromCore(message::kFormCaption), detail, {}, QStringLiteral("Copy"),
                        QStringLiteral("OK"), QMessageBox::Information)) {
        QGuiApplication::clipboard()->setText(detail);
    }
}

void TForm1::copyResultDetail() {
    if (const session::ResultRow* row = currentResultRow()) {
        QGuiApplication::clipboard()->setText(FromCore(session::ResultsList::DetailText(*row)));
    }
}

// The run's record, saved as its JSON report where the user chooses.
void TForm1::saveReport() {
    if (isExporting() || !session_->canSaveReport()) return;
    QFileDialog dialog(this, QStringLiteral("Save Report"));
    dialog.setObjectName(QStringLiteral("ReportDialog1"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(QStringLiteral("JSON Report (*.json)"));
    dialog.setDefaultSuffix(QStringLiteral("json"));
    dialog.setDirectory(ReportFolder(fieldsFromControls()));
    const QString chosen = FileDialog::chooseFile(dialog);
    activateWindow();
    if (chosen.isEmpty()) return;
    std::string detail;
    if (!session_->saveReport(ToCore(QDir::toNativeSeparators(chosen)), detail)) {
        showBox({session::BoxIcon::Error, std::string(message::kFormCaption), detail, {}});
    }
}

}  // namespace ostrel::app
