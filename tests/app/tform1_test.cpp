#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include "app/file_dialog.h"
#include "app/message_box.h"
#include "app/tform1.h"
#include "cli/command_line.h"
#include "support/survey_files.h"

using ostrel::app::FileDialog;
using ostrel::app::MessageBox;
using ostrel::app::TForm1;

namespace {

QByteArray DepthFileOfLines(int dataLines) {
    return QByteArray::fromStdString(ostrel::testing::DepthFileOfLines(dataLines));
}

QByteArray PositionFileOfLines(int dataLines) {
    return QByteArray::fromStdString(ostrel::testing::PositionFileOfLines(dataLines));
}

bool WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString CaptionOf(const QWidget& control) {
    if (const auto* label = qobject_cast<const QLabel*>(&control)) return label->text();
    if (const auto* edit = qobject_cast<const QLineEdit*>(&control)) return edit->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(&control)) return button->text();
    return {};
}

// Every enabled-state change of a widget, in order.
class EnabledStates : public QObject {
public:
    explicit EnabledStates(QWidget& widget) { widget.installEventFilter(this); }
    QList<bool> seen;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::EnabledChange) seen.append(static_cast<QWidget*>(watched)->isEnabled());
        return false;
    }
};

}  // namespace

class TForm1Test : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void controlsAreLaidOutAsDesigned_data();
    void controlsAreLaidOutAsDesigned();
    void windowIsAFixedSizeDialogWithItsIcon();
    void openDialogIsSetUpForInputData();
    void tabOrderFollowsTheForm();
    void everyCaptionFitsItsControl();
    void cbClickEnablesTheTypedScalesOnlyWhenUnchecked();

    void exportWritesBothOutputsBesideThePositionFile();
    void exportMatchesTheCommandLine_data();
    void exportMatchesTheCommandLine();
    void inputsThatAreNotAPairOfCsvFilesAreAFormatError_data();
    void inputsThatAreNotAPairOfCsvFilesAreAFormatError();
    void invalidSettingShowsAnErrorBoxAndWritesNothing_data();
    void invalidSettingShowsAnErrorBoxAndWritesNothing();
    void countMismatchShowsItsBox();
    void catalogExportConvertsEveryPairAndListsThem();
    void keysAndClicksDuringAnExportAreDroppedAndExportKeepsTheFocus();

    void browseButtonsPutTheChosenPathIntoTheirField();
    void droppedFileReplacesTheFieldText_data();
    void droppedFileReplacesTheFieldText();

private:
    template <typename Control>
    Control& control(const char* name) {
        auto* found = form->findChild<Control*>(QString::fromLatin1(name));
        if (found == nullptr) qFatal("the form has no %s", name);
        return *found;
    }
    QString path(const QString& name) const { return QDir::toNativeSeparators(folder->filePath(name)); }
    bool makeFolder(const QString& name) const { return QDir(folder->path()).mkpath(name); }
    QStringList filesIn(const QString& name) const { return QDir(folder->filePath(name)).entryList(QDir::Files, QDir::Name); }
    void typeInto(const char* name, const QString& text) {
        auto& edit = control<QLineEdit>(name);
        edit.clear();
        QTest::keyClicks(&edit, text);
    }
    // Clicks Export and waits until the export, which runs beside the window, has ended.
    void clickExport() {
        QSignalSpy ended(form.get(), &TForm1::exportEnded);
        QTest::mouseClick(&control<QPushButton>("Button1"), Qt::LeftButton);
        QVERIFY(ended.wait(20000));
    }
    QString status() { return control<QLabel>("status").text(); }

    std::unique_ptr<QTemporaryDir> folder;
    std::unique_ptr<MessageBox::Recorder> boxes;
    std::unique_ptr<TForm1> form;
};

void TForm1Test::init() {
    folder = std::make_unique<QTemporaryDir>();
    QVERIFY(folder->isValid());
    boxes = std::make_unique<MessageBox::Recorder>();
    form = std::make_unique<TForm1>();
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
}

