/*
 * Drives the real conversion window through synthetic keys, clicks, drops and menu events and
 * checks what the user would see and which files appear. Helpers at the top build and read files,
 * look up designed geometry and open context menus. The test class makes a fresh temporary folder,
 * box recorder and form before a test row and drops them after it. A typical test writes inputs,
 * types paths into the fields, clicks Export, waits for the form's exportEnded signal and then
 * reads the status line, the recorded boxes, the results table and the folder. Several tests run
 * the command line on a second copy of the inputs and compare bytes.
 */
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFontInfo>
#include <QHash>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QStyle>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QXmlStreamReader>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

#include "app/core_text.h"
#include "app/file_dialog.h"
#include "app/message_box.h"
#include "app/path_field.h"
#include "app/start_arguments.h"
#include "app/tform1.h"
#include "cli/command_line.h"
#include "support/survey_files.h"
#include "text/messages.h"

using ostrel::app::FileDialog;
using ostrel::app::FromCore;
using ostrel::app::MessageBox;
using ostrel::app::TForm1;

namespace {

// The argument counts data lines, not soundings: the tests below expect half as many in snd_cnt,
// so 4 lines give snd_cnt=2 and 10 lines give 5.
QByteArray DepthFileOfLines(int dataLines) {
    return QByteArray::fromStdString(ostrel::testing::DepthFileOfLines(dataLines));
}

// The form's pos_cnt comes out one lower than this argument: 3 lines give pos_cnt=2, 2 lines give
// 1. To match a depth file of 2n lines, ask for n + 1 position lines, as writeDay does.
QByteArray PositionFileOfLines(int dataLines) {
    return QByteArray::fromStdString(ostrel::testing::PositionFileOfLines(dataLines));
}

// Opening with WriteOnly truncates, so a test can call this twice on one path to replace a good
// input with a damaged one. The file is closed when the QFile leaves scope, so its bytes are on
// disk before the export reads them. The parent folder must exist already; otherwise open fails
// and the result is false.
bool WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A missing or unreadable file and an empty one give the same empty array. Tests that compare two
// files therefore check first that one is not empty, or compare the existence separately; two
// missing outputs would otherwise count as equal.
QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Tries the three families of control that carry a text, QAbstractButton covering both push
// buttons and the check box. A control of another kind gives a null string, which compares equal
// to an empty one. A label that shows a picture, such as Image1, has an empty text too.
QString CaptionOf(const QWidget& control) {
    if (const auto* label = qobject_cast<const QLabel*>(&control)) return label->text();
    if (const auto* edit = qobject_cast<const QLineEdit*>(&control)) return edit->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(&control)) return button->text();
    return {};
}

// Whether every edge of actual lies within a pixel of the same edge of designed, scaled.
bool IsScaled(const QRect& actual, const QRect& designed, double factor) {
    // The difference is a double because factor is one, so the tolerance is applied before any
    // rounding. With factor 1.5 a designed edge at 88 belongs at 132, and 131, 132 and 133 pass.
    const auto near = [factor](int actualEdge, int designedEdge) {
        return std::abs(actualEdge - designedEdge * factor) <= 1.0;
    };
    // Compares edges, not sizes, so rounding errors of position and width cannot add up unseen.
    // The far edges are built as left + width because QRect::right() is one less than that, and
    // the missing pixel would not scale. A control at 88 with width 430 ends at 518, and at factor
    // 1.5 the grown one must end within a pixel of 777.
    return near(actual.left(), designed.left()) && near(actual.top(), designed.top()) &&
           near(actual.left() + actual.width(), designed.left() + designed.width()) &&
           near(actual.top() + actual.height(), designed.top() + designed.height());
}

// The captions of form its font cuts off: labels, push buttons and the check box.
QStringList CutCaptions(const QWidget& form) {
    // Collects object names rather than stopping at the first, so that a caller comparing the
    // joined list with an empty string sees in the failure message which controls are too small.
    QStringList cut;
    // One set of metrics, from the form's own font, is used for its children, which holds as long
    // as the children inherit that font. Looking at direct children keeps the controls inside the
    // results panel out of the measurement.
    const QFontMetrics metrics(form.font());
    for (const QLabel* label : form.findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
        if (label->text().isEmpty()) continue;
        // Labels with no text are skipped above, since the height test alone would otherwise
        // report an empty label that is lower than a line of the font.
        if (metrics.horizontalAdvance(label->text()) > label->width() || metrics.height() > label->height()) {
            cut << label->objectName();
        }
    }
    for (const QPushButton* button : form.findChildren<QPushButton*>(Qt::FindDirectChildrenOnly)) {
        // The frame takes room on both sides, hence twice the style's width, and the same amount
        // is taken off the height. With a frame of 2 pixels a 75-pixel button leaves 71 for its
        // caption.
        const int frame = 2 * button->style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
        if (metrics.horizontalAdvance(button->text()) > button->width() - frame ||
            metrics.height() > button->height() - frame) {
            cut << button->objectName();
        }
    }
    for (const QCheckBox* box : form.findChildren<QCheckBox*>(Qt::FindDirectChildrenOnly)) {
        // The check mark and the gap beside it share the box's width with the caption, so both are
        // taken off before comparing. The style supplies the two numbers, so the check follows
        // whichever style the platform uses.
        const int indicator = box->style()->pixelMetric(QStyle::PM_IndicatorWidth) +
                              box->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing);
        if (metrics.horizontalAdvance(box->text()) > box->width() - indicator) cut << box->objectName();
    }
    return cut;
}

// Runs the context menu that open opens, whether it is shown modally or not, and triggers its
// item action (the item's text without its shortcut).
void TriggerMenuAction(const QString& action, const std::function<void()>& open) {
    // Set by the lambda below and read after open() returns, which is how this function tells
    // whether the menu was handled while open() was still blocking.
    bool triggered = false;
    const auto trigger = [&] {
        // Works on whatever popup is open at that moment, so no other popup may be open when this
        // helper is used. With none open it does nothing, and the final check reports the action
        // as not triggered.
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu == nullptr) return;
        for (QAction* item : menu->actions()) {
            // Qt puts a shortcut behind a tab in the item's text, so "Copy\tCtrl+C" is cut to
            // "Copy" before comparing. An ampersand for the mnemonic is left in, which is why the
            // paste test asks for "&Paste".
            if (item->text().section(QLatin1Char('\t'), 0, 0) == action) {
                item->trigger();
                triggered = true;
            }
        }
        // A menu run modally returns from exec() only once it is closed; triggering an item from
        // code does not close it. Without this line open() would stay blocked.
        menu->close();
    };
    // Must be queued before open(): a modal menu runs its own event loop inside open(), and the
    // timer fires there. Set up afterwards, it would come too late, as open() would not return.
    QTimer::singleShot(0, trigger);  // for a menu shown modally
    open();
    if (!triggered) trigger();  // for a menu shown beside the widget
    // On failure this leaves the helper, not the test that called it: the failure is recorded and
    // the caller goes on with its next statement. The same holds for the checks in the other
    // helper functions of this file.
    QVERIFY2(triggered, qPrintable(action));
}

// A right click on widget, then its menu's item action.
void TriggerContextMenuAction(QWidget& widget, const QString& action) {
    TriggerMenuAction(action, [&] {
        // The event needs the point twice, in the widget's own coordinates and on the screen,
        // where the menu opens. sendEvent delivers it at once, so the menu has been requested by
        // the time the lambda returns, or the call blocks while a modal menu is open.
        const QPoint at = widget.rect().center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, widget.mapToGlobal(at));
        QApplication::sendEvent(&widget, &event);
    });
}

// The context menu of widget opened from the keyboard ("Menu", "Shift+F10") or by a right click
// ("right click"), then its item action.
void TriggerContextMenuActionBy(const QString& how, QWidget& widget, const QString& action) {
    if (how == "right click") {
        TriggerContextMenuAction(widget, action);
    } else {
        // The name of the row doubles as the key sequence: QKeySequence parses "Menu" and
        // "Shift+F10" from the string. A row with a text that is not a key sequence would press
        // nothing useful and fail as an action not triggered.
        TriggerMenuAction(action, [&] { QTest::keySequence(&widget, QKeySequence(how)); });
    }
}

// A file dialog as it would show.
struct ShownFileDialog {
    // browseWith fills these fields with a brace list by position. A field added, removed or moved
    // here needs the same change there, as several neighbours are strings and a swap would still
    // compile.
    QString objectName;
    QString title;
    QString folder;
    QStringList nameFilters;
    QString nameFilter;
    QStringList offered;  // the files it offers to choose before the user picks one
    // The two modes start at values that differ from some expected results, so a dialog that was
    // never opened is noticed: a test that expects ExistingFile fails on the AnyFile left here.
    QFileDialog::FileMode fileMode = QFileDialog::AnyFile;
    QFileDialog::AcceptMode acceptMode = QFileDialog::AcceptOpen;
};

// Every enabled-state change of a widget, in order.
class EnabledStates : public QObject {
public:
    // Watches the widget for as long as this object lives; Qt drops a filter object from the
    // widget when it is destroyed. Create it before the action under test, as changes made earlier
    // are not recorded.
    explicit EnabledStates(QWidget& widget) { widget.installEventFilter(this); }
    QList<bool> seen;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Qt sends EnabledChange after the state has changed, so isEnabled() already gives the new
        // value. The cast holds because the constructor installs this filter on a QWidget and on
        // nothing else here.
        if (event->type() == QEvent::EnabledChange) seen.append(static_cast<QWidget*>(watched)->isEnabled());
        // False lets the event go on to the widget, which still repaints itself as usual; the
        // filter observes without changing the behaviour under test.
        return false;
    }
};

// The geometry of every control of the form as designed in the form file, by control name.
QHash<QString, QRect> DesignedGeometries() {
    // The path of the form file is a string literal given at compile time. Reading the design
    // itself, rather than a copied table of numbers, means a change made in the form file is
    // picked up by the layout tests without editing them.
    QFile file(QStringLiteral(OSTREL_FORM_UI));
    if (!file.open(QIODevice::ReadOnly)) qFatal("cannot read the form file %s", OSTREL_FORM_UI);
    QHash<QString, QRect> geometries;
    // Serves as a stack: a start tag pushes the name, an end tag pops it. When a rect turns up,
    // the last entry is the widget it belongs to, even after nested widgets have been closed.
    QStringList widgets;  // the open widget elements, outermost first
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("widget")) {
            widgets.append(xml.attributes().value(QLatin1String("name")).toString());
        } else if (xml.isEndElement() && xml.name() == QLatin1String("widget")) {
            // Runs once per closing tag, and a well-formed file has pushed a name for it before,
            // so the list is not empty here.
            widgets.removeLast();
        } else if (xml.isStartElement() && xml.name() == QLatin1String("rect") && widgets.size() > 1) {
            // The condition above needs more than one open widget, which leaves out the rect of
            // the outermost one, the window itself. The loop then takes the children of rect by
            // their tag names, so their order in the file does not matter. For the status line
            // this yields x 88, y 145, width 430 and height 17. A missing edge would count as 0.
            QHash<QString, int> edges;
            while (xml.readNextStartElement()) edges[xml.name().toString()] = xml.readElementText().toInt();
            geometries[widgets.last()] =
                QRect(edges.value(QStringLiteral("x")), edges.value(QStringLiteral("y")),
                      edges.value(QStringLiteral("width")), edges.value(QStringLiteral("height")));
        }
    }
    // atEnd() is also true once the reader meets an error, so the loop above ends in the same way
    // for a broken file as for a complete one. Checking here keeps a partial table from being used
    // as the design.
    if (xml.hasError()) qFatal("the form file is not well formed: %s", qPrintable(xml.errorString()));
    return geometries;
}

}  // namespace

