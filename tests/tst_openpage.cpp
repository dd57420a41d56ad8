/*
 * Drives the dialog that asks for an address and checks what comes out of it: a browser window
 * with exactly the text of the box, or nothing. Tests get the dialog from
 * testRoot().showOpenPage() or through the frame's File menu, and Browse is answered either by a
 * replaced dlgCommonDialog or in a real file dialog. The dialog deletes itself some time after it
 * closes, so tests hold it in a QPointer and wait for that to become null. cleanup relies on the
 * same deletion before it ends the test.
 */
#include "TestMain.h"

#include "BrowserFixture.h"
#include "FrontDoor.h"
#include "ModalAnswer.h"

#include "browser/frmBrowser.h"
#include "shell/frmMain.h"
#include "shell/frmopen.h"

#include <QAction>
#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QUrl>

namespace {

// Finds the dialogs among the top-level widgets, hidden ones included, which works because the
// dialog has no parent. An empty list therefore means that they are deleted and not merely closed.
QList<frmopen*> openDialogs() {
    QList<frmopen*> found;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<frmopen*>(w))
            found.append(d);
    return found;
}

} // namespace

class OpenPageTest : public QObject, public BrowserFixture {
    Q_OBJECT
private slots:
    // Opens no frame, because most of the dialog's behaviour does not need one; the tests that do
    // call openFrame themselves.
    void init() { startTest(); }
    void cleanup();

    void openOpensTextExactlyAsTyped_data();
    void openOpensTextExactlyAsTyped();
    void cancelAndCloseBoxOpenNothing_data();
    void cancelAndCloseBoxOpenNothing();
    void enterAndEscDoNothingInOpenPage_data();
    void enterAndEscDoNothingInOpenPage();
    void fileOpenTwiceShowsOneDialogWithItsText();
    void openFromFrameOpensInsideFrame();
    void browseCancelledKeepsText();
    void browseChosenFileGivesFileAddress_data();
    void browseChosenFileGivesFileAddress();
    void browseWithRealFileDialog();
};

void OpenPageTest::cleanup() {
    // Several tests end with a freshly opened dialog on purpose, to look at its starting text. It
    // is closed here, and its deletion waited for, so that the next test does not find it.
    for (frmopen* d : openDialogs())
        d->close();
    QTRY_VERIFY(openDialogs().isEmpty());
    endTest();
}

void OpenPageTest::openOpensTextExactlyAsTyped_data() {
    QTest::addColumn<bool>("clear");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");
    QTest::newRow("untouched") << false << QString() << QStringLiteral("http://");
    // An empty box is not refused: a window opens with an empty starting address.
    QTest::newRow("empty") << true << QString() << QString();
    QTest::newRow("appended") << false << QStringLiteral("example.org/a")
                              << QStringLiteral("http://example.org/a");
    QTest::newRow("spaces kept, nothing completed")
        << true << QStringLiteral("  Example.ORG/x y  ") << QStringLiteral("  Example.ORG/x y  ");
    QTest::newRow("plugin address")
        << true << QStringLiteral("plugin://chess") << QStringLiteral("plugin://chess");
}

void OpenPageTest::openOpensTextExactlyAsTyped() {
    QFETCH(bool, clear);
    QFETCH(QString, typed);
    QFETCH(QString, expected);

    QPointer<frmopen> dialog = testRoot().showOpenPage();
    QVERIFY(dialog);
    QCOMPARE(dialog->pgopen->text(), QStringLiteral("http://"));
    // Keys go to the active window, so typing before this could be lost.
    QVERIFY(QTest::qWaitForWindowActive(dialog));
    QVERIFY(FrontDoor::click(dialog->pgopen));
    QVERIFY(dialog->pgopen->hasFocus());
    if (clear) {
        FrontDoor::key(dialog, Qt::Key_A, Qt::ControlModifier);
        FrontDoor::key(dialog, Qt::Key_Backspace);
    } else {
        // The click may have put the cursor anywhere in the text; End makes sure that typing
        // appends.
        FrontDoor::key(dialog, Qt::Key_End);
    }
    FrontDoor::type(dialog, typed);
    // A plug-in address opened by the user is acted on: with nothing
    // registered for it, the window asks, and is answered No.
    ModalAnswer<QMessageBox> question(
        [](QMessageBox* box) { box->button(QMessageBox::No)->click(); });
    // The answer to the question is set up before this click, because a modal box can run its own
    // event loop before the click returns.
    QVERIFY(FrontDoor::click(dialog->btnopen));

    const QList<frmBrowser*> opened = browserWindows();
    QCOMPARE(opened.size(), 1);
    // Compared as text, so spaces, letter case and a missing scheme must come through untouched.
    QCOMPARE(opened.first()->StartingAddress, expected);
    QVERIFY(opened.first()->isVisible());
    QTRY_VERIFY(!dialog);
    QCOMPARE(testRoot().existingOpenPage(), nullptr);
    // The other rows raise no question, so for them the waiting answer is not checked.
    if (expected.startsWith(QLatin1String("plugin")))
        QTRY_VERIFY(question.seen() && question.answeredInTime());

    // The next opening starts afresh.
    QCOMPARE(testRoot().showOpenPage()->pgopen->text(), QStringLiteral("http://"));
}