void TForm1Test::cleanup() {
    form.reset();
    boxes.reset();
    folder.reset();
}

void TForm1Test::controlsAreLaidOutAsDesigned_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("enabled");

    QTest::newRow("Label1") << "QLabel" << QRect(16, 20, 63, 13) << "Position Data" << true;
    QTest::newRow("Label2") << "QLabel" << QRect(16, 44, 58, 13) << "Depth Data " << true;
    QTest::newRow("Label3") << "QLabel" << QRect(16, 70, 54, 13) << "Output File " << true;
    QTest::newRow("Label4") << "QLabel" << QRect(88, 95, 51, 13) << "Draft in cm" << true;
    QTest::newRow("swl") << "QLabel" << QRect(322, 95, 80, 13) << "Scale Width in m" << false;
    QTest::newRow("eosl") << "QLabel" << QRect(322, 120, 83, 13) << "End of Scale in m" << false;
    QTest::newRow("Image1") << "QLabel" << QRect(29, 106, 33, 25) << "" << true;
    QTest::newRow("posdata") << "QLineEdit" << QRect(89, 18, 405, 21) << "" << true;
    QTest::newRow("dptdata") << "QLineEdit" << QRect(89, 42, 405, 21) << "" << true;
    QTest::newRow("outdata") << "QLineEdit" << QRect(89, 67, 405, 21) << "" << true;
    QTest::newRow("Button1") << "QPushButton" << QRect(16, 146, 65, 17) << "Export" << true;
    QTest::newRow("status") << "QLabel" << QRect(88, 145, 430, 17) << "" << true;
    QTest::newRow("Button2") << "QPushButton" << QRect(496, 19, 21, 23) << "..." << true;
    QTest::newRow("Button3") << "QPushButton" << QRect(496, 43, 21, 19) << "..." << true;
    QTest::newRow("draft") << "QLineEdit" << QRect(201, 91, 60, 21) << "15" << true;
    QTest::newRow("sw") << "QLineEdit" << QRect(435, 91, 60, 21) << "10" << false;
    QTest::newRow("eos") << "QLineEdit" << QRect(435, 116, 60, 21) << "10" << false;
    QTest::newRow("cb") << "QCheckBox" << QRect(86, 115, 175, 25) << "Read Scale Data from File" << true;
}

void TForm1Test::controlsAreLaidOutAsDesigned() {
    QFETCH(QString, kind);
    QFETCH(QRect, geometry);
    QFETCH(QString, caption);
    QFETCH(bool, enabled);

    const auto& widget = control<QWidget>(QTest::currentDataTag());
    QCOMPARE(QString::fromLatin1(widget.metaObject()->className()), kind);
    QCOMPARE(widget.geometry(), geometry);
    QCOMPARE(CaptionOf(widget), caption);
    QCOMPARE(widget.isEnabled(), enabled);
}

void TForm1Test::windowIsAFixedSizeDialogWithItsIcon() {
    QCOMPARE(form->objectName(), QStringLiteral("Form1"));
    QCOMPARE(form->windowTitle(), QStringLiteral("Conversion to Ostrel Compatible Format"));
    QCOMPARE(form->size(), QSize(534, 176));
    QCOMPARE(form->minimumSize(), form->size());
    QCOMPARE(form->maximumSize(), form->size());
    QVERIFY(!form->windowIcon().isNull());
    QVERIFY(!control<QLabel>("Image1").pixmap().isNull());

    const auto& box = control<QCheckBox>("cb");
    QVERIFY(box.isChecked());
    QCOMPARE(box.layoutDirection(), Qt::RightToLeft);
    const auto& statusLine = control<QLabel>("status");
    QCOMPARE(statusLine.frameShape(), QFrame::Panel);
    QCOMPARE(statusLine.frameShadow(), QFrame::Sunken);
    QCOMPARE(form->pos_cnt, 0);
    QCOMPARE(form->snd_cnt, 0);
}