// Qt Test calls the private slots in the order declared. initTestCase runs once; init and cleanup
// run around each test function, and for a function with a _data partner around each of its rows,
// so rows share neither form nor folder. A helper that is not a test belongs in the private
// section below, or Qt Test would run it as one.
class TForm1Test : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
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
    void filesDroppedTogetherGoWhereTheyBelong();
    void namesGivenAsBytesConvertAsWithTheCommandLine_data();
    void namesGivenAsBytesConvertAsWithTheCommandLine();
    void editedFieldIsTakenAsTyped();

    void statusLineKeepsTheEndOfALongTextInView_data();
    void statusLineKeepsTheEndOfALongTextInView();
    void failedCatalogPairNamesItsFileOnTheStatusLine();
    void statusLineCopiesItsWholeText();
    void statusLineIsATabStopThatCopiesItsWholeStory_data();
    void statusLineIsATabStopThatCopiesItsWholeStory();
    void pastedPathsLoseQuotesAndLineBreaks_data();
    void pastedPathsLoseQuotesAndLineBreaks();
    void enterPressesTheFocusedButton_data();
    void enterPressesTheFocusedButton();
    void closingWithoutAnExportClosesAtOnce();
    void closingDuringAnExportAsksWhetherToStopIt_data();
    void closingDuringAnExportAsksWhetherToStopIt();
    void exportThatEndsWhileTheStopQuestionIsOpenClosesIt();
    void messageBoxesShowTheirWholeCaption_data();
    void messageBoxesShowTheirWholeCaption();
    void chooseFolderPutsADayFolderIntoPositionData_data();
    void chooseFolderPutsADayFolderIntoPositionData();
    void chosenFileLeavesTheFocusInItsField_data();
    void chosenFileLeavesTheFocusInItsField();
    void largerSystemFontScalesTheWholeForm_data();
    void largerSystemFontScalesTheWholeForm();
    void fileDialogWritesNoSettingsFile();

    void dayFolderIsPlannedThenConvertedAsTheCommandLineDoes();
    void resultsPanelGrowsTheWindowBelowTheFormAsDesigned();
    void catalogMismatchRowKeepsWhatItsBoxSaid();
    void failedLineDetailIsCopiedWithTheKeyboardAlone_data();
    void failedLineDetailIsCopiedWithTheKeyboardAlone();
    void reportOfARunIsSavedWhereTheUserChooses();
    void reportThatCannotBeSavedSaysWhy();
    void includeSubfoldersPlansTheirLinesToo();
    void choosersStartInTheFolderOfTheirFieldWithItsFilter_data();
    void choosersStartInTheFolderOfTheirFieldWithItsFilter();
    void filesOpenedTogetherArePlacedByTheFolderRule_data();
    void filesOpenedTogetherArePlacedByTheFolderRule();

private:
    template <typename Control>
    Control& control(const char* name) {
        // The search goes through nested children as well, so the controls of the results panel
        // are found by the same call. The type has to fit the control: asking for a QLineEdit
        // under the name of a label finds nothing. qFatal ends the whole run, because no test
        // could go on without its control.
        auto* found = form->findChild<Control*>(QString::fromLatin1(name));
        if (found == nullptr) qFatal("the form has no %s", name);
        return *found;
    }
    // The form shows paths with the platform's separators, so expected field texts are built the
    // same way. Where a test compares with or feeds a QFileDialog, it uses folder->filePath() with
    // its forward slashes instead.
    QString path(const QString& name) const { return QDir::toNativeSeparators(folder->filePath(name)); }
    bool makeFolder(const QString& name) const { return QDir(folder->path()).mkpath(name); }
    // Sorted by name, so callers can compare with a fixed list. The filter leaves out hidden files
    // and special ones such as pipes; the tests with a pipe as input list the folder themselves
    // for that reason.
    QStringList filesIn(const QString& name) const {
        return QDir(folder->filePath(name)).entryList(QDir::Files, QDir::Name);
    }
    void typeInto(const char* name, const QString& text) {
        auto& edit = control<QLineEdit>(name);
        // Clearing first matters for fields that start with a value, such as draft with "15":
        // typing would otherwise add to it. The text then arrives as single key presses, as from a
        // user. A disabled field must be enabled before this is called.
        edit.clear();
        QTest::keyClicks(&edit, text);
    }
    // Clicks Export and waits until the export, which runs beside the window, has ended.
    void clickExport() {
        // The spy is set up before the click so that it is connected by the time the export
        // starts.
        QSignalSpy ended(form.get(), &TForm1::exportEnded);
        QTest::mouseClick(&control<QPushButton>("Button1"), Qt::LeftButton);
        // Runs the event loop until the signal comes or 20 seconds pass. wait() reacts to a signal
        // that arrives while it is running, so the export has to report its end after the click
        // has returned, even when it fails at once on bad input.
        QVERIFY(ended.wait(20000));
    }
    QString status() { return control<QLabel>("status").text(); }
    // The test folder's path as the bytes of a name in it.
    std::string bytePath(std::string_view name) const {
        // Joins bytes, not QStrings, because a name that is not valid in the file system's
        // encoding would be altered on its way through a QString. The folder part is encoded once
        // and the name is appended untouched.
        return QFile::encodeName(folder->path()).toStdString() + "/" + std::string(name);
    }
    // Drops files, named by their bytes, onto the field as a file manager sends them.
    void dropOnto(const char* field, const std::vector<std::string>& paths) {
        QMimeData dragged;
        QList<QUrl> urls;
        for (const std::string& path : paths)
            urls << QUrl::fromEncoded("file://" + QByteArray::fromStdString(path).toPercentEncoding("/"));
        // The QMimeData lives on the stack and both events hold a pointer to it, so it has to
        // outlast the two sendEvent calls below. The URLs above carry the raw bytes
        // percent-encoded: 0xff becomes %FF, while "/" is kept as the separator.
        dragged.setUrls(urls);
        // A drop goes where the drag entered.
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &dragged, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&control<QLineEdit>(field), &enter);
        // A widget that refuses the drag would not be sent the drop by a real drag, so the test
        // stops here rather than sending it anyway.
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &dragged, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&control<QLineEdit>(field), &drop);
        QVERIFY(drop.isAccepted());
    }
    // What a browse button's file dialog would show: it is answered with Cancel.
    ShownFileDialog browseWith(QPushButton& button) {
        ShownFileDialog shown;
        // The callback is handed the dialog fully set up, copies what the test wants to look at
        // and returns an empty string, which stands for Cancel. It writes to shown by reference,
        // which works because the dialog is answered during the click below, before this function
        // returns.
        FileDialog::answerNextWith([&](const QFileDialog& dialog) {
            shown = {dialog.objectName(),      dialog.windowTitle(), dialog.directory().absolutePath(),
                     dialog.nameFilters(),     dialog.selectedNameFilter(), dialog.selectedFiles(),
                     dialog.fileMode(),        dialog.acceptMode()};
            return QString();
        });
        QTest::mouseClick(&button, Qt::LeftButton);
        return shown;
    }
    QTableView& table() { return control<QTableView>("table"); }
    // The text of a row of the results table in the column of that heading.
    QString cell(int row, const QString& heading) {
        // The column is looked up by its heading, so the tests do not depend on the order of the
        // columns. The value is the display text. An unknown heading ends the run, since it means
        // the test and the table no longer agree on the names.
        const QAbstractItemModel& rows = *table().model();
        for (int column = 0; column < rows.columnCount(); ++column) {
            if (rows.headerData(column, Qt::Horizontal).toString() == heading)
                return rows.index(row, column).data().toString();
        }
        qFatal("the results table has no column %s", qPrintable(heading));
    }
    // The texts of one column of the results table, row by row.
    QStringList column(const QString& heading) {
        QStringList texts;
        // The row count is read from the model at this moment, so wait for the plan or the run to
        // finish first; an empty table gives an empty list.
        for (int row = 0; row < table().model()->rowCount(); ++row) texts << cell(row, heading);
        return texts;
    }
    // A day's survey folder of lines line1, line2, ... whose epochs the list gives, each a position
    // file and a depth file of those epochs.
    void writeDay(const QString& day, const QList<int>& epochs) {
        QVERIFY(makeFolder(day));
        for (int line = 1; line <= epochs.size(); ++line) {
            const QString name = day + "/line" + QString::number(line);
            // The sizes are chosen so that both counts equal the epochs: 3 epochs take 4 position
            // lines and 6 depth lines and convert as pos_cnt=3 snd_cnt=3. The list {3, 4, 5} makes
            // line1 to line3, six files. The line numbers start at 1, hence the index line - 1.
            QVERIFY(WriteFile(path(name + "_pos.csv"), PositionFileOfLines(epochs[line - 1] + 1)));
            QVERIFY(WriteFile(path(name + "_dpt.csv"), DepthFileOfLines(2 * epochs[line - 1])));
        }
    }
    // The files of a folder and their bytes.
    QHash<QString, QByteArray> contentsOf(const QString& name) {
        QHash<QString, QByteArray> contents;
        // Keyed by file name, so comparing two of these hashes finds a missing file, an extra one
        // and a differing byte in one step, whatever the order of the listing.
        for (const QString& file : filesIn(name)) contents[file] = ReadFile(path(name + "/" + file));
        return contents;
    }
    void writeInputsAndFillIn(int positionLines, int depthLines) {
        // Puts the pair directly into the test folder, where the outputs called line7 will appear
        // too. Arguments 3 and 4 match, giving two positions and two soundings; 2 and 4 do not,
        // giving one and two.
        QVERIFY(WriteFile(path("pos.csv"), PositionFileOfLines(positionLines)));
        QVERIFY(WriteFile(path("dep.csv"), DepthFileOfLines(depthLines)));
        typeInto("posdata", path("pos.csv"));
        typeInto("dptdata", path("dep.csv"));
        typeInto("outdata", "line7");
    }

    // The font from before initTestCase made it smaller, kept for the tests that look at sizes in
    // the user's real font.
    QFont platformFont;
    std::unique_ptr<QTemporaryDir> folder;
    // While it exists, message boxes are recorded and answered instead of shown. Tests that need a
    // real box on the screen reset it first.
    std::unique_ptr<MessageBox::Recorder> boxes;
    // Declared last and so destroyed first: the form goes before the recorder and the folder it
    // works with. cleanup keeps the same order by hand.
    std::unique_ptr<TForm1> form;
};

// The form was laid out for an 11-pixel font; the platform's font needs more room than that
// layout gives. The tests run the form at its designed size, with a system font small enough for
// every caption of the designed layout, except where they set a larger one.
void TForm1Test::initTestCase() {
    // Has to come before setFont below, which would otherwise be what gets saved.
    platformFont = QApplication::font();
    QFont small = QApplication::font();
    // Set in pixels rather than points, so the result does not depend on the screen's resolution.
    small.setPixelSize(8);
    QApplication::setFont(small);
}

void TForm1Test::init() {
    folder = std::make_unique<QTemporaryDir>();
    QVERIFY(folder->isValid());
    // Comes before the form so that a box shown at any time in the form's life is already recorded
    // and cannot block the run waiting for a click.
    boxes = std::make_unique<MessageBox::Recorder>();
    form = std::make_unique<TForm1>();
    form->show();
    // Keys, clicks and focus need a window that is really on the screen; show() alone may return
    // before that.
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
}

void TForm1Test::cleanup() {
    // The reverse of init. A test that has already reset the form or the recorder is fine, since
    // resetting an empty pointer does nothing.
    form.reset();
    boxes.reset();
    folder.reset();
}