void OpenPageTest::cancelAndCloseBoxOpenNothing_data() {
    QTest::addColumn<bool>("closeBox");
    QTest::newRow("cancel") << false;
    QTest::newRow("close box") << true;
}

void OpenPageTest::cancelAndCloseBoxOpenNothing() {
    QFETCH(bool, closeBox);
    QPointer<frmopen> dialog = testRoot().showOpenPage();
    // Set directly, so that there is a valid address that a wrongly handled cancel would open.
    dialog->pgopen->setText(QStringLiteral("http://example.org/"));
    if (closeBox)
        dialog->close();
    else
        QVERIFY(FrontDoor::click(dialog->btncncl));
    QTRY_VERIFY(!dialog);
    QVERIFY(browserWindows().isEmpty());
    QCOMPARE(testRoot().showOpenPage()->pgopen->text(), QStringLiteral("http://"));
}

void OpenPageTest::enterAndEscDoNothingInOpenPage_data() {
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("key");
    // Four controls with three keys each give twelve rows, named like "pgopen Return".
    // Qt::Key_Enter is the key on the number pad.
    const QStringList controls{QStringLiteral("pgopen"), QStringLiteral("btnopen"),
                               QStringLiteral("btncncl"), QStringLiteral("Btnbrowse")};
    const QList<std::pair<QString, int>> keys{{QStringLiteral("Return"), Qt::Key_Return},
                                              {QStringLiteral("Enter"), Qt::Key_Enter},
                                              {QStringLiteral("Esc"), Qt::Key_Escape}};
    for (const QString& focus : controls)
        for (const auto& [name, key] : keys)
            QTest::newRow(qPrintable(focus + QLatin1Char(' ') + name)) << focus << key;
}

void OpenPageTest::enterAndEscDoNothingInOpenPage() {
    QFETCH(QString, focus);
    QFETCH(int, key);
    QPointer<frmopen> dialog = testRoot().showOpenPage();
    int asked = 0;
    // Stands in for the file dialog and counts its calls. If a key did press Browse, the count and
    // the changed text would show it, and no modal dialog would block the test.
    dialog->dlgCommonDialog = [&asked](const QString&) {
        ++asked;
        return QStringLiteral("/tmp/x.html");
    };
    dialog->pgopen->setText(QStringLiteral("http://example.org/"));
    // Turns the control's name from the table into the widget; an unknown name gives null and
    // fails below. Its size also limits the Tab presses, as four are enough to go once round the
    // controls.
    const QHash<QString, QWidget*> controls{{QStringLiteral("pgopen"), dialog->pgopen},
                                            {QStringLiteral("btnopen"), dialog->btnopen},
                                            {QStringLiteral("btncncl"), dialog->btncncl},
                                            {QStringLiteral("Btnbrowse"), dialog->Btnbrowse}};
    QWidget* target = controls.value(focus);
    QVERIFY(target);
    QVERIFY(QTest::qWaitForWindowActive(dialog));
    // The text box has the focus first; Tab moves it through the buttons.
    for (int presses = 0; presses < controls.size() && !target->hasFocus(); ++presses)
        FrontDoor::key(dialog, Qt::Key_Tab);
    QVERIFY(target->hasFocus());

    FrontDoor::key(dialog, Qt::Key(key));
    QCoreApplication::processEvents();
    // processEvents does not carry out deletions asked for with deleteLater, so they are forced
    // here. Otherwise a dialog that the key had closed could still look alive in the QPointer.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    QVERIFY(dialog);
    QVERIFY(dialog->isVisible());
    QCOMPARE(dialog->pgopen->text(), QStringLiteral("http://example.org/"));
    QCOMPARE(asked, 0);
    QVERIFY(browserWindows().isEmpty());
}

