/*
 * Follows an awkward file name from the open dialog to the engine. Each data row writes a page
 * into a temporary folder, then presses Browse with a lambda standing in for the file chooser. The
 * test compares the result at each stage: the file URL in the text box, the new window's starting
 * address, and the local path of what the engine loaded.
 */
#include "TestMain.h"

#include "BrowserFixture.h"
#include "BrowserWindowProbe.h"
#include "FrontDoor.h"
#include "browser/frmBrowser.h"
#include "shell/frmMain.h"
#include "shell/frmopen.h"
#include "sitelist/toolbar.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QUrl>

// File > Open with a local page picked through Browse: the new browser
// window's real engine loads exactly the chosen file, whatever characters
// its name holds.
class tst_openpage_engine : public QObject, public BrowserFixture {
    Q_OBJECT

private slots:
    void init() { startTest(); }
    void cleanup() { endTest(); }

    void browsedLocalPageLoadsInTheEngine_data();
    void browsedLocalPageLoadsInTheEngine();
};

void tst_openpage_engine::browsedLocalPageLoadsInTheEngine_data() {
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("name");
    // Left raw in a URL, the # would start a fragment and cut the path off after "my page ".
    QTest::newRow("hash and space") << "pages"
                                    << "my page #1.html";
    // In raw URL text the ? would start a query and %41 would decode to A, giving "why A". The
    // name survives only if it is encoded once and decoded once.
    QTest::newRow("percent and question mark in folder and name") << "100% sure?"
                                                                  << "why %41?.html";
    QTest::newRow("non-ASCII, brackets and ampersand") << "Übersicht"
                                                       << "[1] & co.html";
}

void tst_openpage_engine::browsedLocalPageLoadsInTheEngine() {
    QFETCH(QString, folder);
    QFETCH(QString, name);
    QTemporaryDir root;
    QVERIFY(root.isValid());
    QVERIFY(QDir(root.path()).mkpath(folder));
    const QString path = QDir(root.filePath(folder)).filePath(name);
    const QString title = QStringLiteral("Local ") + name;
    {
        // The inner block destroys the file object, which flushes and closes the page before the
        // engine reads it.
        QFile page(path);
        QVERIFY(page.open(QIODevice::WriteOnly));
        page.write("<html><head><meta charset=utf-8><title>" + title.toUtf8() +
                   "</title></head><body>local</body></html>");
    }

    frmMain* frame = openFrame();
    QVERIFY(frame);
    QVERIFY(FrontDoor::chooseMenu(frame, Qt::Key_F, Qt::Key_O));
    // Becomes null when the dialog is deleted, which the wait after pressing Open relies on.
    QPointer<frmopen> dialog = testRoot().existingOpenPage();
    QVERIFY(dialog);
    QStringList filters;
    // Records each call as well as answering it, so the size check below proves that Browse asked
    // exactly once.
    dialog->dlgCommonDialog = [&](const QString& filter) {
        filters << filter;
        return path;
    };
    QVERIFY(FrontDoor::click(dialog->Btnbrowse));
    QCOMPARE(filters.size(), 1);
    const QString text = dialog->pgopen->text();
    QVERIFY2(text.startsWith(QLatin1String("file://")), qPrintable(text));

    QVERIFY(FrontDoor::click(dialog->btnopen));
    QTRY_VERIFY(!dialog);
    const QList<QMdiSubWindow*> children = frame->mdiArea()->subWindowList();
    QCOMPARE(children.size(), 1);
    auto* window = qobject_cast<frmBrowser*>(children.first()->widget());
    QVERIFY(window);
    QCOMPARE(window->StartingAddress, text);

    BrowserWindowProbe probe(window);
    QVERIFY2(waitLoaded(window, title), qPrintable(probe.caption()));
    // Converting back to a local path undoes the URL encoding, so the comparison is with the name
    // on disk.
    const QUrl loaded(probe.engine()->locationURL());
    QVERIFY2(loaded.isLocalFile(), qPrintable(loaded.toString()));
    QCOMPARE(loaded.toLocalFile(), path);
    // The completed navigation records the page's address in the box and
    // the text that was opened in the site list.
    QCOMPARE(probe.addressBox()->currentText(), probe.engine()->locationURL());
    QVERIFY(testRoot().existingSiteListWindow());
    QVERIFY(testRoot().existingSiteListWindow()->containsSite(text));
}

SKYLOFT_TEST_MAIN(tst_openpage_engine)
#include "tst_openpage_engine.moc"