// The row's name is also the control's object name, so the test needs no column for it. The blanks
// at the end of "Depth Data " and "Output File " are part of the captions and compared as such.
// The four scale controls start disabled because the check box starts checked.
void TForm1Test::controlsAreLaidOutAsDesigned_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("enabled");

    QTest::newRow("Label1") << "QLabel"
                            << "Position Data" << true;
    QTest::newRow("Label2") << "QLabel"
                            << "Depth Data " << true;
    QTest::newRow("Label3") << "QLabel"
                            << "Output File " << true;
    QTest::newRow("Label4") << "QLabel"
                            << "Draft in cm" << true;
    QTest::newRow("swl") << "QLabel"
                         << "Scale Width in m" << false;
    QTest::newRow("eosl") << "QLabel"
                          << "End of Scale in m" << false;
    QTest::newRow("Image1") << "QLabel"
                            << "" << true;
    QTest::newRow("posdata") << "QLineEdit"
                             << "" << true;
    QTest::newRow("dptdata") << "QLineEdit"
                             << "" << true;
    QTest::newRow("outdata") << "QLineEdit"
                             << "" << true;
    QTest::newRow("Button1") << "QPushButton"
                             << "Export" << true;
    QTest::newRow("status") << "QLabel"
                            << "" << true;
    QTest::newRow("Button2") << "QPushButton"
                             << "..." << true;
    QTest::newRow("Button3") << "QPushButton"
                             << "..." << true;
    QTest::newRow("draft") << "QLineEdit"
                           << "15" << true;
    QTest::newRow("sw") << "QLineEdit"
                        << "10" << false;
    QTest::newRow("eos") << "QLineEdit"
                         << "10" << false;
    QTest::newRow("cb") << "QCheckBox"
                        << "Read Scale Data from File" << true;
}

void TForm1Test::controlsAreLaidOutAsDesigned() {
    QFETCH(QString, kind);
    QFETCH(QString, caption);
    QFETCH(bool, enabled);

    const QHash<QString, QRect> designed = DesignedGeometries();
    const QString name = QString::fromLatin1(QTest::currentDataTag());
    QVERIFY2(designed.contains(name), "the form file has no geometry for this control");
    const auto& widget = control<QWidget>(QTest::currentDataTag());
    // className() gives the exact class, so a control replaced by a subclass with its own meta
    // object fails here, although control<QWidget> would still find it.
    QCOMPARE(QString::fromLatin1(widget.metaObject()->className()), kind);
    QCOMPARE(widget.geometry(), designed.value(name));
    QCOMPARE(CaptionOf(widget), caption);
    QCOMPARE(widget.isEnabled(), enabled);
}

void TForm1Test::windowIsAFixedSizeDialogWithItsIcon() {
    QCOMPARE(form->objectName(), QStringLiteral("Form1"));
    QCOMPARE(form->windowTitle(), QStringLiteral("Conversion to Ostrel Compatible Format"));
    QCOMPARE(form->size(), QSize(534, 176));
    // Equal minimum and maximum sizes are what make the window fixed. The results panel test
    // checks the same pair after the window has grown, so code that resizes the form has to move
    // both limits along.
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

// Each browse button's dialog, as it would show: both filters, nothing chosen yet.
void TForm1Test::openDialogIsSetUpForInputData() {
    // Both buttons are expected to show a dialog with the same name, title and filters. Which
    // filter is preselected and which folder is opened depend on the fields and are checked in the
    // chooser test further down.
    for (QPushButton* button : {&control<QPushButton>("Button2"), &control<QPushButton>("Button3")}) {
        const ShownFileDialog shown = browseWith(*button);
        QCOMPARE(shown.objectName, QStringLiteral("OpenDialog1"));
        QCOMPARE(shown.title, QStringLiteral("Input Data"));
        QCOMPARE(shown.nameFilters, QStringList({"Catalog File (*.log)", "CSV File (*.csv)"}));
        QCOMPARE(shown.fileMode, QFileDialog::ExistingFile);
        QCOMPARE(shown.acceptMode, QFileDialog::AcceptOpen);
        QCOMPARE(shown.offered, QStringList());
    }
}

void TForm1Test::tabOrderFollowsTheForm() {
    QStringList order;
    QWidget* first = &control<QLineEdit>("posdata");
    QWidget* widget = first;
    do {
        // The focus chain also holds widgets that Tab skips, so those without the TabFocus bit are
        // left out, as are widgets that belong to another window. Hidden and disabled controls
        // stay in the list: sw and eos are disabled at the start, and table and report sit in a
        // panel that is not showing yet.
        if (widget->window() == form.get() && (widget->focusPolicy() & Qt::TabFocus)) order << widget->objectName();
        widget = widget->nextInFocusChain();
    } while (widget != first);

    QCOMPARE(order, QStringList({"posdata", "dptdata", "outdata", "Button1", "status", "Button2", "Button3", "draft",
                                 "sw", "eos", "cb", "subfolders", "table", "report"}));
}

// Whatever font the platform gives the form, the fixed layout must show every caption whole.
void TForm1Test::everyCaptionFitsItsControl() {
    const QFontMetrics metrics(form->font());
    // Without the direct-children option this covers the panel's labels and buttons too, unlike
    // CutCaptions. The width check needs no exception for empty labels, whose text is 0 pixels
    // wide; the height check does.
    for (const QLabel* label : form->findChildren<QLabel*>()) {
        QVERIFY2(metrics.horizontalAdvance(label->text()) <= label->width(), qPrintable(label->objectName()));
        if (!label->text().isEmpty()) QVERIFY2(metrics.height() <= label->height(), qPrintable(label->objectName()));
    }
    for (const QPushButton* button : form->findChildren<QPushButton*>()) {
        const int frame = 2 * button->style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
        QVERIFY2(metrics.horizontalAdvance(button->text()) <= button->width() - frame,
                 qPrintable(button->objectName()));
        QVERIFY2(metrics.height() <= button->height() - frame, qPrintable(button->objectName()));
    }
    const auto& box = control<QCheckBox>("cb");
    const int indicator =
        box.style()->pixelMetric(QStyle::PM_IndicatorWidth) + box.style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing);
    QVERIFY(metrics.horizontalAdvance(box.text()) <= box.width() - indicator);
}

void TForm1Test::cbClickEnablesTheTypedScalesOnlyWhenUnchecked() {
    // Each typed scale goes with its label, so the label is greyed together with the field it
    // describes.
    const QList<QWidget*> scaleControls = {&control<QLineEdit>("sw"), &control<QLabel>("swl"),
                                           &control<QLineEdit>("eos"), &control<QLabel>("eosl")};
    auto& box = control<QCheckBox>("cb");

    QTest::mouseClick(&box, Qt::LeftButton);
    QVERIFY(!box.isChecked());
    for (const QWidget* widget : scaleControls) QVERIFY2(widget->isEnabled(), qPrintable(widget->objectName()));

    // The second click checks the way back, which a handler that merely enables the fields would
    // miss.
    QTest::mouseClick(&box, Qt::LeftButton);
    QVERIFY(box.isChecked());
    for (const QWidget* widget : scaleControls) QVERIFY2(!widget->isEnabled(), qPrintable(widget->objectName()));
}

void TForm1Test::exportWritesBothOutputsBesideThePositionFile() {
    QVERIFY(makeFolder("run") && makeFolder("depth"));
    // The extension is in upper case on purpose: the export has to accept it as a CSV file. The
    // depth file lies in a folder of its own, so the listings below show that the outputs go
    // beside the position file.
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
    // The test with names given as bytes expects the same size, also from a depth file of 4 lines;
    // change the two together.
    QCOMPARE(ReadFile(path("run/line7.bin")).size(), 4 * 535);
    QVERIFY(!ReadFile(path("run/line7.raw")).isEmpty());
    QCOMPARE(form->snd_cnt, 2);
    QCOMPARE(form->pos_cnt, 2);
    QVERIFY(boxes->shown().isEmpty());
    // Exactly two changes: disabled when the export starts and enabled once it has ended. A button
    // that stayed enabled would give an empty list, and one toggled for each output a longer one.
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
    // Both routes get identical inputs under the same names in separate folders, so neither run
    // can overwrite the outputs of the other before they are compared. The sizes match: 6 position
    // lines give 5 positions and 10 depth lines give 5 soundings, so no mismatch box is expected.
    for (const QString run : {"dialog", "cli"}) {
        QVERIFY(WriteFile(path(run + "/pos.csv"), PositionFileOfLines(6)));
        QVERIFY(WriteFile(path(run + "/dep.csv"), DepthFileOfLines(10)));
    }
    typeInto("posdata", path("dialog/pos.csv"));
    typeInto("dptdata", path("dialog/dep.csv"));
    typeInto("outdata", "line7");
    typeInto("draft", "-7");
    std::vector<std::string> arguments = {path("cli/pos.csv").toStdString(), path("cli/dep.csv").toStdString(), "line7",
                                          "--draft", "-7"};
    // Without the two options the command line takes the scales from the position file, as the
    // checked box does. The box has to be clicked before typing, because sw and eos are disabled
    // until then.
    if (!scalesFromFile) {
        QTest::mouseClick(&control<QCheckBox>("cb"), Qt::LeftButton);
        typeInto("sw", "12");
        typeInto("eos", "30");
        for (const char* argument : {"--scale-width", "12", "--end-of-scale", "30"}) arguments.emplace_back(argument);
    }

    clickExport();
    // The views point into the strings held by arguments. They are made after the last string was
    // added, because growing the vector can move the strings and leave earlier views dangling.
    const std::vector<std::string_view> views(arguments.begin(), arguments.end());
    std::ostringstream out;
    std::ostringstream err;
    QCOMPARE(ostrel::cli::Run(views, out, err, false), ostrel::cli::exit_code::kDone);

    QCOMPARE(status(), QStringLiteral("Done"));
    QVERIFY(boxes->shown().isEmpty());
    for (const QString output : {"line7.raw", "line7.bin"}) {
        const QByteArray fromDialog = ReadFile(path("dialog/" + output));
        // Needed before the comparison: ReadFile gives an empty array for a missing file, and two
        // missing outputs would compare equal.
        QVERIFY2(!fromDialog.isEmpty(), qPrintable(output));
        QVERIFY2(fromDialog == ReadFile(path("cli/" + output)), qPrintable(output));
    }
}

void TForm1Test::inputsThatAreNotAPairOfCsvFilesAreAFormatError_data() {
    QTest::addColumn<QString>("position");
    QTest::addColumn<QString>("depth");
    QTest::newRow("catalog and csv") << "pos.log"
                                     << "dep.csv";
    QTest::newRow("csv and text") << "pos.csv"
                                  << "dep.txt";
    QTest::newRow("no extensions") << "pos"
                                   << "dep";
}

void TForm1Test::inputsThatAreNotAPairOfCsvFilesAreAFormatError() {
    QFETCH(QString, position);
    QFETCH(QString, depth);
    // The files hold valid data in every row, so what gets refused is the kind of file as its name
    // shows it, not the content.
    QVERIFY(WriteFile(path(position), PositionFileOfLines(3)));
    QVERIFY(WriteFile(path(depth), DepthFileOfLines(4)));
    typeInto("posdata", path(position));
    typeInto("dptdata", path(depth));
    typeInto("outdata", "line7");

    clickExport();

    QCOMPARE(status(), QStringLiteral("Input Data Format Error"));
    // Just the two inputs remain, so no partial output was left. The listing is sorted by name and
    // the expected list puts the depth file first, so a new row needs a depth name that sorts
    // before its position name.
    QCOMPARE(filesIn("."), QStringList({depth, position}));
    QVERIFY(boxes->shown().isEmpty());
}

// The column field is the label's text as the box shows it. The accepted range runs from -32768 to
// 32767; 40000 and -32769 lie outside its two ends, the second by just one. An empty text counts
// as not a number, not as zero.
void TForm1Test::invalidSettingShowsAnErrorBoxAndWritesNothing_data() {
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("message");
    QTest::newRow("decimal draft") << "draft"
                                   << "1.5"
                                   << "Draft in cm"
                                   << "'1.5' is not a valid integer value";
    QTest::newRow("draft out of range") << "draft"
                                        << "40000"
                                        << "Draft in cm"
                                        << "'40000' is out of range (-32768 to 32767)";
    QTest::newRow("empty draft") << "draft"
                                 << ""
                                 << "Draft in cm"
                                 << "'' is not a valid integer value";
    QTest::newRow("typed scale width") << "sw"
                                       << "ten"
                                       << "Scale Width in m"
                                       << "'ten' is not a valid integer value";
    QTest::newRow("scale width out of range") << "sw"
                                              << "-32769"
                                              << "Scale Width in m"
                                              << "'-32769' is out of range (-32768 to 32767)";
    QTest::newRow("typed end of scale") << "eos"
                                        << ""
                                        << "End of Scale in m"
                                        << "'' is not a valid integer value";
}