void OpenPageTest::fileOpenTwiceShowsOneDialogWithItsText() {
    frmMain* frame = openFrame();
    QVERIFY(frame);
    // Goes through the menu by its keys, F for File and O for Open, and so covers the frame's
    // command as well as the dialog.
    QVERIFY(FrontDoor::chooseMenu(frame, Qt::Key_F, Qt::Key_O));
    QPointer<frmopen> first = testRoot().existingOpenPage();
    QVERIFY(first);
    QVERIFY(first->isVisible());
    // A window of its own, outside the frame.
    QVERIFY(first->isWindow());
    QCOMPARE(first->parentWidget(), nullptr);
    QVERIFY(frame->mdiArea()->subWindowList().isEmpty());

    first->pgopen->setText(QStringLiteral("http://typed.example/"));
    // Minimised so that the second command has something to do: it must bring this same dialog
    // back, with its text, and not just leave it where it is.
    first->showMinimized();
    QVERIFY(FrontDoor::chooseMenu(frame, Qt::Key_F, Qt::Key_O));
    QCOMPARE(testRoot().existingOpenPage(), first.data());
    QCOMPARE(openDialogs().size(), 1);
    QVERIFY(first->isVisible());
    QVERIFY(!first->isMinimized());
    QCOMPARE(first->pgopen->text(), QStringLiteral("http://typed.example/"));

    first->close();
    // After a real close the next command has to make a new dialog, which shows the starting text
    // and not the typed one.
    QTRY_VERIFY(!first);
    QVERIFY(FrontDoor::chooseMenu(frame, Qt::Key_F, Qt::Key_O));
    QVERIFY(testRoot().existingOpenPage());
    QCOMPARE(testRoot().existingOpenPage()->pgopen->text(), QStringLiteral("http://"));
}

void OpenPageTest::openFromFrameOpensInsideFrame() {
    frmMain* frame = openFrame();
    QVERIFY(frame);
    QVERIFY(FrontDoor::chooseMenu(frame, Qt::Key_F, Qt::Key_O));
    frmopen* dialog = testRoot().existingOpenPage();
    QVERIFY(dialog);
    dialog->pgopen->setText(QStringLiteral("http://example.org/page"));
    QVERIFY(FrontDoor::click(dialog->btnopen));

    // The list is read directly after the click, so the new window must already be inside the
    // frame by then.
    const QList<QMdiSubWindow*> children = frame->mdiArea()->subWindowList();
    QCOMPARE(children.size(), 1);
    auto* window = qobject_cast<frmBrowser*>(children.first()->widget());
    QVERIFY(window);
    QCOMPARE(window->StartingAddress, QStringLiteral("http://example.org/page"));
    // The frame's own table only records what its own commands opened.
    QCOMPARE(frame->browserCount(), 0);
    // Waited for, since the dialog goes away only after the click has returned.
    QTRY_COMPARE(testRoot().existingOpenPage(), nullptr);
}

void OpenPageTest::browseCancelledKeepsText() {
    frmopen* dialog = testRoot().showOpenPage();
    QStringList filters;
    // An empty path is what the file dialog gives when it is cancelled. Comparing the whole list
    // of filters also shows that it was asked exactly once.
    dialog->dlgCommonDialog = [&filters](const QString& filter) {
        filters.append(filter);
        return QString();
    };
    dialog->pgopen->setText(QStringLiteral("http://kept.example/"));
    QVERIFY(FrontDoor::click(dialog->Btnbrowse));
    QCOMPARE(filters, QStringList{QStringLiteral("All Files (*.html) (*.html)")});
    QCOMPARE(dialog->pgopen->text(), QStringLiteral("http://kept.example/"));
    QVERIFY(dialog->isVisible());
    QVERIFY(browserWindows().isEmpty());
}

