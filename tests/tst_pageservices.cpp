#include "TestMain.h"

#include "BrowserFixture.h"
#include "BrowserWindowProbe.h"
#include "FrontDoor.h"
#include "Quiet.h"
#include "ScriptedPrinting.h"
#include "ScriptedQuestions.h"
#include "WebEnginePageTools.h"
#include "browser/PermissionBar.h"
#include "engine/WebEngineShared.h"
#include "shell/frmMain.h"

#include <QBuffer>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QPointer>
#include <QProcess>
#include <QTemporaryDir>
#include <QtWebEngineCore/qtwebenginecoreversion.h>

using namespace WebEnginePageTools;

// What a page offers beyond showing itself, with the real engine: printing
// it (the user's commands and the page's own print()), PDF documents shown
// in the window, and copying to the clipboard on the user's click.
class tst_pageservices : public QObject, public BrowserFixture {
    Q_OBJECT

private:
    // Neither pointer owns its object: init() moves ownership to the shared engine object and sets
    // both again for each case.
    ScriptedPrinting* m_printing = nullptr;
    ScriptedQuestions* m_questions = nullptr;
    // Replaced in init(), which deletes the previous case's folder along with its printed files.
    std::unique_ptr<QTemporaryDir> m_dir;

    // The text of a PDF file, as a reader extracts it.
    static QString pdfText(const QString& file) {
        // The "-" sends the text to standard output. The result is empty if pdftotext cannot start
        // or takes over 20 seconds, so callers see a missing tool as text that never appears.
        QProcess reader;
        reader.start(QStringLiteral("pdftotext"), {file, QStringLiteral("-")});
        if (!reader.waitForFinished(20000))
            return {};
        return QString::fromUtf8(reader.readAllStandardOutput());
    }
    // Five bytes are just enough for the "%PDF-" signature; a file that cannot be opened gives an
    // empty array.
    static QByteArray fileStart(const QString& name) {
        QFile file(name);
        return file.open(QIODevice::ReadOnly) ? file.read(5) : QByteArray();
    }
    // Builds the document in memory. The painter must end before the buffer is read, because that
    // is when the writer completes the PDF.
    static QByteArray smallPdf() {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setTitle(QStringLiteral("Quarterly figures"));
        QPainter painter(&writer);
        painter.drawText(QPointF(100, 300), QStringLiteral("Figures 4711"));
        painter.end();
        return buffer.data();
    }

private slots:
    void initTestCase() {
        server().route(
            QStringLiteral("/print"),
            QByteArray("<html><head><title>Printable</title></head><body"
                       " style='margin-left:260px'><p>Printed words 8123</p>"
                       "<button id=print style='font-size:40px' onclick='window.print()'>"
                       "print</button></body></html>"));
        // Asks to print once a click starts it, and then again and again.
        server().route(
            QStringLiteral("/printloop"),
            QByteArray("<html><head><title>Loop</title><script>var calls = 0;"
                       "function loop() { setInterval(function() { ++calls; window.print(); },"
                       " 50); }</script></head><body style='margin-left:260px'>"
                       "<button id=go style='font-size:40px' onclick='loop()'>go</button>"
                       "</body></html>"));
        server().route(QStringLiteral("/doc.pdf"),
                       HttpServer::Response{200, "application/pdf", smallPdf(), 0, {}});
        server().route(QStringLiteral("/links"),
                       QByteArray("<html><head><title>Links</title></head><body"
                                  " style='margin-left:260px'><a id=pdf href='/doc.pdf'"
                                  " style='font-size:40px'>document</a></body></html>"));
        // Each button reports through the title. Writing and copying set "done" on success, while
        // reading sets "done" only when it is refused; a read that succeeds shows "read " and the
        // text instead, so one wait for "done" serves all three.
        server().route(
            QStringLiteral("/clip"),
            QByteArray("<html><head><title>Clip</title></head><body style='margin-left:260px'>"
                       "<button id=write style='font-size:40px' onclick=\""
                       "navigator.clipboard.writeText('written 31').then("
                       "() => document.title = 'done', e => document.title = e.name)\">"
                       "write</button>"
                       "<textarea id=t>copied 42</textarea>"
                       "<button id=copy style='font-size:40px' onclick=\""
                       "document.getElementById('t').select();"
                       "document.title = document.execCommand('copy') ? 'done' : 'refused'\">"
                       "copy</button>"
                       "<button id=read style='font-size:40px' onclick=\""
                       "navigator.clipboard.readText().then("
                       "t => document.title = 'read ' + t, e => document.title = 'done')\">"
                       "read</button></body></html>"));
    }

    void init() {
        startTest();
        auto printing = std::make_unique<ScriptedPrinting>();
        m_printing = printing.get();
        testRoot().engineShared().setPrintQuestions(std::move(printing));
        auto questions = std::make_unique<ScriptedQuestions>();
        m_questions = questions.get();
        testRoot().engineShared().setQuestions(std::move(questions));
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(openFrame());
    }