// The box names the field by its label, under the form's caption, with the reason below; the
// focus goes to that field once it is closed. Export cleared the earlier status first.
void TForm1Test::invalidSettingShowsAnErrorBoxAndWritesNothing() {
    QFETCH(QString, setting);
    QFETCH(QString, text);
    QFETCH(QString, field);
    QFETCH(QString, message);
    writeInputsAndFillIn(3, 4);
    // The scale fields can be typed into, and their values are used, only with the box unchecked.
    // The draft applies in both cases, so its rows leave the box alone.
    if (setting != "draft") QTest::mouseClick(&control<QCheckBox>("cb"), Qt::LeftButton);
    typeInto(qPrintable(setting), text);
    // Gives the status line a text to lose. Without it, an empty status after the export would
    // prove nothing, since the line starts out empty.
    form->setStatus("Earlier");

    clickExport();

    QCOMPARE(boxes->shown().size(), 1);
    const MessageBox::Shown& box = boxes->shown().first();
    QCOMPARE(box.caption, QStringLiteral("Conversion to Ostrel Compatible Format"));
    QCOMPARE(box.text, field);
    QCOMPARE(box.detail, message);
    QCOMPARE(box.icon, QMessageBox::Critical);
    QCOMPARE(box.owner, form.get());
    QCOMPARE(status(), QString());
    QCOMPARE(control<QLabel>("status").toolTip(), QString());
    QCOMPARE(filesIn("."), QStringList({"dep.csv", "pos.csv"}));
    QVERIFY(control<QPushButton>("Button1").isEnabled());
    // The form's own focus widget is asked for, not the application's, so the check holds even if
    // the window is not the active one. The wrong text must be selected as well, so that typing
    // replaces it; for the rows with an empty text the selection is empty too.
    QCOMPARE(form->focusWidget(), &control<QLineEdit>(qPrintable(setting)));
    QCOMPARE(control<QLineEdit>(qPrintable(setting)).selectedText(), text);
}

void TForm1Test::countMismatchShowsItsBox() {
    // 2 position lines give one position and 4 depth lines give two soundings. The difference is a
    // warning and not a failure: the conversion still ends with Done.
    writeInputsAndFillIn(2, 4);

    clickExport();

    QCOMPARE(status(), QStringLiteral("Done"));
    QCOMPARE(form->pos_cnt, 1);
    QCOMPARE(form->snd_cnt, 2);
    QCOMPARE(boxes->shown().size(), 1);
    const MessageBox::Shown& box = boxes->shown().first();
    // The caption is compared letter for letter, in the spelling the program shows.
    QCOMPARE(box.caption, QStringLiteral("Record Count Missmatch"));
    QCOMPARE(box.text, QStringLiteral("pos_cnt=1 snd_cnt=2"));
    QCOMPARE(box.icon, QMessageBox::Warning);
    QCOMPARE(box.owner, form.get());
}

// Two catalogs: every listed pair into numbered outputs beside the position catalog, one box for
// the pair whose counts differ, and the export list of the raw survey files written.
void TForm1Test::catalogExportConvertsEveryPairAndListsThem() {
    QVERIFY(WriteFile(path("p1.csv"), PositionFileOfLines(3)));
    QVERIFY(WriteFile(path("d1.csv"), DepthFileOfLines(4)));
    QVERIFY(WriteFile(path("p2.csv"), PositionFileOfLines(2)));
    QVERIFY(WriteFile(path("d2.csv"), DepthFileOfLines(4)));
    // The position catalog ends with a line break and the depth catalog does not; both must count
    // as two entries. Pair 1 matches with two and two, and pair 2 has one position for two
    // soundings.
    QVERIFY(WriteFile(path("pos.log"), "p1.csv\r\np2.csv\r\n"));
    QVERIFY(WriteFile(path("dpt.log"), "d1.csv\r\nd2.csv"));
    typeInto("posdata", path("pos.log"));
    typeInto("dptdata", path("dpt.log"));
    typeInto("outdata", "line7");

    clickExport();

    QCOMPARE(status(), QStringLiteral("Done"));
    // The pair's number is appended to the typed name, so "line7" becomes line71 and line72, and
    // the list itself is line7.log. With a single pair of CSV files the name is used without a
    // number.
    QCOMPARE(filesIn(""), QStringList({"d1.csv", "d2.csv", "dpt.log", "line7.log", "line71.bin", "line71.raw",
                                       "line72.bin", "line72.raw", "p1.csv", "p2.csv", "pos.log"}));
    QCOMPARE(ReadFile(path("line7.log")), QByteArray("line71.raw\r\nline72.raw\r\n"));
    QCOMPARE(boxes->shown().size(), 1);
    // The counts, and under them the pair they belong to.
    QCOMPARE(boxes->shown().first().text, QStringLiteral("pos_cnt=1 snd_cnt=2\npair 2: p2.csv and d2.csv"));
}