void TForm1Test::openDialogIsSetUpForInputData() {
    const auto& dialog = control<QFileDialog>("OpenDialog1");
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Input Data"));
    QCOMPARE(dialog.nameFilters(), QStringList({"Catalog File (*.log)", "CSV File (*.csv)"}));
    QCOMPARE(dialog.selectedNameFilter(), QStringLiteral("Catalog File (*.log)"));
    QCOMPARE(dialog.fileMode(), QFileDialog::ExistingFile);
    QCOMPARE(dialog.acceptMode(), QFileDialog::AcceptOpen);
}

void TForm1Test::tabOrderFollowsTheForm() {
    QStringList order;
    QWidget* first = &control<QLineEdit>("posdata");
    QWidget* widget = first;
    do {
        if (widget->window() == form.get() && (widget->focusPolicy() & Qt::TabFocus)) order << widget->objectName();
        widget = widget->nextInFocusChain();
    } while (widget != first);

    QCOMPARE(order, QStringList({"posdata", "dptdata", "outdata", "Button1", "Button2", "Button3", "draft", "sw",
                                 "eos", "cb"}));
}

// Whatever font the platform gives the form, the fixed layout must show every caption whole.
void TForm1Test::everyCaptionFitsItsControl() {
    const QFontMetrics metrics(form->font());
    for (const QLabel* label : form->findChildren<QLabel*>()) {
        QVERIFY2(metrics.horizontalAdvance(label->text()) <= label->width(), qPrintable(label->objectName()));
        if (!label->text().isEmpty()) QVERIFY2(metrics.height() <= label->height(), qPrintable(label->objectName()));
    }
    for (const QPushButton* button : form->findChildren<QPushButton*>()) {
        const int frame = 2 * button->style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
        QVERIFY2(metrics.horizontalAdvance(button->text()) <= button->width() - frame, qPrintable(button->objectName()));
        QVERIFY2(metrics.height() <= button->height() - frame, qPrintable(button->objectName()));
    }
    const auto& box = control<QCheckBox>("cb");
    const int indicator = box.style()->pixelMetric(QStyle::PM_IndicatorWidth) +
                          box.style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing);
    QVERIFY(metrics.horizontalAdvance(box.text()) <= box.width() - indicator);
}

void TForm1Test::cbClickEnablesTheTypedScalesOnlyWhenUnchecked() {
    const QList<QWidget*> scaleControls = {&control<QLineEdit>("sw"), &control<QLabel>("swl"),
                                           &control<QLineEdit>("eos"), &control<QLabel>("eosl")};
    auto& box = control<QCheckBox>("cb");

    QTest::mouseClick(&box, Qt::LeftButton);
    QVERIFY(!box.isChecked());
    for (const QWidget* widget : scaleControls) QVERIFY2(widget->isEnabled(), qPrintable(widget->objectName()));

    QTest::mouseClick(&box, Qt::LeftButton);
    QVERIFY(box.isChecked());
    for (const QWidget* widget : scaleControls) QVERIFY2(!widget->isEnabled(), qPrintable(widget->objectName()));
}

void TForm1Test::exportWritesBothOutputsBesideThePositionFile() {
    QVERIFY(makeFolder("run") && makeFolder("depth"));
    QVERIFY(WriteFile(path("run/pos.CSV"), PositionFileOfLines(3)));
    QVERIFY(WriteFile(path("depth/dep.csv"), DepthFileOfLines(4)));
    typeInto("posdata", path("run/pos.CSV"));
    typeInto("dptdata", path("depth/dep.csv"));
    typeInto("outdata", "line7");
    EnabledStates exportButton(control<QPushButton>("Button1"));

    clickExport();

    QCOMPARE(status(), QStringLiteral("Done"));
    QCOMPARE(filesIn("run"), QStringList({"line7.bin", "line7.raw", "pos.CSV"}));
    QCOMPARE(filesIn("depth"), QStringList({"dep.csv"}));
    QCOMPARE(ReadFile(path("run/line7.bin")).size(), 4 * 535);
    QVERIFY(!ReadFile(path("run/line7.raw")).isEmpty());
    QCOMPARE(form->snd_cnt, 2);
    QCOMPARE(form->pos_cnt, 2);
    QVERIFY(boxes->shown().isEmpty());
    QCOMPARE(exportButton.seen, QList<bool>({false, true}));
}