    void cleanup() { endTest(); }

    // Four ways to reach the same print job; the preview row is counted separately from the other
    // three.
    void printsToPdfFile_data() {
        QTest::addColumn<QString>("command");
        QTest::newRow("File > Print by Ctrl+P") << "ctrl+p";
        QTest::newRow("File > Print by the menu") << "print";
        QTest::newRow("File > Print Preview") << "preview";
        QTest::newRow("the page's print()") << "page";
    }
    void printsToPdfFile() {
        QFETCH(QString, command);
        frmBrowser* window = openLoaded(address("/print"), QStringLiteral("Printable"));
        m_printing->pdfFile = m_dir->filePath(QStringLiteral("out.pdf"));
        if (command == QLatin1String("ctrl+p"))
            FrontDoor::key(window, Qt::Key_P, Qt::ControlModifier);
        else if (command == QLatin1String("print"))
            QVERIFY(FrontDoor::chooseMenu(frame(), Qt::Key_F, Qt::Key_P));
        else if (command == QLatin1String("preview"))
            QVERIFY(FrontDoor::chooseMenu(frame(), Qt::Key_F, Qt::Key_V));
        else
            QVERIFY(click(BrowserWindowProbe(window).engine(), QStringLiteral("#print")));
        const bool preview = command == QLatin1String("preview");
        // Exactly one question is expected, on the counter that belongs to the command used.
        QTRY_COMPARE_WITH_TIMEOUT(preview ? m_printing->previewAsked : m_printing->printAsked, 1,
                                  20000);
        // The file is written after the question is answered, so pdftotext is run again on each
        // poll until the page's words can be extracted. Only then is the signature worth checking.
        QTRY_VERIFY_WITH_TIMEOUT(pdfText(m_printing->pdfFile).contains(QLatin1String("8123")),
                                 20000);
        QCOMPARE(fileStart(m_printing->pdfFile), QByteArray("%PDF-"));
    }

    // The window may close while its page is still being printed.
    void closingWhilePrinting() {
        frmBrowser* window = openLoaded(address("/print"), QStringLiteral("Printable"));
        m_printing->pdfFile = m_dir->filePath(QStringLiteral("closed.pdf"));
        // Turns null when the window is deleted, which shows that closing really destroyed it and
        // did not just hide it.
        QPointer<frmBrowser> guard(window);
        FrontDoor::key(window, Qt::Key_P, Qt::ControlModifier);
        QTRY_COMPARE_WITH_TIMEOUT(m_printing->printAsked, 1, 20000);
        // Closes the enclosing widget that holds the browser window, once the print question has
        // been counted and the job is under way.
        qobject_cast<QWidget*>(window->parent())->close();
        QTRY_VERIFY(!guard);
        quietFor(Quiet::kPageAfterlifeMs, "the engine finishes the print of a page now gone");
        // Another window prints as before.
        frmBrowser* other = openLoaded(address("/print"), QStringLiteral("Printable"));
        // A new file name, so the words found below cannot come from the first print.
        m_printing->pdfFile = m_dir->filePath(QStringLiteral("other.pdf"));
        FrontDoor::key(other, Qt::Key_P, Qt::ControlModifier);
        QTRY_VERIFY_WITH_TIMEOUT(pdfText(m_printing->pdfFile).contains(QLatin1String("8123")),
                                 20000);
    }

    // A page that keeps calling print() gets one dialog; after the user
    // cancels it, the next comes only once the user acts on the page again.
    void printLoopCannotTrapTheUser() {
        frmBrowser* window = openLoaded(address("/printloop"), QStringLiteral("Loop"));
        BrowserEngine* engine = BrowserWindowProbe(window).engine();
        // Reads the page's own counter, which goes up just before each print() call and so shows
        // that the loop is still running.
        auto calls = [engine] { return runScript(engine, QStringLiteral("calls")).toInt(); };
        // The dialog stays open while the page asks five times more.
        m_printing->whileOpen = [&] {
            // Counts from the value found on entry: if 3 calls were made by then, it waits for 8.
            // At one call every 50 ms that takes about a quarter of a second.
            const int seen = calls();
            QTRY_VERIFY_WITH_TIMEOUT(calls() >= seen + 5, 20000);
        };
        QVERIFY(click(engine, QStringLiteral("#go")));
        QTRY_COMPARE_WITH_TIMEOUT(m_printing->printAsked, 1, 20000);
        // Cleared so that the second dialog is answered without this wait.
        m_printing->whileOpen = nullptr;
        // Five more calls must go by before the count is checked; otherwise an unchanged 1 could
        // just mean that the page had not asked again yet.
        const int afterCancel = calls();
        QTRY_VERIFY_WITH_TIMEOUT(calls() >= afterCancel + 5, 20000);
        QCOMPARE(m_printing->printAsked, 1);

        // This point lies in the body's 260px left margin, so the click counts as a user action
        // without pressing the button and starting a second timer.
        QVERIFY(clickAt(engine, QPoint(10, 10)));
        QTRY_COMPARE_WITH_TIMEOUT(m_printing->printAsked, 2, 20000);
        const int afterSecond = calls();
        QTRY_VERIFY_WITH_TIMEOUT(calls() >= afterSecond + 5, 20000);
        // The second click buys one dialog only: five further calls leave the count at 2.
        QCOMPARE(m_printing->printAsked, 2);
    }