// Keys and clicks that arrive while an export runs are dropped, not delivered to a control when
// it ends; the Export button has the focus again afterwards.
void TForm1Test::keysAndClicksDuringAnExportAreDroppedAndExportKeepsTheFocus() {
    writeInputsAndFillIn(3, 4);
    auto& exportButton = control<QPushButton>("Button1");
    auto& browseButton = control<QPushButton>("Button2");
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    exportButton.setFocus();
    // Would be the answer of the file dialog, had a browse button been pressed.
    FileDialog::setNextFileName(folder->filePath("chosen.csv"));

    const QPoint centre = browseButton.rect().center();
    // Posted, not sent: these events wait in the queue until the event loop runs, and that happens
    // in clickExport while the export is under way. postEvent takes ownership, which is why they
    // are allocated with new and not deleted here.
    QCoreApplication::postEvent(&browseButton, new QKeyEvent(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " "));
    QCoreApplication::postEvent(&browseButton, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, " "));
    QCoreApplication::postEvent(&browseButton,
                                new QMouseEvent(QEvent::MouseButtonPress, centre, browseButton.mapToGlobal(centre),
                                                Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(&browseButton,
                                new QMouseEvent(QEvent::MouseButtonRelease, centre, browseButton.mapToGlobal(centre),
                                                Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
    clickExport();
    // Delivers anything still waiting, so that an event held back until the end of the export
    // would show its effect before the checks.
    QCoreApplication::processEvents();

    QCOMPARE(status(), QStringLiteral("Done"));
    QCOMPARE(control<QLineEdit>("posdata").text(), path("pos.csv"));
    QCOMPARE(QApplication::focusWidget(), &exportButton);
    // The prepared answer was not used. It is set on the class and not on this form, so it is
    // replaced here to keep a later test from picking it up.
    FileDialog::setNextFileName(QString());
}

void TForm1Test::browseButtonsPutTheChosenPathIntoTheirField() {
    QVERIFY(WriteFile(path("pos.csv"), PositionFileOfLines(3)));
    QVERIFY(WriteFile(path("dep.csv"), DepthFileOfLines(4)));
    auto& positionField = control<QLineEdit>("posdata");
    auto& depthField = control<QLineEdit>("dptdata");

    // Given with forward slashes, as Qt's dialog returns paths; the fields must show them with the
    // platform's separators, which path() supplies in the comparison.
    FileDialog::setNextFileName(folder->filePath("pos.csv"));
    QTest::mouseClick(&control<QPushButton>("Button2"), Qt::LeftButton);
    FileDialog::setNextFileName(folder->filePath("dep.csv"));
    QTest::mouseClick(&control<QPushButton>("Button3"), Qt::LeftButton);

    QCOMPARE(positionField.text(), path("pos.csv"));
    QCOMPARE(depthField.text(), path("dep.csv"));

    // An empty name stands for Cancel, and cancelling must leave the field as it was rather than
    // empty it.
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
    // The drop has to replace this text; a plain line edit would insert the dropped text into it.
    edit.setText("typed before");
    QMimeData dragged;
    dragged.setUrls({QUrl::fromLocalFile(folder->filePath("run 7.csv"))});
    // File managers usually offer several actions at once. The field has to choose Copy, because a
    // source that is told Move may delete its file after the drop.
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

// The depth file first, onto the position field, with a file that is neither: each goes where
// its lines say it belongs, and the status line names the one left out.
void TForm1Test::filesDroppedTogetherGoWhereTheyBelong() {
    QVERIFY(WriteFile(path("run7_pos.csv"), PositionFileOfLines(3)));
    QVERIFY(WriteFile(path("run7_dpt.csv"), DepthFileOfLines(4)));
    // Its extension is right but its lines are neither position nor depth data, so it can be told
    // apart by its content alone.
    QVERIFY(WriteFile(path("notes.csv"), "a,b\n"));
    auto& positionField = control<QLineEdit>("posdata");
    QMimeData dragged;
    // Neither the order of the list nor the field under the pointer matches the result wanted, so
    // placing by position in the list or by the drop target would fail the checks.
    dragged.setUrls({QUrl::fromLocalFile(folder->filePath("run7_dpt.csv")),
                     QUrl::fromLocalFile(folder->filePath("notes.csv")),
                     QUrl::fromLocalFile(folder->filePath("run7_pos.csv"))});

    const Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction;
    QDragEnterEvent enter(QPoint(5, 5), offered, &dragged, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&positionField, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), offered, &dragged, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&positionField, &drop);

    QVERIFY(drop.isAccepted());
    QCOMPARE(drop.dropAction(), Qt::CopyAction);
    QCOMPARE(positionField.text(), path("run7_pos.csv"));
    QCOMPARE(control<QLineEdit>("dptdata").text(), path("run7_dpt.csv"));
    // The whole text is taken from the tooltip, as the visible status line may have been shortened
    // in the middle.
    QCOMPARE(control<QLabel>("status").toolTip(), "Left out: notes.csv (neither a position nor a depth file)");
}

// Names whose bytes are not UTF-8, as Linux allows, given as start arguments, by --open or by a
// drop: the export reads and writes the files so named, as the command line does.
void TForm1Test::namesGivenAsBytesConvertAsWithTheCommandLine_data() {
    QTest::addColumn<QString>("route");
    for (const char* route : {"start arguments", "--open", "a drop on each field", "dropped together"})
        QTest::newRow(route) << route;
}

void TForm1Test::namesGivenAsBytesConvertAsWithTheCommandLine() {
#ifndef Q_OS_UNIX
    QSKIP("Windows names files in UTF-16");
#endif
    QFETCH(QString, route);
    // The underscore ends the hex escape. A letter from a to f or a digit in its place would be
    // read as part of the escape and give a different byte or none at all. The bytes 0xff and 0xe9
    // before an underscore are not valid UTF-8.
    const std::string position = bytePath("run\xff_pos.csv");
    const std::string depth = bytePath("run\xe9_dpt.csv");
    std::ofstream(position, std::ios::binary) << ostrel::testing::PositionFileOfLines(3);
    std::ofstream(depth, std::ios::binary) << ostrel::testing::DepthFileOfLines(4);
    const std::vector<std::string> both{position, depth};
    // The test folder removes only the names it can decode: these go by their bytes, also when a
    // check below fails.
    const struct RemovedAtEnd {
        // Holds a reference, so it has to be declared after both; locals are destroyed in reverse,
        // and the list is still there when the destructor runs. A failed check returns from the
        // function, and the destructor runs on that path as well.
        const std::vector<std::string>& paths;
        ~RemovedAtEnd() {
            for (const std::string& path : paths) std::remove(path.c_str());
        }
    } removedAtEnd{both};

    // One of these four branches runs per row. Start arguments go to the fields in the order
    // given, so the position file comes first, while --open and the common drop get the depth file
    // first and have to sort the two out.
    if (route == "start arguments") QVERIFY(ostrel::app::FillFileFields(*form, both));
    if (route == "--open") form->placeInputs({depth, position});
    if (route == "a drop on each field") {
        dropOnto("posdata", {position});
        dropOnto("dptdata", {depth});
    }
    if (route == "dropped together") dropOnto("dptdata", {depth, position});
    typeInto("outdata", "line7");
    clickExport();

    QCOMPARE(status(), QStringLiteral("Done"));
    QCOMPARE(ReadFile(path("line7.bin")).size(), 4 * 535);
}

// A field whose text the user changed names what the text says, not the bytes given before.
void TForm1Test::editedFieldIsTakenAsTyped() {
    auto& field = control<QLineEdit>("posdata");
    // The field shows some readable text for the name and keeps the bytes beside it. The first
    // check shows that the bytes come back unchanged, which the text alone could not provide for a
    // 0xff.
    ostrel::app::SetPathField(field, bytePath("given\xff.csv"));
    QCOMPARE(ostrel::app::PathOfField(field), bytePath("given\xff.csv"));

    // Any change of the text must drop the remembered bytes; otherwise the export would open a
    // file that the field no longer names.
    field.setText(field.text() + "x");

    QCOMPARE(ostrel::app::PathOfField(field), ostrel::app::ToCore(field.text()));
}

void TForm1Test::statusLineKeepsTheEndOfALongTextInView_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("shortened");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::newRow("short") << "Done" << false << "Done"
                           << "Done";
    QTest::newRow("failed pair under a long folder")
        << "Create Bin File Error /data/Survey project 2024 harbour approach channel north/day 01/soundings "
           "of the morning/line1_dpt.csv"
        << true << "Create Bin File Error"
        << "line1_dpt.csv";
}

// A text too long for the status line loses its middle, not its end, and is whole in the tooltip.
void TForm1Test::statusLineKeepsTheEndOfALongTextInView() {
    QFETCH(QString, text);
    QFETCH(bool, shortened);
    QFETCH(QString, start);
    QFETCH(QString, end);
    const auto& statusLine = control<QLabel>("status");

    form->setStatus(text.toStdString());

    const QString shown = statusLine.text();
    QVERIFY2(shown.startsWith(start), qPrintable(shown));
    QVERIFY2(shown.endsWith(end), qPrintable(shown));
    QCOMPARE(shown.contains(QChar(0x2026)), shortened);  // the ellipsis
    // A QLabel with a frame and no indent of its own insets its text by half the width of an "x".
    // The text has to fit into what remains of the contents rectangle, or its end would be cut off
    // after all.
    const int indent = statusLine.fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2;
    QVERIFY(statusLine.fontMetrics().horizontalAdvance(shown) <= statusLine.contentsRect().width() - indent);
    QCOMPARE(statusLine.toolTip(), text);
    // The label must keep its designed place and size, however long the text is; a label that grew
    // with its text would pass the checks above.
    QCOMPARE(statusLine.geometry(), QRect(88, 145, 430, 17));
}

// The failing file of a catalog run is named at the end of the status line, whatever its folder.
void TForm1Test::failedCatalogPairNamesItsFileOnTheStatusLine() {
    const QString folderName = "Survey project 2024 harbour approach channel north/day 01 morning lines";
    QVERIFY(makeFolder(folderName));
    QVERIFY(WriteFile(path(folderName + "/line1_pos.csv"), PositionFileOfLines(3)));
    // The position file is good and the depth file is not, so the failure is bound to name the
    // depth file.
    QVERIFY(WriteFile(path(folderName + "/line1_dpt.csv"), "not a depth file\n"));
    QVERIFY(WriteFile(path(folderName + "/pos.log"), "line1_pos.csv\n"));
    QVERIFY(WriteFile(path(folderName + "/dpt.log"), "line1_dpt.csv\n"));
    typeInto("posdata", path(folderName + "/pos.log"));
    typeInto("dptdata", path(folderName + "/dpt.log"));
    typeInto("outdata", "line7");

    clickExport();

    const QString whole = "Create Bin File Error " + path(folderName + "/line1_dpt.csv");
    const auto& statusLine = control<QLabel>("status");
    // The tooltip's first line; where and why the pair failed follows below it.
    QCOMPARE(statusLine.toolTip().section(QLatin1Char('\n'), 0, 0), whole);
    QVERIFY2(statusLine.text() != whole, qPrintable(statusLine.text()));
    QVERIFY2(statusLine.text().startsWith("Create Bin File Error "), qPrintable(statusLine.text()));
    QVERIFY2(statusLine.text().endsWith(QDir::separator() + QStringLiteral("line1_dpt.csv")),
             qPrintable(statusLine.text()));
}

void TForm1Test::statusLineCopiesItsWholeText() {
    const QString whole = "Create Raw File Error " + path(
                                                         "a folder name long enough to be cut in the middle "
                                                         "of the status line/line1_pos.csv");
    form->setStatus(whole.toStdString());
    // A known text, so that a Copy that does nothing cannot pass with what an earlier row left on
    // the clipboard.
    QGuiApplication::clipboard()->setText("before");

    TriggerContextMenuAction(control<QLabel>("status"), "Copy");

    QCOMPARE(QGuiApplication::clipboard()->text(), whole);
}

void TForm1Test::statusLineIsATabStopThatCopiesItsWholeStory_data() {
    QTest::addColumn<QString>("how");
    for (const char* how : {"Ctrl+C", "Menu", "Shift+F10", "right click"}) QTest::newRow(how) << how;
}

// A failed pair: the status line says what failed, its story also where and why. Tab from Export
// reaches it, and the keyboard alone copies the whole story.
void TForm1Test::statusLineIsATabStopThatCopiesItsWholeStory() {
    QFETCH(QString, how);
    writeInputsAndFillIn(3, 4);
    // Damages the depth file: a run of 250 digits 2 shrinks to two of them, and the export fails
    // on it. The file is overwritten after the fields were filled in, which is fine because the
    // export reads it later.
    QVERIFY(WriteFile(path("dep.csv"), DepthFileOfLines(4).replace(QByteArray(250, '2'), "22")));
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    clickExport();
    auto& statusLine = control<QLabel>("status");
    const QString story = statusLine.toolTip();
    // The status is a single line and the story continues below it, so the line break must follow
    // directly. The check also shows that the status was short enough not to lose its middle.
    QVERIFY2(story.startsWith(status() + "\n"), qPrintable(story));
    QCOMPARE(form->focusWidget(), &control<QPushButton>("Button1"));
    QGuiApplication::clipboard()->setText("before");

    // Sent to whichever control has the focus, as a real Tab would be. The focus must first be
    // back on Export, which the check before it makes sure of.
    QTest::keyClick(form->focusWidget(), Qt::Key_Tab);
    QCOMPARE(form->focusWidget(), &statusLine);
    if (how == "Ctrl+C") {
        QTest::keySequence(&statusLine, QKeySequence::Copy);
    } else {
        TriggerContextMenuActionBy(how, statusLine, "Copy");
    }

    QCOMPARE(QGuiApplication::clipboard()->text(), story);
}

// Raw strings keep the backslashes and quotes of Windows paths readable. The rows fix the rules:
// blanks and line breaks around the text go, then one pair of quotes that encloses it. In "quoted
// line" the break follows the closing quote, so it has to go first or the quotes would not be
// outermost. Quotes inside, a single quote at one end and typed text stay as they are.
void TForm1Test::pastedPathsLoseQuotesAndLineBreaks_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("copied");
    QTest::addColumn<QString>("text");

    QTest::newRow("Copy as path, Ctrl+V") << "posdata"
                                          << "Ctrl+V"
                                          << R"("C:\Survey\day 01\line1_pos.csv")"
                                          << R"(C:\Survey\day 01\line1_pos.csv)";
    QTest::newRow("terminal line, Shift+Insert") << "dptdata"
                                                 << "Shift+Insert"
                                                 << "/data/day12/line1_dpt.csv\n"
                                                 << "/data/day12/line1_dpt.csv";
    QTest::newRow("mail line, context menu") << "outdata"
                                             << "context menu"
                                             << "\r\nday12_\r\n"
                                             << "day12_";
    QTest::newRow("quoted line") << "posdata"
                                 << "Ctrl+V"
                                 << "\"/data/line 1.csv\"\r\n"
                                 << "/data/line 1.csv";
    QTest::newRow("quotes and blanks within stay") << "dptdata"
                                                   << "context menu"
                                                   << R"( /data/a "b".csv )"
                                                   << R"(/data/a "b".csv)";
    QTest::newRow("a lone quote stays") << "posdata"
                                        << "Ctrl+V"
                                        << R"("/data/line1.csv)"
                                        << R"("/data/line1.csv)";
    QTest::newRow("typed text stays as typed") << "posdata"
                                               << "typed"
                                               << R"("C:\line1.csv")"
                                               << R"("C:\line1.csv")";
}

// Into an empty field, as the user would after clearing it.
void TForm1Test::pastedPathsLoseQuotesAndLineBreaks() {
    QFETCH(QString, field);
    QFETCH(QString, how);
    QFETCH(QString, copied);
    QFETCH(QString, text);
    auto& edit = control<QLineEdit>(qPrintable(field));
    edit.clear();
    edit.setFocus();

    if (how == "typed") {
        // Goes in key by key and not through the clipboard, so the cleaning must not touch it,
        // even though the text has the same quotes as the pasted one.
        QTest::keyClicks(&edit, copied);
    } else if (how == "context menu") {
        QGuiApplication::clipboard()->setText(copied);
        TriggerContextMenuAction(edit, "&Paste");
    } else {
        QGuiApplication::clipboard()->setText(copied);
        // The row's text is parsed as a key sequence, so both common paste shortcuts are covered
        // by one line.
        QTest::keySequence(&edit, QKeySequence(how));
    }

    QCOMPARE(edit.text(), text);
}

void TForm1Test::enterPressesTheFocusedButton_data() {
    QTest::addColumn<QString>("button");
    // Key and modifiers are stored as plain int and turned back into Qt's types where the key is
    // pressed. The Enter key of the number pad is a key code of its own and comes with
    // KeypadModifier, so it is tested apart from Return.
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Return on Export") << "Button1" << int(Qt::Key_Return) << int(Qt::NoModifier);
    QTest::newRow("keypad Enter on Export") << "Button1" << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
    QTest::newRow("Return on the position file's ...") << "Button2" << int(Qt::Key_Return) << int(Qt::NoModifier);
    QTest::newRow("Enter on the depth file's ...") << "Button3" << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
}

void TForm1Test::enterPressesTheFocusedButton() {
    QFETCH(QString, button);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    writeInputsAndFillIn(3, 4);
    // Used by the rows for the two browse buttons. The Export row opens no file dialog and takes
    // the answer back at its end.
    FileDialog::setNextFileName(folder->filePath("chosen.csv"));
    auto& pressed = control<QPushButton>(qPrintable(button));
    pressed.setFocus();
    QSignalSpy ended(form.get(), &TForm1::exportEnded);

    QTest::keyClick(&pressed, Qt::Key(key), Qt::KeyboardModifiers(modifiers));

    if (button == "Button1") {
        QVERIFY(ended.wait(20000));
        QCOMPARE(status(), QStringLiteral("Done"));
        FileDialog::setNextFileName(QString());
    } else {
        const char* field = button == "Button2" ? "posdata" : "dptdata";
        QCOMPARE(control<QLineEdit>(field).text(), path("chosen.csv"));
        // An empty status shows that Enter pressed the focused button and did not also start an
        // export, as a default button of the dialog would.
        QCOMPARE(status(), QString());
    }
}