void TForm1Test::exportMatchesTheCommandLine_data() {
    QTest::addColumn<bool>("scalesFromFile");
    QTest::newRow("scales read from the position file") << true;
    QTest::newRow("scales typed into the dialog") << false;
}

// A user typing the paths and settings and pressing Export gets the files the command line writes.
void TForm1Test::exportMatchesTheCommandLine() {
    QFETCH(bool, scalesFromFile);
    QVERIFY(makeFolder("dialog") && makeFolder("cli"));
    for (const QString run : {"dialog", "cli"}) {
        QVERIFY(WriteFile(path(run + "/pos.csv"), PositionFileOfLines(6)));
        QVERIFY(WriteFile(path(run + "/dep.csv"), DepthFileOfLines(10)));
    }
    typeInto("posdata", path("dialog/pos.csv"));
    typeInto("dptdata", path("dialog/dep.csv"));
    typeInto("outdata", "line7");
    typeInto("draft", "-7");
    std::vector<std::string> arguments = {path("cli/pos.csv").toStdString(), path("cli/dep.csv").toStdString(),
                                          "line7", "--draft", "-7"};
    if (!scalesFromFile) {
        QTest::mouseClick(&control<QCheckBox>("cb"), Qt::LeftButton);
        typeInto("sw", "12");
        typeInto("eos", "30");
        for (const char* argument : {"--scale-width", "12", "--end-of-scale", "30"}) arguments.emplace_back(argument);
    }

    clickExport();
    const std::vector<std::string_view> views(arguments.begin(), arguments.end());
    std::ostringstream out;
    std::ostringstream err;
    QCOMPARE(ostrel::cli::Run(views, out, err, false), ostrel::cli::exit_code::kDone);

    QCOMPARE(status(), QStringLiteral("Done"));
    QVERIFY(boxes->shown().isEmpty());
    for (const QString output : {"line7.raw", "line7.bin"}) {
        const QByteArray fromDialog = ReadFile(path("dialog/" + output));
        QVERIFY2(!fromDialog.isEmpty(), qPrintable(output));
        QVERIFY2(fromDialog == ReadFile(path("cli/" + output)), qPrintable(output));
    }
}

void TForm1Test::inputsThatAreNotAPairOfCsvFilesAreAFormatError_data() {
    QTest::addColumn<QString>("position");
    QTest::addColumn<QString>("depth");
    QTest::newRow("catalog and csv") << "pos.log" << "dep.csv";
    QTest::newRow("csv and text") << "pos.csv" << "dep.txt";
    QTest::newRow("no extensions") << "pos" << "dep";
}

void TForm1Test::inputsThatAreNotAPairOfCsvFilesAreAFormatError() {
    QFETCH(QString, position);
    QFETCH(QString, depth);
    QVERIFY(WriteFile(path(position), PositionFileOfLines(3)));
    QVERIFY(WriteFile(path(depth), DepthFileOfLines(4)));
    typeInto("posdata", path(position));
    typeInto("dptdata", path(depth));
    typeInto("outdata", "line7");

    clickExport();

    QCOMPARE(status(), QStringLiteral("Input Data Format Error"));
    QCOMPARE(filesIn("."), QStringList({depth, position}));
    QVERIFY(boxes->shown().isEmpty());
}

void TForm1Test::invalidSettingShowsAnErrorBoxAndWritesNothing_data() {
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::newRow("decimal draft") << "draft" << "1.5" << "'1.5' is not a valid integer value";
    QTest::newRow("draft out of range") << "draft" << "40000" << "'40000' is out of range (-32768 to 32767)";
    QTest::newRow("typed scale width") << "sw" << "ten" << "'ten' is not a valid integer value";
    QTest::newRow("typed end of scale") << "eos" << "" << "'' is not a valid integer value";
}

