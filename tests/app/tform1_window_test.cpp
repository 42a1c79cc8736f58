#include <memory>

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QCompleter>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include "app/tform1.h"

using ostrel::app::TForm1;

// What only a real window on a real X server shows: where the window opens on screens of several
// sizes and scale factors, where the keys go after Qt's own file dialog has closed, and the X
// selection pasted into a path field. Run by run_under_xvfb.sh, one screen per CTest test.
class TForm1WindowTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void opensAtItsDesignedPosition();
    void staysInsideTheScreen();
    void keysGoToTheFilledFieldAfterTheFileDialog();
    void pastedSelectionLosesQuotesAndLineBreaks_data();
    void pastedSelectionLosesQuotesAndLineBreaks();

private:
    template <typename Control>
    Control& control(QObject& parent, const char* name) {
        auto* found = parent.findChild<Control*>(QString::fromLatin1(name));
        if (found == nullptr) qFatal("no %s", name);
        return *found;
    }
    QRect designedFrame() const { return QRect(QPoint(335, 234), form->frameGeometry().size()); }

    std::unique_ptr<TForm1> form;
};

void TForm1WindowTest::init() {
    form = std::make_unique<TForm1>();
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
}

void TForm1WindowTest::cleanup() {
    form.reset();
}

void TForm1WindowTest::opensAtItsDesignedPosition() {
    const QRect available = form->screen()->availableGeometry();
    QVERIFY2(available.contains(designedFrame()), "this screen is too small for the designed position");

    QCOMPARE(form->pos(), QPoint(335, 234));
}

void TForm1WindowTest::staysInsideTheScreen() {
    const QRect available = form->screen()->availableGeometry();
    QVERIFY2(!available.contains(designedFrame()), "this screen has room for the designed position");

    QCOMPARE(available.intersected(form->frameGeometry()), form->frameGeometry());
}

// A file chosen with Enter in the file dialog's completion list: afterwards the keys the window
// system delivers reach the field the file went into, not the hidden file dialog.
void TForm1WindowTest::keysGoToTheFilledFieldAfterTheFileDialog() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    for (const char* name : {"line1_dpt.csv", "line1_pos.csv"}) {
        QFile file(folder.filePath(QString::fromLatin1(name)));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    // The depth file's chooser starts in the position file's folder, with the CSV filter.
    control<QLineEdit>(*form, "posdata").setText(QDir::toNativeSeparators(folder.filePath("line1_pos.csv")));

    bool chosen = false;
    QString nameLeftInTheDialog;
    QTimer::singleShot(0, form.get(), [&] {
        auto* shown = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        QVERIFY(shown != nullptr);
        QFileDialog& dialog = *shown;
        // A failed check returns early: the dialog is closed so that the test goes on.
        const auto closeUnlessChosen = qScopeGuard([&] {
            nameLeftInTheDialog = control<QLineEdit>(dialog, "fileNameEdit").text();
            if (!chosen) dialog.reject();
        });
        auto& name = control<QLineEdit>(dialog, "fileNameEdit");
        QTRY_COMPARE(QApplication::focusWidget(), &name);
        const auto& files = control<QFileSystemModel>(dialog, "qt_filesystem_model");
        QTRY_COMPARE(files.rowCount(files.index(folder.path())), 2);
        for (const QChar key : QStringLiteral("line1_d")) {
            QTest::keyClick(QGuiApplication::focusWindow(), key.toLatin1());
        }
        QTRY_VERIFY(name.completer()->popup()->isVisible());
        QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_Down);
        QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_Return);
        chosen = true;
    });
    QTest::mouseClick(&control<QPushButton>(*form, "Button3"), Qt::LeftButton);
    QVERIFY(chosen);
    auto& depthField = control<QLineEdit>(*form, "dptdata");
    QCOMPARE(depthField.text(), QDir::toNativeSeparators(folder.filePath("line1_dpt.csv")));

    QTRY_COMPARE(QGuiApplication::focusWindow(), form->windowHandle());
    QCOMPARE(QApplication::focusWidget(), &depthField);
    QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_A);
    QCOMPARE(depthField.text(), QDir::toNativeSeparators(folder.filePath("line1_dpt.csva")));
    QCOMPARE(nameLeftInTheDialog, QStringLiteral("line1_dpt.csv"));
}

void TForm1WindowTest::pastedSelectionLosesQuotesAndLineBreaks_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QString>("text");
    QTest::newRow("middle click, terminal line") << "middle click"
                                                 << "/data/day12/line1_dpt.csv\n"
                                                 << "/data/day12/line1_dpt.csv";
    QTest::newRow("Ctrl+Shift+Insert, quoted path") << "Ctrl+Shift+Insert"
                                                    << "\"/data/line 1.csv\"\r\n"
                                                    << "/data/line 1.csv";
}

// The X selection: what was last selected anywhere, pasted without copying it first.
void TForm1WindowTest::pastedSelectionLosesQuotesAndLineBreaks() {
    QFETCH(QString, how);
    QFETCH(QString, selected);
    QFETCH(QString, text);
    QVERIFY(QGuiApplication::clipboard()->supportsSelection());
    QGuiApplication::clipboard()->setText(QStringLiteral("the clipboard"), QClipboard::Clipboard);
    QGuiApplication::clipboard()->setText(selected, QClipboard::Selection);
    auto& field = control<QLineEdit>(*form, "posdata");
    field.setFocus();

    if (how == "middle click") {
        QTest::mouseClick(&field, Qt::MiddleButton);
    } else {
        QTest::keyClick(&field, Qt::Key_Insert, Qt::ControlModifier | Qt::ShiftModifier);
    }

    QCOMPARE(field.text(), text);
}

QTEST_MAIN(TForm1WindowTest)
#include "tform1_window_test.moc"
