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

#include "app/file_dialog.h"
#include "app/local_file_drop.h"
#include "app/message_box.h"
#include "export/export_command.h"
#include "ui_tform1.h"

// The icon lives in this static library's resources, which only register themselves when asked.
static void RegisterFormResources() {
    Q_INIT_RESOURCE(ostrelconv);
}

namespace ostrel::app {

namespace {

// During an export the status line is repainted at most this often: often enough to watch the
// records go by, rarely enough that painting never slows a large file down.
constexpr qint64 kStatusRepaintMilliseconds = 50;
constexpr unsigned kUpdatesPerClockCheck = 256;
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

// Swallows the keys and clicks aimed at the form while it lives, so that nothing typed or clicked
// during an export takes effect when the export has ended. Message boxes stay usable.
class FormInputBlocker : public QObject {
public:
    explicit FormInputBlocker(QWidget& form) : form_(form) { QCoreApplication::instance()->installEventFilter(this); }
    ~FormInputBlocker() override { QCoreApplication::instance()->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const auto* widget = qobject_cast<QWidget*>(watched);
        return IsUserInput(event->type()) && widget != nullptr && widget->window() == &form_;
    }

private:
    static bool IsUserInput(QEvent::Type type) {
        switch (type) {
            case QEvent::KeyPress:
            case QEvent::KeyRelease:
            case QEvent::ShortcutOverride:
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
            case QEvent::Wheel:
            case QEvent::ContextMenu:
                return true;
            default:
                return false;
        }
    }

    QWidget& form_;
};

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
}

TForm1::~TForm1() = default;

std::string TForm1::posdata() const {
    return ToCore(ui->posdata->text());
}

std::string TForm1::dptdata() const {
    return ToCore(ui->dptdata->text());
}

std::string TForm1::outdata() const {
    return ToCore(ui->outdata->text());
}

std::string TForm1::draft() const {
    return ToCore(ui->draft->text());
}

std::string TForm1::sw() const {
    return ToCore(ui->sw->text());
}

std::string TForm1::eos() const {
    return ToCore(ui->eos->text());
}

bool TForm1::cb() const {
    return ui->cb->isChecked();
}

void TForm1::setStatus(std::string_view text) {
    statusText_.assign(text);
    // The clock is read only every so many updates: a large file sets the status millions of times.
    if (!exporting_ || (++statusUpdates_ % kUpdatesPerClockCheck == 0 &&
                        sinceStatusShown_.elapsed() >= kStatusRepaintMilliseconds)) {
        showStatus();
    }
}

void TForm1::showMessage(std::string_view caption, std::string_view text) {
    // The box must not hide what the status line has come to say.
    showStatus();
    MessageBox::show(this, QMessageBox::NoIcon, FromCore(caption), FromCore(text));
}

void TForm1::Button1Click() {
    const ExportOutcome outcome = runExport();
    if (outcome.kind == ExportOutcome::Kind::InvalidSetting) {
        MessageBox::show(this, QMessageBox::Critical, QGuiApplication::applicationDisplayName(),
                         FromCore(outcome.settingError));
    }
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
    if (exporting_) {
        event->ignore();
    } else {
        event->accept();
    }
}

// The export runs here, synchronously; the window keeps painting its status line meanwhile.
ExportOutcome TForm1::runExport() {
    const FormInputBlocker blocker(*this);
    ui->Button1->setEnabled(false);
    exporting_ = true;
    sinceStatusShown_.start();
    const ExportOutcome outcome = Export(*this);
    exporting_ = false;
    showStatus();
    // Clicks and keys made during the export were held back: take them now, while they are still
    // swallowed, so none of them reaches a control afterwards.
    QCoreApplication::processEvents();
    ui->Button1->setEnabled(true);
    ui->Button1->setFocus();
    return outcome;
}

void TForm1::browseInto(QLineEdit& edit) {
    const QString chosen = FileDialog::chooseFile(*OpenDialog1);
    if (!chosen.isEmpty()) edit.setText(QDir::toNativeSeparators(chosen));
}

void TForm1::showStatus() {
    ui->status->setText(FromCore(statusText_));
    if (!exporting_) return;
    // Paint and answer the window system, but take no clicks or keys until the export has ended.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    sinceStatusShown_.restart();
}

}  // namespace ostrel::app
