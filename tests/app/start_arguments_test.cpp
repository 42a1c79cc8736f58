#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <QLineEdit>
#include <QTest>

#include "app/start_arguments.h"
#include "app/tform1.h"
#include "session/start_arguments.h"

using ostrel::app::AnswerHelpOrVersion;
using ostrel::app::FillFileFields;
using ostrel::app::TForm1;

namespace {

std::vector<std::string> ToStrings(const QStringList& texts) {
    std::vector<std::string> strings;
    for (const QString& text : texts) strings.push_back(text.toStdString());
    return strings;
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
    void helpOrVersionIsAnsweredWhereverAsked_data();
    void helpOrVersionIsAnsweredWhereverAsked();
    void fileArguments_data();
    void fileArguments();
    void filesFillTheFieldsInOrder_data();
    void filesFillTheFieldsInOrder();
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
    QTest::newRow("--version after Qt's options")
        << QStringList{"-platform", "offscreen", "--version"} << true << "ostrelconv ";
}

void StartArgumentsTest::helpOrVersionIsAnsweredWhereverAsked() {
    QFETCH(QStringList, arguments);
    QFETCH(bool, answered);
    QFETCH(QString, outputStart);

    std::ostringstream out;

    const auto exitCode = AnswerHelpOrVersion(ToStrings(arguments), out);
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
    QTest::newRow("catalogs and output") << QStringList{"positions.log", "depths.log", "day12_"}
                                         << QStringList{"positions.log", "depths.log", "day12_"} << "";
    QTest::newRow("a fourth file") << QStringList{"p.csv", "d.csv", "o", "x.csv"} << QStringList{}
                                   << "expected at most POSITION DEPTH OUTPUT, got 4 arguments";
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
    QTest::newRow("position file") << QStringList{"/data/run 7_pos.csv"} << QStringList{"/data/run 7_pos.csv", "", ""};
    QTest::newRow("all three") << QStringList{"/data/pos.csv", "/data/dpt.csv", "line7"}
                               << QStringList{"/data/pos.csv", "/data/dpt.csv", "line7"};
}

void StartArgumentsTest::filesFillTheFieldsInOrder() {
    QFETCH(QStringList, files);
    QFETCH(QStringList, fields);

    TForm1 form;
    QVERIFY(FillFileFields(form, ToStrings(files)));
    QCOMPARE(form.findChild<QLineEdit*>("posdata")->text(), fields[0]);
    QCOMPARE(form.findChild<QLineEdit*>("dptdata")->text(), fields[1]);
    QCOMPARE(form.findChild<QLineEdit*>("outdata")->text(), fields[2]);
}

QTEST_MAIN(StartArgumentsTest)
#include "start_arguments_test.moc"