void TForm1Test::closingWithoutAnExportClosesAtOnce() {
    QVERIFY(form->close());
    QVERIFY(!form->isVisible());
    QVERIFY(boxes->shown().isEmpty());
}

// Stopping leaves the two inputs and no output, not even a partial one, and the window closes by
// itself. Going on ends as if nobody had asked.
void TForm1Test::closingDuringAnExportAsksWhetherToStopIt_data() {
    QTest::addColumn<bool>("stop");
    QTest::addColumn<QString>("endStatus");
    QTest::addColumn<bool>("windowOpen");
    QTest::addColumn<QStringList>("files");
    QTest::newRow("stop") << true << "Export Stopped" << false << QStringList({"dep.csv", "pos.csv"});
    QTest::newRow("go on") << false << "Done" << true << QStringList({"dep.csv", "line7.bin", "line7.raw", "pos.csv"});
}

// The depth file is a pipe that the test writes, so the export is sure to be reading it when the
// window is closed.
void TForm1Test::closingDuringAnExportAsksWhetherToStopIt() {
#ifdef Q_OS_UNIX
    QFETCH(bool, stop);
    QFETCH(QString, endStatus);
    QFETCH(bool, windowOpen);
    QFETCH(QStringList, files);
    QVERIFY(WriteFile(path("pos.csv"), PositionFileOfLines(3)));
    // Creates the depth file as a named pipe readable and writable by the user. A reader of a pipe
    // waits for its writer, so the test decides how far the export gets.
    QCOMPARE(mkfifo(QFile::encodeName(path("dep.csv")).constData(), 0600), 0);
    typeInto("posdata", path("pos.csv"));
    typeInto("dptdata", path("dep.csv"));
    typeInto("outdata", "line7");
    boxes->answerQuestionsWith(stop);
    QSignalSpy ended(form.get(), &TForm1::exportEnded);
    QTest::mouseClick(&control<QPushButton>("Button1"), Qt::LeftButton);
    QFile depthFile(path("dep.csv"));
    // Opening a pipe for writing blocks until someone has opened it for reading, so the export is
    // past that point when this returns. It relies on the export running beside the window; in the
    // same thread the test would wait for itself. Unbuffered makes the bytes available to the
    // reader at once.
    QVERIFY(depthFile.open(QIODevice::WriteOnly | QIODevice::Unbuffered));  // once the export reads it
    const QByteArray depthLines = DepthFileOfLines(4);
    // Cuts after the first line break at or behind the middle, so the export gets whole lines and
    // then waits for more. For 40 bytes with a break at index 27 the search starts at 20 and half
    // is 28.
    const qsizetype half = depthLines.indexOf("\n", depthLines.size() / 2) + 1;
    QCOMPARE(depthFile.write(depthLines.left(half)), half);

    // close() is refused in both rows. After "stop" the window must wait until the export has
    // really ended, and the form then closes on its own, which the check of windowOpen sees below.
    QVERIFY(!form->close());
    QVERIFY(form->isVisible());
    // After a stop the export may have closed its end of the pipe already, and writing to a pipe
    // without a reader fails, so the rest is sent only when going on.
    if (!stop) QCOMPARE(depthFile.write(depthLines.mid(half)), depthLines.size() - half);
    // Closing the only writer gives the reader its end of file. Without it the export would keep
    // waiting for data and the wait below would time out.
    depthFile.close();
    QVERIFY(ended.wait(20000));

    QCOMPARE(boxes->shown().size(), 1);
    const MessageBox::Shown& question = boxes->shown().first();
    QCOMPARE(question.icon, QMessageBox::Question);
    QCOMPARE(question.caption, QStringLiteral("Conversion to Ostrel Compatible Format"));
    QCOMPARE(question.text, FromCore(ostrel::message::kStopExportQuestion));
    QCOMPARE(question.owner, form.get());
    QCOMPARE(status(), endStatus);
    QCOMPARE(form->isVisible(), windowOpen);
    // The pipe counts as a system file, so it needs QDir::System to be listed, and QDir::Hidden
    // would show a leftover temporary file with a leading dot. filesIn asks for neither.
    QCOMPARE(QDir(folder->path()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name), files);
#else
    QSKIP("a pipe as the depth file needs mkfifo");
#endif
}

// The question is a real box here. While it is open the depth file, a pipe, gets its last lines
// and the export ends: the box goes without an answer, and the window stays with the result.
void TForm1Test::exportThatEndsWhileTheStopQuestionIsOpenClosesIt() {
#ifdef Q_OS_UNIX
    // Without the recorder the box is really shown, and close() below blocks in the box's own
    // event loop.
    boxes.reset();
    QVERIFY(WriteFile(path("pos.csv"), PositionFileOfLines(3)));
    QCOMPARE(mkfifo(QFile::encodeName(path("dep.csv")).constData(), 0600), 0);
    typeInto("posdata", path("pos.csv"));
    typeInto("dptdata", path("dep.csv"));
    typeInto("outdata", "line7");
    QSignalSpy ended(form.get(), &TForm1::exportEnded);
    QTest::mouseClick(&control<QPushButton>("Button1"), Qt::LeftButton);
    QFile depthFile(path("dep.csv"));
    QVERIFY(depthFile.open(QIODevice::WriteOnly | QIODevice::Unbuffered));  // once the export reads it
    const QByteArray depthLines = DepthFileOfLines(4);
    QCOMPARE(depthFile.write(depthLines.left(depthLines.indexOf("\n", depthLines.size() / 2) + 1)),
             depthLines.indexOf("\n", depthLines.size() / 2) + 1);

    bool questionShown = false;
    bool closedByTheTest = false;
    // Fires inside the loop of the box that form->close() opens, which is the only moment when the
    // test can act while the question is on the screen. It notes that the box is there, then lets
    // the export finish by sending the rest and closing the pipe.
    QTimer::singleShot(0, form.get(), [&] {
        questionShown = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()) != nullptr;
        depthFile.write(depthLines.mid(depthLines.indexOf("\n", depthLines.size() / 2) + 1));
        depthFile.close();
    });
    // Should the box stay, the test closes it rather than wait for ever.
    QTimer watchdog;
    watchdog.setSingleShot(true);
    // If this fires, closedByTheTest makes the test fail below instead of hanging. The cast guards
    // against another kind of modal window, or none, being open at that time.
    connect(&watchdog, &QTimer::timeout, form.get(), [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            closedByTheTest = true;
            box->reject();
        }
    });
    watchdog.start(20000);

    // Returns once the box has gone. The result must be false: a box closed because the export
    // ended is not a yes, and the window has to stay open to show the result.
    QVERIFY(!form->close());

    QVERIFY(questionShown);
    QVERIFY(!closedByTheTest);
    // The signal may have come already while close() was running its loop. wait() alone would miss
    // that one and run into its timeout, hence the count first.
    QVERIFY(ended.count() == 1 || ended.wait(20000));
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    QVERIFY(form->isVisible());
    QCOMPARE(status(), QStringLiteral("Done"));
    QCOMPARE(QDir(folder->path()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name),
             QStringList({"dep.csv", "line7.bin", "line7.raw", "pos.csv"}));
#else
    QSKIP("a pipe as the depth file needs mkfifo");
#endif
}

void TForm1Test::messageBoxesShowTheirWholeCaption_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("detail");
    QTest::addColumn<bool>("question");
    QTest::newRow("count mismatch") << FromCore(ostrel::message::kCountMismatchCaption) << "pos_cnt=27 snd_cnt=30"
                                    << "" << false;
    // The markup in the detail has to appear as typed characters. If the box guessed the format,
    // the tags could vanish and the number turn bold.
    QTest::newRow("invalid setting") << "Conversion to Ostrel Compatible Format"
                                     << "Draft in cm"
                                     << "'<b>15</b>' is not a valid integer value" << false;
    QTest::newRow("stop question") << "Conversion to Ostrel Compatible Format"
                                   << FromCore(ostrel::message::kStopExportQuestion)
                                   << FromCore(ostrel::message::kStopExportDetail) << true;
}

// The title bar holds the caption and, beside it, the window's icon and close button: the box is
// wider than its caption by at least six lines of the title bar's font, in the platform's font.
// The detail shows below the text, as plain text like the text.
void TForm1Test::messageBoxesShowTheirWholeCaption() {
    QFETCH(QString, caption);
    QFETCH(QString, text);
    QFETCH(QString, detail);
    QFETCH(bool, question);
    const QFont designedSize = QApplication::font();
    // The small font of the other tests would make the caption easier to fit. The guard below puts
    // it back also when a check fails and returns early, so the following tests keep their layout.
    QApplication::setFont(platformFont);
    const auto restore = qScopeGuard([&] { QApplication::setFont(designedSize); });
    boxes.reset();
    int width = 0;
    QString shownText;
    Qt::TextFormat format = Qt::AutoText;
    // Queued first, because showing the box blocks until it is closed. The lambda measures the
    // open box and then rejects it, which for the question counts as the answer no. If no box is
    // found the width stays 0 and the first check fails.
    QTimer::singleShot(0, form.get(), [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) return;
        width = box->width();
        shownText = box->text();
        format = box->textFormat();
        box->reject();
    });

    if (question) {
        QVERIFY(!MessageBox::ask(form.get(), caption, text, detail, "Stop Export", "Continue Export"));
    } else {
        MessageBox::show(form.get(), QMessageBox::Critical, caption, text, detail);
    }

    const QFontMetrics title(QApplication::font("QMdiSubWindowTitleBar"));
    // The title bar's font may differ from the box's, so its own metrics are used. For a title
    // font 16 pixels high, the box has to be 96 pixels wider than the caption.
    QVERIFY2(width >= title.horizontalAdvance(caption) + 6 * title.height(), qPrintable(QString::number(width)));
    // Text and detail are joined with an empty line between them; without a detail nothing is
    // added, so no blank lines trail the text.
    QCOMPARE(shownText, detail.isEmpty() ? text : text + "\n\n" + detail);
    QCOMPARE(format, Qt::PlainText);
}

void TForm1Test::chooseFolderPutsADayFolderIntoPositionData_data() {
    QTest::addColumn<QString>("how");
    for (const char* how : {"right click", "Shift+F10", "Menu"}) QTest::newRow(how) << how;
}

// "Choose Folder..." in the context menu of the position file's "...": the folder goes into
// Position Data, and Depth Data is emptied, which asks for the folder's day.
void TForm1Test::chooseFolderPutsADayFolderIntoPositionData() {
    QFETCH(QString, how);
    // Fills both fields first, so that the replaced position and the emptied depth can be told
    // from fields that were simply left alone.
    writeInputsAndFillIn(3, 4);
    QVERIFY(makeFolder("day"));
    auto& button = control<QPushButton>("Button2");
    button.setFocus();
    // Starts at a mode other than the one expected, so the check below fails if no dialog was
    // opened.
    QFileDialog::FileMode mode = QFileDialog::AnyFile;
    FileDialog::answerNextWith([&](const QFileDialog& dialog) {
        mode = dialog.fileMode();
        return folder->filePath("day");
    });

    TriggerContextMenuActionBy(how, button, "Choose Folder...");

    QCOMPARE(mode, QFileDialog::Directory);
    QCOMPARE(control<QLineEdit>("posdata").text(), path("day"));
    QCOMPARE(control<QLineEdit>("dptdata").text(), QString());
}

void TForm1Test::chosenFileLeavesTheFocusInItsField_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("field");
    QTest::newRow("position file") << "Button2"
                                   << "posdata";
    QTest::newRow("depth file") << "Button3"
                                << "dptdata";
}