void TForm1Test::invalidSettingShowsAnErrorBoxAndWritesNothing() {
    QFETCH(QString, setting);
    QFETCH(QString, text);
    QFETCH(QString, message);
    QVERIFY(WriteFile(path("pos.csv"), PositionFileOfLines(3)));
    QVERIFY(WriteFile(path("dep.csv"), DepthFileOfLines(4)));
    typeInto("posdata", path("pos.csv"));
    typeInto("dptdata", path("dep.csv"));
    typeInto("outdata", "line7");
    if (setting != "draft") QTest::mouseClick(&control<QCheckBox>("cb"), Qt::LeftButton);
    typeInto(qPrintable(setting), text);
    form->setStatus("Earlier");

    clickExport();

    QCOMPARE(boxes->shown().size(), 1);
    const MessageBox::Shown& box = boxes->shown().first();
    QCOMPARE(box.text, message);
    QCOMPARE(box.icon, QMessageBox::Critical);
    QCOMPARE(box.owner, form.get());
    QCOMPARE(status(), QStringLiteral("Earlier"));
    QCOMPARE(filesIn("."), QStringList({"dep.csv", "pos.csv"}));
    QVERIFY(control<QPushButton>("Button1").isEnabled());
}

void TForm1Test::countMismatchShowsItsBox() {
    QVERIFY(WriteFile(path("pos.csv"), PositionFileOfLines(2)));
    QVERIFY(WriteFile(path("dep.csv"), DepthFileOfLines(4)));
    typeInto("posdata", path("pos.csv"));
    typeInto("dptdata", path("dep.csv"));
    typeInto("outdata", "line7");

    clickExport();

    QCOMPARE(status(), QStringLiteral("Done"));
    QCOMPARE(form->pos_cnt, 1);
    QCOMPARE(form->snd_cnt, 2);
    QCOMPARE(boxes->shown().size(), 1);
    const MessageBox::Shown& box = boxes->shown().first();
    QCOMPARE(box.caption, QStringLiteral("Record Count Missmatch"));
    QCOMPARE(box.text, QStringLiteral("pos_cnt=1 snd_cnt=2"));
    QCOMPARE(box.icon, QMessageBox::NoIcon);
    QCOMPARE(box.owner, form.get());
}

// Two catalogs: every listed pair into numbered outputs beside the position catalog, one box for
// the pair whose counts differ, and the export list of the raw survey files written.
void TForm1Test::catalogExportConvertsEveryPairAndListsThem() {
    QVERIFY(WriteFile(path("p1.csv"), PositionFileOfLines(3)));
    QVERIFY(WriteFile(path("d1.csv"), DepthFileOfLines(4)));
    QVERIFY(WriteFile(path("p2.csv"), PositionFileOfLines(2)));
    QVERIFY(WriteFile(path("d2.csv"), DepthFileOfLines(4)));
    QVERIFY(WriteFile(path("pos.log"), "p1.csv\r\np2.csv\r\n"));
    QVERIFY(WriteFile(path("dpt.log"), "d1.csv\r\nd2.csv"));
    typeInto("posdata", path("pos.log"));
    typeInto("dptdata", path("dpt.log"));
    typeInto("outdata", "line7");

    clickExport();

    QCOMPARE(status(), QStringLiteral("Done"));
    QCOMPARE(filesIn(""), QStringList({"d1.csv", "d2.csv", "dpt.log", "line7.log", "line71.bin", "line71.raw",
                                       "line72.bin", "line72.raw", "p1.csv", "p2.csv", "pos.log"}));
    QCOMPARE(ReadFile(path("line7.log")), QByteArray("line71.raw\r\nline72.raw\r\n"));
    QCOMPARE(boxes->shown().size(), 1);
    QCOMPARE(boxes->shown().first().text, QStringLiteral("pos_cnt=1 snd_cnt=2"));
}

