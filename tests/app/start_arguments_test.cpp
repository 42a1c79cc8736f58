/*
 * Checks the start of the dialog program with Qt's test framework, from the raw arguments to the
 * text in the dialog's fields. Command lines are written as QStringList, turned into std::string
 * for the functions under test and turned back for the comparison. The parse is tested without a
 * window; the tests that fill fields build a real TForm1 and read its line edits. The display test
 * brings its own environment, so its result does not hang on the machine it runs on.
 */
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include "app/start_arguments.h"
#include "app/tform1.h"
#include "session/start_arguments.h"
#include "support/survey_files.h"

using ostrel::app::AnswerHelpOrVersion;
using ostrel::app::DisplayAvailable;
using ostrel::app::FillFileFields;
using ostrel::app::TForm1;

namespace {

// toStdString gives UTF-8, the encoding ParseStartArguments expects, and FromStrings reads it back
// the same way.
std::vector<std::string> ToStrings(const QStringList& texts) {
    std::vector<std::string> strings;
    for (const QString& text : texts) strings.push_back(text.toStdString());
    return strings;
}

// True when the file opened and took every byte. The QFile closes at the end of the call, so the
// bytes are written out before the dialog reads them.
bool WriteFile(const std::string& path, const std::string& bytes) {
    QFile file(QString::fromStdString(path));
    return file.open(QIODevice::WriteOnly) && file.write(bytes.data(), qint64(bytes.size())) == qint64(bytes.size());
}

QStringList FromStrings(const std::vector<std::string>& strings) {
    QStringList texts;
    for (const std::string& text : strings) texts << QString::fromStdString(text);
    return texts;
}

// The dialog's command line as the files to fill the fields with, or why it cannot be used.
struct FileArguments {
    QStringList files;
    QString usageError;
};

// ParseStartArguments leaves usageError alone when it succeeds and returns nothing when it fails,
// so at most one of the two members is filled.
FileArguments ParseFileArguments(const QStringList& arguments) {
    std::string usageError;
    const auto parsed = ostrel::session::ParseStartArguments(ToStrings(arguments), usageError);
    return {parsed ? FromStrings(parsed->fields) : QStringList{}, QString::fromStdString(usageError)};
}

}  // namespace

// What ostrelconv does with its command line: the help and the version before any window exists,
// then the files that fill the dialog's fields.
class StartArgumentsTest : public QObject {
    Q_OBJECT

private slots:
    // Qt finds the table of a test by name, the slot's own plus _data. Renaming one of the two
    // alone leaves the test without its rows.
    void helpOrVersionIsAnsweredWhereverAsked_data();
    void helpOrVersionIsAnsweredWhereverAsked();
    void fileArguments_data();
    void fileArguments();
    void filesFillTheFieldsInOrder_data();
    void filesFillTheFieldsInOrder();
    void openedFilesGoWhereTheyBelong();
    void displayIsLookedForBeforeTheApplicationExists_data();
    void displayIsLookedForBeforeTheApplicationExists();
};

void StartArgumentsTest::helpOrVersionIsAnsweredWhereverAsked_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("answered");
    QTest::addColumn<QString>("outputStart");

    QTest::newRow("none") << QStringList{} << false << "";
    QTest::newRow("files") << QStringList{"pos.csv", "dpt.csv", "line7"} << false << "";
    QTest::newRow("--help") << QStringList{"--help"} << true << "Usage: ostrelconv [POSITION";
    QTest::newRow("-h after a file") << QStringList{"pos.csv", "-h"} << true << "Usage: ostrelconv [POSITION";
    QTest::newRow("--version") << QStringList{"--version"} << true << "ostrelconv ";
    // Qt has not yet taken its own options out at this point, so the search must pass over them
    // instead of refusing them.
    QTest::newRow("--version after Qt's options")
        << QStringList{"-platform", "offscreen", "--version"} << true << "ostrelconv ";
}

void StartArgumentsTest::helpOrVersionIsAnsweredWhereverAsked() {
    QFETCH(QStringList, arguments);
    QFETCH(bool, answered);
    QFETCH(QString, outputStart);

    std::ostringstream out;

    const auto exitCode = AnswerHelpOrVersion(ToStrings(arguments), out);
    // QCOMPARE leaves the test when it fails, so in an answered row exitCode holds a value by the
    // time the next line reads it.
    QCOMPARE(exitCode.has_value(), answered);
    if (answered) QCOMPARE(*exitCode, 0);
    QVERIFY2(QString::fromStdString(out.str()).startsWith(outputStart), out.str().c_str());
}

void StartArgumentsTest::fileArguments_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("error");

    QTest::newRow("none, as started from the menu") << QStringList{} << QStringList{} << "";
    QTest::newRow("position file") << QStringList{"/data/pos.csv"} << QStringList{"/data/pos.csv"} << "";
    QTest::newRow("position and depth files")
        << QStringList{"/data/pos.csv", "/data/dpt.csv"} << QStringList{"/data/pos.csv", "/data/dpt.csv"} << "";
    // The parse opens no file and checks no extension, so catalogs and a bare base name pass
    // through as typed.
    QTest::newRow("catalogs and output") << QStringList{"positions.log", "depths.log", "day12_"}
                                         << QStringList{"positions.log", "depths.log", "day12_"} << "";
    // One operand above the limit of three refuses the whole line: not even the first three files
    // are kept.
    QTest::newRow("a fourth file") << QStringList{"p.csv", "d.csv", "o", "x.csv"} << QStringList{}
                                   << "expected at most POSITION DEPTH OUTPUT, got 4 arguments";
    // The dialog takes no --draft, and the refusal drops p.csv too.
    QTest::newRow("unknown option") << QStringList{"p.csv", "--draft", "20"} << QStringList{}
                                    << "unknown option '--draft'";
}