void TForm1Test::chosenFileLeavesTheFocusInItsField() {
    QFETCH(QString, button);
    QFETCH(QString, field);
    FileDialog::setNextFileName(folder->filePath("chosen.csv"));

    QTest::mouseClick(&control<QPushButton>(qPrintable(button)), Qt::LeftButton);

    // The window has to be active again after the dialog, since the application has a focus widget
    // only while one of its windows is active. The focus is then in the field and no longer on the
    // button that was clicked.
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    QCOMPARE(QApplication::focusWidget(), &control<QLineEdit>(qPrintable(field)));
}

void TForm1Test::largerSystemFontScalesTheWholeForm_data() {
    QTest::addColumn<int>("pixels");
    // QFontInfo gives the size in pixels of the font actually used. QFont::pixelSize() would be -1
    // for a font set in points, as platform fonts often are.
    QTest::newRow("the platform's font") << QFontInfo(platformFont).pixelSize();
    QTest::newRow("16 pixels") << 16;
    QTest::newRow("24 pixels") << 24;
}

// The user's font, every caption whole, and every control where the designed layout, grown by
// one factor, puts it.
void TForm1Test::largerSystemFontScalesTheWholeForm() {
    QFETCH(int, pixels);
    const QFont designedSize = QApplication::font();
    QFont large = designedSize;
    large.setPixelSize(pixels);
    QApplication::setFont(large);
    const auto restore = qScopeGuard([&] { QApplication::setFont(designedSize); });

    // A second form, made after the font was changed, so it lays itself out for the larger one.
    // The form from init was built with the small font and serves as the unscaled reference.
    TForm1 scaled;

    QCOMPARE(QFontInfo(scaled.font()).pixelSize(), pixels);
    QCOMPARE(CutCaptions(scaled).join(", "), QString());
    // Taken from the two widths and then demanded of everything else. If the window grew from 534
    // to 801 pixels the factor is 1.5, and the status line at 88 must start within a pixel of 132.
    const double factor = double(scaled.width()) / form->width();
    QVERIFY2(factor > 1, qPrintable(QString::number(factor)));
    QVERIFY(IsScaled(QRect(QPoint(), scaled.size()), QRect(QPoint(), form->size()), factor));
    QCOMPARE(scaled.minimumSize(), scaled.size());
    QCOMPARE(scaled.maximumSize(), scaled.size());
    for (const QWidget* designed : form->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // Child windows are direct children too, but they are placed on the screen and not in the
        // layout, so the factor does not apply to them.
        if (designed->isWindow()) continue;
        const auto* grown = scaled.findChild<QWidget*>(designed->objectName());
        QVERIFY2(IsScaled(grown->geometry(), designed->geometry(), factor), qPrintable(designed->objectName()));
    }
}

// Qt's file dialog writes its history when it is destroyed; none of it reaches the settings folder,
// whose Qt settings file stays as it was (missing, in the tests' own settings folder).
void TForm1Test::fileDialogWritesNoSettingsFile() {
    const QString settingsFile =
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/QtProject.conf";
    // Remembered apart from the content, because ReadFile returns the same for a missing file and
    // an empty one.
    const bool existedBefore = QFile::exists(settingsFile);
    const QByteArray before = ReadFile(settingsFile);
    QVERIFY(WriteFile(path("pos.csv"), PositionFileOfLines(3)));
    FileDialog::setNextFileName(folder->filePath("pos.csv"));
    QTest::mouseClick(&control<QPushButton>("Button2"), Qt::LeftButton);

    // The history is written when the dialog is destroyed, so the form has to go before the file
    // is looked at again. cleanup copes with the form being gone.
    form.reset();

    QCOMPARE(QFile::exists(settingsFile), existedBefore);
    QCOMPARE(ReadFile(settingsFile), before);
}

// Typed into Position Data, a day's folder is planned once typing pauses, before Export: each line
// with its files and times. Export converts it into the files the command line's folder command
// writes, the rows following, and the status line ends with the run's summary.
void TForm1Test::dayFolderIsPlannedThenConvertedAsTheCommandLineDoes() {
    for (const QString run : {"dialog", "cli"}) writeDay(run + "/day", {3, 4, 5});
    typeInto("draft", "25");

    typeInto("posdata", path("dialog/day"));

    // Lets the event loop run until the table has three rows or 30 seconds pass. Export has not
    // been clicked yet, so the rows can come from the plan alone.
    QTRY_COMPARE_WITH_TIMEOUT(table().model()->rowCount(), 3, 30000);
    QCOMPARE(column("Line"), QStringList({"line1", "line2", "line3"}));
    QCOMPARE(column("Position File"), QStringList({"line1_pos.csv", "line2_pos.csv", "line3_pos.csv"}));
    QCOMPARE(column("Depth File"), QStringList({"line1_dpt.csv", "line2_dpt.csv", "line3_dpt.csv"}));
    QCOMPARE(column("Result"), QStringList({"Planned", "Planned", "Planned"}));
    for (const QString& times : column("Times")) QVERIFY2(times.startsWith("10:30:00"), qPrintable(times));
    const auto& heading = control<QLabel>("heading");
    QVERIFY2(heading.toolTip().contains(QDir::toNativeSeparators(folder->filePath("dialog/day"))),
             qPrintable(heading.toolTip()));
    QVERIFY(heading.isVisible());
    QVERIFY(!control<QPushButton>("report").isEnabled());
    // Still the six input files: planning reads the folder and writes nothing into it.
    QCOMPARE(filesIn("dialog/day").size(), 6);

    QList<int> currentRows;
    // Connected after the plan is in the table, so the list holds the row changes of the run and
    // none from filling in the plan.
    connect(table().selectionModel(), &QItemSelectionModel::currentRowChanged, form.get(),
            [&](const QModelIndex& current) { currentRows << current.row(); });

    clickExport();
    std::ostringstream out;
    std::ostringstream err;
    // Kept in a variable of its own because the list of arguments below holds views; a view of a
    // temporary string would be dangling by the time Run reads it.
    const std::string cliDay = path("cli/day").toStdString();
    const std::vector<std::string_view> arguments = {"folder", "--draft", "25", cliDay};
    QCOMPARE(ostrel::cli::Run(arguments, out, err, false), ostrel::cli::exit_code::kDone);

    QCOMPARE(status(), QStringLiteral("3 lines: 3 Done"));
    QCOMPARE(column("Result"), QStringList({"Done", "Done", "Done"}));
    QCOMPARE(column("Counts"), QStringList({"pos_cnt=3 snd_cnt=3", "pos_cnt=4 snd_cnt=4", "pos_cnt=5 snd_cnt=5"}));
    // The current row followed the line being converted.
    QCOMPARE(currentRows, QList<int>({0, 1, 2}));
    QVERIFY(boxes->shown().isEmpty());
    // Six inputs and seven new files. The next line then compares names and bytes with the folder
    // the command line converted.
    QCOMPARE(filesIn("dialog/day").size(), 13);
    QCOMPARE(contentsOf("dialog/day"), contentsOf("cli/day"));
    QVERIFY(control<QPushButton>("report").isEnabled());
}

// The panel shows below the designed form, as wide, in tab order after it; every control of the
// form stays where it was designed, and the window shrinks back when the panel hides.
void TForm1Test::resultsPanelGrowsTheWindowBelowTheFormAsDesigned() {
    writeDay("day", {3});
    // Taken before the panel opens; the later checks measure both the growth and the way back
    // against it.
    const QSize designedSize = form->size();
    auto& panel = control<QWidget>("results");
    QVERIFY(!panel.isVisible());

    FileDialog::setNextFileName(folder->filePath("day"));
    TriggerContextMenuAction(control<QPushButton>("Button2"), "Choose Folder...");
    QTRY_COMPARE_WITH_TIMEOUT(table().model()->rowCount(), 1, 30000);

    QVERIFY(panel.isVisible());
    QCOMPARE(panel.geometry().top(), designedSize.height());
    QCOMPARE(panel.width(), designedSize.width());
    QCOMPARE(form->width(), designedSize.width());
    QCOMPARE(form->height(), designedSize.height() + panel.height());
    // The window is still fixed in its new size, so both limits must have moved with it.
    QCOMPARE(form->minimumSize(), form->size());
    QCOMPARE(form->maximumSize(), form->size());
    const QHash<QString, QRect> designed = DesignedGeometries();
    for (const QWidget* widget : form->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // Direct children that the form file does not list have no designed place and are passed
        // over.
        if (designed.contains(widget->objectName())) {
            QCOMPARE(widget->geometry(), designed.value(widget->objectName()));
        }
    }
    // The list needs a single element type: the other entries are QWidget pointers, so the table's
    // has to be cast for the loop to compile.
    for (const QWidget* widget : {&control<QWidget>("heading"), &control<QWidget>("subfolders"),
                                  static_cast<QWidget*>(&table()), &control<QWidget>("report")}) {
        // A child's geometry is given in its parent's coordinates, so it is compared with the
        // panel's rect, which starts at 0,0, and not with the panel's geometry in the form.
        QVERIFY2(panel.rect().contains(widget->geometry()), qPrintable(widget->objectName()));
    }

    // Typing a pair of files in place of the folder makes the input a single conversion, for which
    // the panel has nothing to show. The form reacts after a pause in typing, hence the wait
    // below.
    typeInto("posdata", path("day/line1_pos.csv"));
    typeInto("dptdata", path("day/line1_dpt.csv"));

    QTRY_VERIFY_WITH_TIMEOUT(!panel.isVisible(), 30000);
    QCOMPARE(form->size(), designedSize);
}

// The catalog run still shows its count mismatch box; once closed, the pair's row keeps what it said.
void TForm1Test::catalogMismatchRowKeepsWhatItsBoxSaid() {
    QVERIFY(WriteFile(path("p1.csv"), PositionFileOfLines(3)));
    QVERIFY(WriteFile(path("d1.csv"), DepthFileOfLines(4)));
    QVERIFY(WriteFile(path("p2.csv"), PositionFileOfLines(2)));
    QVERIFY(WriteFile(path("d2.csv"), DepthFileOfLines(4)));
    QVERIFY(WriteFile(path("pos.log"), "p1.csv\r\np2.csv\r\n"));
    QVERIFY(WriteFile(path("dpt.log"), "d1.csv\r\nd2.csv\r\n"));
    typeInto("posdata", path("pos.log"));
    typeInto("dptdata", path("dpt.log"));
    typeInto("outdata", "line7");

    clickExport();

    QCOMPARE(status(), QStringLiteral("Done"));
    QCOMPARE(boxes->shown().size(), 1);
    QCOMPARE(boxes->shown().first().caption, QStringLiteral("Record Count Missmatch"));
    QCOMPARE(boxes->shown().first().icon, QMessageBox::Warning);
    QCOMPARE(column("Line"), QStringList({"pair 1", "pair 2"}));
    // Both rows say Done, the mismatch included: the second pair was converted, and its one
    // position against two soundings shows in Counts and Warnings.
    QCOMPARE(column("Result"), QStringList({"Done", "Done"}));
    QCOMPARE(column("Counts"), QStringList({"pos_cnt=2 snd_cnt=2", "pos_cnt=1 snd_cnt=2"}));
    QCOMPARE(cell(0, "Warnings"), QString());
    QVERIFY2(cell(1, "Warnings").contains("Record Count Missmatch"), qPrintable(cell(1, "Warnings")));
    QVERIFY(control<QWidget>("results").isVisible());
    QVERIFY(control<QPushButton>("report").isEnabled());
}

void TForm1Test::failedLineDetailIsCopiedWithTheKeyboardAlone_data() {
    QTest::addColumn<QString>("how");
    for (const char* how : {"Ctrl+C", "Enter, Copy", "Menu", "Shift+F10"}) QTest::newRow(how) << how;
}