void OpenPageTest::browseChosenFileGivesFileAddress_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");
    // Only #, ? and % are escaped, because they have a meaning in an address: # would start a
    // fragment, ? a query and % an escape. Spaces, brackets and letters outside ASCII stay
    // readable.
    QTest::newRow("plain") << QStringLiteral("/home/user/pages/page.html")
                           << QStringLiteral("file:///home/user/pages/page.html");
    QTest::newRow("space stays") << QStringLiteral("/home/user/my pages/a b.html")
                                 << QStringLiteral("file:///home/user/my pages/a b.html");
    QTest::newRow("hash") << QStringLiteral("/home/user/part#2.html")
                          << QStringLiteral("file:///home/user/part%232.html");
    QTest::newRow("question mark") << QStringLiteral("/home/user/why?.html")
                                   << QStringLiteral("file:///home/user/why%3F.html");
    QTest::newRow("percent") << QStringLiteral("/home/user/100% sure.html")
                             << QStringLiteral("file:///home/user/100%25 sure.html");
    // This file name already looks escaped. Left alone, %41%2F would be read as A/ and name
    // another file, so each % becomes %25.
    QTest::newRow("percent and hex digits") << QStringLiteral("/home/user/%41%2F.html")
                                            << QStringLiteral("file:///home/user/%2541%252F.html");
    QTest::newRow("in the folder too")
        << QStringLiteral("/home/user/site #1/a?b/%/x #?% y.html")
        << QStringLiteral("file:///home/user/site %231/a%3Fb/%25/x %23%3F%25 y.html");
    QTest::newRow("non-ASCII and brackets")
        << QStringLiteral("/home/user/Übersicht [1] & co.html")
        << QStringLiteral("file:///home/user/Übersicht [1] & co.html");
}

void OpenPageTest::browseChosenFileGivesFileAddress() {
    QFETCH(QString, path);
    QFETCH(QString, expected);

    frmopen* dialog = testRoot().showOpenPage();
    dialog->dlgCommonDialog = [path](const QString&) { return path; };
    QVERIFY(FrontDoor::click(dialog->Btnbrowse));

    const QString address = dialog->pgopen->text();
    QCOMPARE(address, expected);
    // The address names the chosen file, read either way an engine reads it.
    for (const QUrl& url : {QUrl(address), QUrl::fromUserInput(address)}) {
        // An unescaped # or ? would cut the path short and leave the rest in the fragment or
        // query, so both have to be empty and the path has to come back whole.
        QVERIFY2(url.isLocalFile(), qPrintable(url.toString()));
        QCOMPARE(url.toLocalFile(), path);
        QVERIFY(url.query().isEmpty());
        QVERIFY(url.fragment().isEmpty());
    }
    // Browse only fills the text box.
    QVERIFY(browserWindows().isEmpty());
    // Shows that the escaped address passes through Open unchanged and is not escaped a second
    // time.
    QVERIFY(FrontDoor::click(dialog->btnopen));
    QCOMPARE(browserWindows().size(), 1);
    QCOMPARE(browserWindows().first()->StartingAddress, address);
}

// The dialog's own file dialog, answered the way a user would answer it.
void OpenPageTest::browseWithRealFileDialog() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // The name has a space, which stays, and a #, which has to become %23.
    const QString path = folder.filePath(QStringLiteral("my page #1.html"));
    {
        // The dialog should be given a file that exists. The inner block closes it, and so writes
        // it out, before the dialog looks.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("<html><title>x</title></html>");
    }

    frmopen* dialog = testRoot().showOpenPage();
    QStringList nameFilters;
    ModalAnswer<QFileDialog> answer([&](QFileDialog* files) {
        nameFilters = files->nameFilters();
        // The file name box has the focus; the path arrives pasted.
        QGuiApplication::clipboard()->setText(path);
        FrontDoor::key(files, Qt::Key_V, Qt::ControlModifier);
        FrontDoor::key(files, Qt::Key_Return);
    });
    // The path is compared without waiting, so the click is expected to return only after the file
    // dialog has been answered.
    QVERIFY(FrontDoor::click(dialog->Btnbrowse));
    QVERIFY(answer.seen());
    QVERIFY(answer.answeredInTime());
    QCOMPARE(nameFilters, QStringList{QStringLiteral("All Files (*.html) (*.html)")});
    // The folder is put in unescaped, so this expects a temporary path without #, ? or % in it.
    QCOMPARE(dialog->pgopen->text(),
             QStringLiteral("file://") + folder.path() + QStringLiteral("/my page %231.html"));
    QCOMPARE(QUrl::fromUserInput(dialog->pgopen->text()).toLocalFile(), path);

    // Cancelled: the text stays.
    ModalAnswer<QFileDialog> cancel([](QFileDialog* files) { files->reject(); });
    // The box still holds the address from the first choice, so a cancel that cleared or rewrote
    // it would show.
    QVERIFY(FrontDoor::click(dialog->Btnbrowse));
    QVERIFY(cancel.seen());
    QVERIFY(cancel.answeredInTime());
    QCOMPARE(dialog->pgopen->text(),
             QStringLiteral("file://") + folder.path() + QStringLiteral("/my page %231.html"));
}

SKYLOFT_TEST_MAIN(OpenPageTest)
#include "tst_openpage.moc"