// Keys and clicks that arrive while an export runs are dropped, not delivered to a control when
// it ends; the Export button has the focus again afterwards.
void TForm1Test::keysAndClicksDuringAnExportAreDroppedAndExportKeepsTheFocus() {
    QVERIFY(WriteFile(path("pos.csv"), PositionFileOfLines(3)));
    QVERIFY(WriteFile(path("dep.csv"), DepthFileOfLines(4)));
    typeInto("posdata", path("pos.csv"));
    typeInto("dptdata", path("dep.csv"));
    typeInto("outdata", "line7");
    auto& exportButton = control<QPushButton>("Button1");
    auto& browseButton = control<QPushButton>("Button2");
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    exportButton.setFocus();
    // Would be the answer of the file dialog, had a browse button been pressed.
    FileDialog::setNextFileName(folder->filePath("chosen.csv"));

    const QPoint centre = browseButton.rect().center();
    QCoreApplication::postEvent(&browseButton, new QKeyEvent(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " "));
    QCoreApplication::postEvent(&browseButton, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, " "));
    QCoreApplication::postEvent(&browseButton, new QMouseEvent(QEvent::MouseButtonPress, centre, browseButton.mapToGlobal(centre),
                                                               Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(&browseButton, new QMouseEvent(QEvent::MouseButtonRelease, centre, browseButton.mapToGlobal(centre),
                                                               Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
    clickExport();
    QCoreApplication::processEvents();

    QCOMPARE(status(), QStringLiteral("Done"));
    QCOMPARE(control<QLineEdit>("posdata").text(), path("pos.csv"));
    QCOMPARE(QApplication::focusWidget(), &exportButton);
    FileDialog::setNextFileName(QString());
}

void TForm1Test::browseButtonsPutTheChosenPathIntoTheirField() {
    QVERIFY(WriteFile(path("pos.csv"), PositionFileOfLines(3)));
    QVERIFY(WriteFile(path("dep.csv"), DepthFileOfLines(4)));
    auto& positionField = control<QLineEdit>("posdata");
    auto& depthField = control<QLineEdit>("dptdata");

    FileDialog::setNextFileName(folder->filePath("pos.csv"));
    QTest::mouseClick(&control<QPushButton>("Button2"), Qt::LeftButton);
    FileDialog::setNextFileName(folder->filePath("dep.csv"));
    QTest::mouseClick(&control<QPushButton>("Button3"), Qt::LeftButton);

    QCOMPARE(positionField.text(), path("pos.csv"));
    QCOMPARE(depthField.text(), path("dep.csv"));
    // One dialog for both buttons: it starts where the last choice was made.
    QCOMPARE(control<QFileDialog>("OpenDialog1").selectedFiles(), QStringList({folder->filePath("dep.csv")}));

    FileDialog::setNextFileName(QString());
    QTest::mouseClick(&control<QPushButton>("Button2"), Qt::LeftButton);
    QCOMPARE(positionField.text(), path("pos.csv"));
}

void TForm1Test::droppedFileReplacesTheFieldText_data() {
    QTest::addColumn<QString>("field");
    QTest::newRow("position file") << "posdata";
    QTest::newRow("depth file") << "dptdata";
}

void TForm1Test::droppedFileReplacesTheFieldText() {
    QFETCH(QString, field);
    QVERIFY(WriteFile(path("run 7.csv"), PositionFileOfLines(3)));
    auto& edit = control<QLineEdit>(qPrintable(field));
    edit.setText("typed before");
    QMimeData dragged;
    dragged.setUrls({QUrl::fromLocalFile(folder->filePath("run 7.csv"))});
    const Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;

    QDragEnterEvent enter(QPoint(5, 5), offered, &dragged, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&edit, &enter);
    QVERIFY(enter.isAccepted());
    QCOMPARE(enter.dropAction(), Qt::CopyAction);

    QDropEvent drop(QPointF(5, 5), offered, &dragged, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&edit, &drop);
    QVERIFY(drop.isAccepted());
    QCOMPARE(drop.dropAction(), Qt::CopyAction);
    QCOMPARE(edit.text(), path("run 7.csv"));
}

QTEST_MAIN(TForm1Test)
#include "tform1_test.moc"