void StartArgumentsTest::fileArguments() {
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, files);
    QFETCH(QString, error);

    const FileArguments parsed = ParseFileArguments(arguments);
    QCOMPARE(parsed.files, files);
    QCOMPARE(parsed.usageError, error);
}

void StartArgumentsTest::filesFillTheFieldsInOrder_data() {
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("fields");  // posdata, dptdata, outdata afterwards

    QTest::newRow("none") << QStringList{} << QStringList{"", "", ""};
    // The space in the name shows that one argument stays one field.
    QTest::newRow("position file") << QStringList{"/data/run 7_pos.csv"} << QStringList{"/data/run 7_pos.csv", "", ""};
    QTest::newRow("all three") << QStringList{"/data/pos.csv", "/data/dpt.csv", "line7"}
                               << QStringList{"/data/pos.csv", "/data/dpt.csv", "line7"};
}

void StartArgumentsTest::filesFillTheFieldsInOrder() {
    QFETCH(QStringList, files);
    QFETCH(QStringList, fields);

    TForm1 form;
    QVERIFY(FillFileFields(form, ToStrings(files)));
    // findChild goes by object name and returns null when there is no match, so these names must
    // stay those the form gives its line edits.
    QCOMPARE(form.findChild<QLineEdit*>("posdata")->text(), fields[0]);
    QCOMPARE(form.findChild<QLineEdit*>("dptdata")->text(), fields[1]);
    QCOMPARE(form.findChild<QLineEdit*>("outdata")->text(), fields[2]);
}

// ostrelconv --open with the depth file first, as a file manager may hand them over.
void StartArgumentsTest::openedFilesGoWhereTheyBelong() {
    // Removes the folder and its files when the test ends. It is declared before the form, so it
    // outlives it.
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const std::string position = folder.filePath("run7_pos.csv").toStdString();
    const std::string depth = folder.filePath("run7_dpt.csv").toStdString();
    // The files are told apart by what they hold, so they need real position and depth lines; the
    // names alone would not do.
    QVERIFY(WriteFile(position, ostrel::testing::PositionFileOfLines(3)));
    QVERIFY(WriteFile(depth, ostrel::testing::DepthFileOfLines(4)));
    std::string usageError;
    // The vector is a temporary, gone after this statement. That is fine because the result holds
    // its own copies of the strings.
    const auto start =
        ostrel::session::ParseStartArguments(std::vector<std::string>{"--open", depth, position}, usageError);
    QVERIFY(start.has_value());

    TForm1 form;
    form.placeInputs(start->filesToPlace);

    // The depth file was given first, so filling the fields in plain order would leave the two
    // paths swapped.
    QCOMPARE(form.findChild<QLineEdit*>("posdata")->text(), QString::fromStdString(position));
    QCOMPARE(form.findChild<QLineEdit*>("dptdata")->text(), QString::fromStdString(depth));
    QCOMPARE(form.findChild<QLineEdit*>("outdata")->text(), QString());
}

void StartArgumentsTest::displayIsLookedForBeforeTheApplicationExists_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("environment");  // NAME=value
    QTest::addColumn<bool>("available");

    QTest::newRow("nothing") << QStringList{} << QStringList{} << false;
    QTest::newRow("X11 server") << QStringList{} << QStringList{"DISPLAY=:0"} << true;
    QTest::newRow("Wayland server") << QStringList{} << QStringList{"WAYLAND_DISPLAY=wayland-0"} << true;
    // A variable that is set but empty counts as no server.
    QTest::newRow("empty DISPLAY") << QStringList{} << QStringList{"DISPLAY="} << false;
    QTest::newRow("offscreen by environment") << QStringList{} << QStringList{"QT_QPA_PLATFORM=offscreen"} << true;
    QTest::newRow("offscreen by option") << QStringList{"-platform", "offscreen"} << QStringList{} << true;
    // Each platform needs its own server: xcb looks for DISPLAY, so a Wayland server does not help
    // it, and the next row shows the reverse.
    QTest::newRow("xcb without its server")
        << QStringList{} << QStringList{"QT_QPA_PLATFORM=xcb", "WAYLAND_DISPLAY=w"} << false;
    QTest::newRow("wayland without its server")
        << QStringList{"-platform", "wayland"} << QStringList{"DISPLAY=:0"} << false;
    // Going by the environment this row would be true, as offscreen needs no server. The option
    // names xcb instead, and DISPLAY is not set.
    QTest::newRow("option before environment")
        << QStringList{"-platform", "xcb"} << QStringList{"QT_QPA_PLATFORM=offscreen"} << false;
}

void StartArgumentsTest::displayIsLookedForBeforeTheApplicationExists() {
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, environment);
    QFETCH(bool, available);
    // Stands in for the real environment and keeps unset apart from empty: a missing name gives
    // nothing, "DISPLAY=" gives an empty string.
    const auto lookUp = [&](const char* name) -> std::optional<std::string> {
        for (const QString& variable : environment) {
            // The name is what stands before the first '=', the value everything after it, further
            // '=' signs included: "DISPLAY=:0" gives ":0".
            if (variable.section('=', 0, 0) == QLatin1String(name)) return variable.section('=', 1).toStdString();
        }
        return std::nullopt;
    };

    QCOMPARE(DisplayAvailable(ToStrings(arguments), lookUp), available);
}

// Supplies main(), which creates the application object that the TForm1 widgets need and then runs
// the slots. The .moc file is included below because the Q_OBJECT class is defined in this source
// file, not in a header.
QTEST_MAIN(StartArgumentsTest)
#include "start_arguments_test.moc"