// A day whose second line fails in the middle of its depth file. From Export, Tab reaches the
// results table, the arrow keys the failed row, and its detail (what failed, where and why) goes
// to the clipboard by keys alone.
void TForm1Test::failedLineDetailIsCopiedWithTheKeyboardAlone() {
    QFETCH(QString, how);
    writeDay("day", {3, 6, 3});
    QByteArray depth = DepthFileOfLines(12);
    // Replaces the good depth file of line2 with a damaged one of the same 12 lines, a run of 250
    // digits 5 cut to two. The neighbours line1 and line3 stay good, so the run has to carry on
    // after the failure and end with 2 done and 1 failed.
    QVERIFY(WriteFile(path("day/line2_dpt.csv"), depth.replace(QByteArray(250, '5'), "55")));
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    typeInto("posdata", path("day"));
    QTRY_COMPARE_WITH_TIMEOUT(table().model()->rowCount(), 3, 30000);
    clickExport();
    QCOMPARE(status(), QStringLiteral("3 lines: 2 Done, 1 failed"));
    QCOMPARE(cell(1, "Result"), QStringLiteral("Bin Read Error"));
    QGuiApplication::clipboard()->setText("before");
    // In the "Enter, Copy" row, Enter opens a box with the detail, and this answer stands for
    // pressing its Copy button. The other rows open no box.
    boxes->answerQuestionsWith(true);

    // Stops after 20 presses, so a table that Tab cannot reach fails at the next check instead of
    // keeping the loop going.
    for (int tab = 0; tab < 20 && form->focusWidget() != &table(); ++tab) QTest::keyClick(form->focusWidget(), Qt::Key_Tab);
    QCOMPARE(form->focusWidget(), &table());
    // Ctrl+Home goes to the first row wherever the run left the current one, so a single Down is
    // sure to land on row 1, the failed line.
    QTest::keyClick(&table(), Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(&table(), Qt::Key_Down);
    QCOMPARE(table().currentIndex().row(), 1);
    if (how == "Ctrl+C") {
        QTest::keySequence(&table(), QKeySequence::Copy);
    } else if (how == "Enter, Copy") {
        QTest::keyClick(&table(), Qt::Key_Return);
    } else {
        TriggerContextMenuActionBy(how, table(), "Copy");
    }

    const QString copied = QGuiApplication::clipboard()->text();
    // The copied text has to say which line failed, with what error, in which file and at which
    // line of it, so that it is of use without the window.
    QVERIFY2(copied.contains("line2") && copied.contains("Bin Read Error") && copied.contains("line2_dpt.csv") &&
                 copied.contains("line 9"),
             qPrintable(copied));
    if (how == "Enter, Copy") {
        QCOMPARE(boxes->shown().size(), 1);
        QCOMPARE(boxes->shown().first().text, copied);
    }
}

// Save Report writes the run's record as the command line's --report does, where the user chooses;
// the chooser starts where the day's outputs went.
void TForm1Test::reportOfARunIsSavedWhereTheUserChooses() {
    writeDay("day", {3, 4});
    QVERIFY(makeFolder("out"));
    // An existing folder as the output sends the files there, and the report's chooser is expected
    // to start in that folder and not in the day's.
    typeInto("outdata", path("out"));
    typeInto("posdata", path("day"));
    QTRY_COMPARE_WITH_TIMEOUT(table().model()->rowCount(), 2, 30000);
    clickExport();
    ShownFileDialog shown;
    FileDialog::answerNextWith([&](const QFileDialog& dialog) {
        shown.folder = dialog.directory().absolutePath();
        shown.acceptMode = dialog.acceptMode();
        // Returns the file to save to, so that the same callback both inspects the dialog and lets
        // the report be written.
        return folder->filePath("day.json");
    });

    QTest::mouseClick(&control<QPushButton>("report"), Qt::LeftButton);

    QCOMPARE(shown.folder, folder->filePath("out"));
    QCOMPARE(shown.acceptMode, QFileDialog::AcceptSave);
    const QByteArray report = ReadFile(path("day.json"));
    // Checks the shape loosely, an opening brace and both line names in quotes, so the test does
    // not break when further values join the report.
    QVERIFY2(report.startsWith("{") && report.contains("\"line1\"") && report.contains("\"line2\""), report.constData());
    QVERIFY(boxes->shown().isEmpty());
}

void TForm1Test::reportThatCannotBeSavedSaysWhy() {
    writeDay("day", {3});
    typeInto("posdata", path("day"));
    QTRY_COMPARE_WITH_TIMEOUT(table().model()->rowCount(), 1, 30000);
    clickExport();
    // The folder "missing" does not exist, so the report cannot be written there. The last check
    // makes sure that the folder was not created along the way either.
    FileDialog::setNextFileName(folder->filePath("missing/day.json"));

    // Goes to the viewport, since that is the child of an item view that gets mouse and context
    // menu events from a real right click.
    TriggerContextMenuAction(*table().viewport(), "Save Report...");

    QCOMPARE(boxes->shown().size(), 1);
    const MessageBox::Shown& box = boxes->shown().first();
    QCOMPARE(box.icon, QMessageBox::Critical);
    QVERIFY2(box.text.contains(path("missing/day.json")), qPrintable(box.text));
    QVERIFY(!QFile::exists(path("missing")));
}

// "Include subfolders" plans the lines of the folders below as well, at once.
void TForm1Test::includeSubfoldersPlansTheirLinesToo() {
    writeDay("day", {3});
    writeDay("day/morning", {3, 4});
    typeInto("posdata", path("day"));
    QTRY_COMPARE_WITH_TIMEOUT(table().model()->rowCount(), 1, 30000);

    // The click alone has to start a new plan, with no change to the folder field: one line
    // before, three after, as the subfolder adds two.
    QTest::mouseClick(&control<QCheckBox>("subfolders"), Qt::LeftButton);

    QTRY_COMPARE_WITH_TIMEOUT(table().model()->rowCount(), 3, 30000);
    QCOMPARE(column("Position File"),
             QStringList({"line1_pos.csv", "morning/line1_pos.csv", "morning/line2_pos.csv"}));
}

void TForm1Test::choosersStartInTheFolderOfTheirFieldWithItsFilter_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("position");
    QTest::addColumn<QString>("depth");
    QTest::addColumn<QString>("startFolder");  // "home" for the user's home folder
    QTest::addColumn<QString>("filter");
    const QString csv = "CSV File (*.csv)";
    const QString catalog = "Catalog File (*.log)";
    // The rows cover the order of the search. A field with a path decides by itself, an empty one
    // borrows folder and kind from the other, and with both empty it is the home folder and CSV.
    // An extension in upper case counts like one in lower case.
    QTest::newRow("position catalog") << "Button2" << "a/pos.log" << "b/dpt.csv" << "a" << catalog;
    QTest::newRow("depth file beside another") << "Button3" << "a/pos.log" << "b/dpt.csv" << "b" << csv;
    QTest::newRow("empty depth: the position's folder and kind") << "Button3" << "a/pos.log" << "" << "a" << catalog;
    QTest::newRow("empty position: the depth's folder and kind") << "Button2" << "" << "b/dpt.csv" << "b" << csv;
    QTest::newRow("both empty: home, CSV") << "Button2" << "" << "" << "home" << csv;
    QTest::newRow("upper case extension") << "Button3" << "" << "b/DPT.LOG" << "b" << catalog;
}

// Each chooser starts where its own field's file is, else the other field's, else home, with the
// filter that fits; it offers no file name, so Enter cannot put the other field's file here.
void TForm1Test::choosersStartInTheFolderOfTheirFieldWithItsFilter() {
    QFETCH(QString, button);
    QFETCH(QString, position);
    QFETCH(QString, depth);
    QFETCH(QString, startFolder);
    QFETCH(QString, filter);
    // The folders exist but the files typed below do not, so the start folder must follow from the
    // path in the field alone.
    QVERIFY(makeFolder("a") && makeFolder("b"));
    typeInto("posdata", position.isEmpty() ? QString() : path(position));
    typeInto("dptdata", depth.isEmpty() ? QString() : path(depth));

    const ShownFileDialog shown = browseWith(control<QPushButton>(qPrintable(button)));

    // The dialog reports its folder with forward slashes, so filePath() and not path() gives the
    // value to compare with.
    QCOMPARE(shown.folder, startFolder == "home" ? QDir::homePath() : folder->filePath(startFolder));
    QCOMPARE(shown.nameFilter, filter);
    QCOMPARE(shown.offered, QStringList());
}

void TForm1Test::filesOpenedTogetherArePlacedByTheFolderRule_data() {
    QTest::addColumn<QString>("route");  // "--open", or dropped onto the depth field
    QTest::addColumn<QStringList>("opened");
    QTest::addColumn<QString>("position");
    QTest::addColumn<QString>("depth");
    QTest::addColumn<QString>("leftOut");  // the start of the status line's tooltip, empty for none
    for (const char* route : {"--open", "dropped"}) {
        // Opened in this order, the depth file of line2 meets line1's position file first. It must
        // be matched with its own line all the same, and the spare line1_pos.csv is reported as
        // left out.
        QTest::addRow("%s: the depth file's line, not the first position file", route)
            << route << QStringList({"line2_dpt.csv", "line1_pos.csv", "line2_pos.csv"}) << "line2_pos.csv"
            << "line2_dpt.csv"
            << "Left out: line1_pos.csv";
        // With one file of each kind there is no choice to make, so they go together although the
        // depth file's times are two hours off.
        QTest::addRow("%s: one of each, whatever their times", route)
            << route << QStringList({"late_dpt.csv", "line1_pos.csv"}) << "line1_pos.csv"
            << "late_dpt.csv"
            << "";
        // A folder goes into Position Data alone, and an empty depth field asks for the folder's
        // day.
        QTest::addRow("%s: a day's folder", route) << route << QStringList({"day"}) << "day"
                                                   << ""
                                                   << "";
    }
}

// ostrelconv --open and files dropped together: paired as a day's folder pairs its files.
void TForm1Test::filesOpenedTogetherArePlacedByTheFolderRule() {
    QFETCH(QString, route);
    QFETCH(QStringList, opened);
    QFETCH(QString, position);
    QFETCH(QString, depth);
    QFETCH(QString, leftOut);
    // Both lines are on disk in every row, but a row hands over just the files it lists. The
    // others must not be drawn in from the same folder.
    for (const QString name : {"line1", "line2"}) {
        QVERIFY(WriteFile(path(name + "_pos.csv"), PositionFileOfLines(3)));
        QVERIFY(WriteFile(path(name + "_dpt.csv"), DepthFileOfLines(4)));
    }
    // Two hours after the others.
    QVERIFY(WriteFile(path("late_dpt.csv"), DepthFileOfLines(4).replace("D,10:", "D,12:")));
    writeDay("day", {3, 4});
    // A path from before, which the new files must overwrite, and which the row with a day's
    // folder must empty.
    typeInto("dptdata", path("typed_dpt.csv"));
    std::vector<std::string> paths;
    for (const QString& name : opened) paths.push_back(path(name).toStdString());

    if (route == "--open") {
        form->placeInputs(paths);
    } else {
        dropOnto("dptdata", paths);
    }

    QCOMPARE(control<QLineEdit>("posdata").text(), path(position));
    QCOMPARE(control<QLineEdit>("dptdata").text(), depth.isEmpty() ? QString() : path(depth));
    const QString story = control<QLabel>("status").toolTip();
    // An empty expectation demands an empty tooltip. It needs its own branch because startsWith is
    // true for an empty string and would let any message pass.
    QVERIFY2(leftOut.isEmpty() ? story.isEmpty() : story.startsWith(leftOut), qPrintable(story));
    // A folder placed this way is planned like a typed one. The other rows give a pair of files,
    // so there is no table to wait for.
    if (position == "day") QTRY_COMPARE_WITH_TIMEOUT(column("Line"), QStringList({"line1", "line2"}), 30000);
}

// Supplies main with a QApplication, which the widgets need before the first form is made. The
// include after it brings in the meta object code of the test class, which is needed in this file
// because a class with Q_OBJECT is declared in it and not in a header.
QTEST_MAIN(TForm1Test)
#include "tform1_test.moc"