    void pdfShownInTheWindow_data() {
        QTest::addColumn<bool>("typed");
        QTest::newRow("typed") << true;
        QTest::newRow("a link") << false;
    }
    void pdfShownInTheWindow() {
        QFETCH(bool, typed);
        frmBrowser* window = openLoaded(address("/links"), QStringLiteral("Links"));
        BrowserEngine* engine = BrowserWindowProbe(window).engine();
        if (typed)
            typeAddress(window, address("/doc.pdf"));
        else
            QVERIFY(click(engine, QStringLiteral("#pdf")));
        // The address can change before the document is ready, so the case also waits for the
        // window to be idle before looking inside the viewer.
        QTRY_COMPARE_WITH_TIMEOUT(engine->locationURL(), address("/doc.pdf"), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(idle(window), 20000);
        // The engine's viewer holds the document; it was not offered for saving.
        QCOMPARE(runScript(engine, QStringLiteral("document.querySelector('embed').type")),
                 QVariant(QStringLiteral("application/pdf")));
        // A question that never comes cannot be waited for, so the case allows time for one to
        // arrive and then checks that no path was suggested.
        quietFor(Quiet::kEngineRoundTripMs, "no question where to save the document");
        QCOMPARE(m_questions->suggestedPaths, QStringList());
    }

    // The second column is the clipboard's final text; "the user's own" means that the page left
    // it alone.
    void clipboardOnTheUsersClick_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("clipboard");
        QTest::newRow("writeText") << "#write"
                                   << "written 31";
        QTest::newRow("execCommand copy") << "#copy"
                                          << "copied 42";
        QTest::newRow("reading is refused") << "#read"
                                            << "the user's own";
        // A script of the page's own, with no click before it.
        QTest::newRow("copy without a click") << ""
                                              << "the user's own";
    }
    void clipboardOnTheUsersClick() {
        QFETCH(QString, button);
        QFETCH(QString, clipboard);
        // Known text set beforehand lets an untouched clipboard be told from one the page wrote
        // to.
        QGuiApplication::clipboard()->setText(QStringLiteral("the user's own"));
        frmBrowser* window = openLoaded(address("/clip"), QStringLiteral("Clip"));
        BrowserEngine* engine = BrowserWindowProbe(window).engine();
        // The script's last expression is its result, so the false comes from execCommand itself.
        // The clipboard is checked too, in case the copy happened despite that answer.
        if (button.isEmpty()) {
            QCOMPARE(runScript(engine, QStringLiteral("document.getElementById('t').select();"
                                                      " document.execCommand('copy')")),
                     QVariant(false));
            QCOMPARE(QGuiApplication::clipboard()->text(), clipboard);
            return;
        }
        QVERIFY(click(engine, button));
#if QTWEBENGINECORE_VERSION >= QT_VERSION_CHECK(6, 8, 0)
        // The 6.8 engine asks the user before a page reads the clipboard;
        // nothing is read while the question stands, and Block refuses it.
        if (button == QLatin1String("#read")) {
            // Looks the bar up afresh on each poll, since it may not exist until the engine asks.
            const auto question = [window] { return window->findChild<PermissionBar*>(); };
            QTRY_VERIFY_WITH_TIMEOUT(question() && question()->isVisible(), 20000);
            // The title is still the one the page loaded with, so the read has neither succeeded
            // nor failed yet.
            QCOMPARE(runScript(engine, QStringLiteral("document.title")).toString(),
                     QStringLiteral("Clip"));
            QVERIFY(FrontDoor::click(question()->blockButton()));
        }
#endif
        // "refused", an error's name or "read " with text would never match, so a wrong outcome
        // ends as a timeout showing the actual title.
        QTRY_COMPARE_WITH_TIMEOUT(runScript(engine, QStringLiteral("document.title")).toString(),
                                  QStringLiteral("done"), 20000);
        QCOMPARE(QGuiApplication::clipboard()->text(), clipboard);
    }
};

SKYLOFT_TEST_MAIN(tst_pageservices)
#include "tst_pageservices.moc"
