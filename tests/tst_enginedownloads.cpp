/*
 * Drives a real web engine against two local servers and checks what becomes of replies sent as
 * attachments. One server delivers a whole file, the other sends fewer bytes than it announces.
 * init() installs a fresh scripted answer and loads a page; a test then sets saveAnswer, navigates
 * to a download, and polls the recorded questions and the downloads window until the outcome
 * shows. The answer has to be set before navigating, since the question can come at any moment
 * after that.
 */
#include "TestMain.h"

#include "FrontDoor.h"
#include "HttpServer.h"
#include "Quiet.h"
#include "RawHttpServer.h"
#include "ScriptedQuestions.h"
#include "browser/BrowserEngine.h"
#include "engine/WebEngineDownloadWindow.h"
#include "engine/WebEngineShared.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProgressBar>
#include <QPushButton>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <memory>

// Downloads with the real engine: the question where to save, the default
// folder, the file as the server sent it, and the downloads window's
// progress, cancel and failure.
class tst_enginedownloads : public QObject {
    Q_OBJECT

private:
    HttpServer m_server;
    RawHttpServer m_raw;
    QByteArray m_payload;
    std::unique_ptr<QWidget> m_host;
    BrowserEngine* m_engine = nullptr;
    // Not owned: the object belongs to whatever setQuestions() handed it to, and init() replaces
    // it before each test.
    ScriptedQuestions* m_questions = nullptr;
    std::unique_ptr<QTemporaryDir> m_saveDir;

    static QString downloadFolder() {
        return QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    }
    // Each header ends in its own CRLF, so the caller still has to add the blank line that closes
    // the head.
    static QByteArray attachment(const char* name, qint64 length) {
        return "Content-Disposition: attachment; filename=\"" + QByteArray(name) +
               "\"\r\nContent-Length: " + QByteArray::number(length) + "\r\n";
    }
    // A reply that promises `promised` bytes, sends `sent` and then
    // either hangs up or keeps the connection open.
    static RawHttpServer::Reply partial(const char* name, int promised, int sent, bool hangUp) {
        // The lone CRLF after the headers is that blank line. Content-Length carries `promised`
        // while the body has `sent` bytes, so the client is left waiting for the difference.
        return {"HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\n" +
                    attachment(name, promised) + "\r\n" + QByteArray(sent, 'x'),
                hangUp};
    }
    // Asked for afresh on every use, because cleanup() deletes the window between tests and a kept
    // pointer would dangle.
    WebEngineDownloadWindow* window() const { return testRoot().downloadWindow(); }

private slots:
    void initTestCase() {
        // 307200 random bytes, with values from 0 to 255. Zero bytes, line ends and invalid text
        // can all occur, so a conversion on the way to disk would show up in the comparison.
        m_payload.resize(300 * 1024);
        for (qsizetype i = 0; i < m_payload.size(); ++i)
            m_payload[i] = char(QRandomGenerator::global()->bounded(256));
        m_server.route(
            QStringLiteral("/data.bin"),
            HttpServer::Response{200,
                                 "application/octet-stream",
                                 m_payload,
                                 0,
                                 {{"Content-Disposition", "attachment; filename=data.bin"}}});
        m_server.route(QStringLiteral("/page"),
                       QByteArray("<title>Page</title><a id=d href='/data.bin'>data</a>"));
        // The first reply breaks off after 1000 of 100000 bytes. The second stops at 300000 of
        // 1000000 and stays open, which holds the download at 30 percent for as long as a test
        // needs.
        m_raw.route(QStringLiteral("/cut.bin"), partial("cut.bin", 100000, 1000, true));
        m_raw.route(QStringLiteral("/stalled.bin"), partial("stalled.bin", 1000000, 300000, false));
    }

    void init() {
        auto questions = std::make_unique<ScriptedQuestions>();
        // The pointer is taken before the move, as the unique_ptr is empty afterwards.
        m_questions = questions.get();
        testRoot().engineShared().setQuestions(std::move(questions));
        m_saveDir = std::make_unique<QTemporaryDir>();
        m_host = std::make_unique<QWidget>();
        m_engine = testRoot().createEngine(m_host.get());
        m_host->show();
        m_engine->navigate(m_server.address(QStringLiteral("/page")));
        // The title proves that the page has loaded, so a later download starts from a settled
        // page whose survival can be checked.
        QTRY_COMPARE_WITH_TIMEOUT(m_engine->locationName(), QStringLiteral("Page"), 20000);
    }

    void cleanup() {
        m_host.reset();
        // Without this, lines from one test would still be counted in the next, and the tests look
        // up their download by index from 0.
        delete testRoot().downloadWindow();
    }

    void fileArrivesWhereTheAnswerSaidByteForByte() {
        const QString target = m_saveDir->filePath(QStringLiteral("chosen.bin"));
        m_questions->saveAnswer = target;
        m_engine->navigate(m_server.address(QStringLiteral("/data.bin")));
        // The recorded suggestion shows that the question was asked; the saving itself may still
        // be going on.
        QTRY_COMPARE_WITH_TIMEOUT(m_questions->suggestedPaths.size(), 1, 20000);
        // First offered: the user's download folder, under the server's name.
        QCOMPARE(QFileInfo(m_questions->suggestedPaths.first()).absolutePath(),
                 QFileInfo(downloadFolder()).absoluteFilePath());
        QCOMPARE(QFileInfo(m_questions->suggestedPaths.first()).fileName(),
                 QStringLiteral("data.bin"));
        // The file is read only after this wait, since before it the content could be incomplete.
        QTRY_COMPARE_WITH_TIMEOUT(window()->status(0), QStringLiteral("Saved"), 20000);
        QFile saved(target);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QCOMPARE(saved.readAll(), m_payload);
        QCOMPARE(window()->progress(0)->value(), 100);
        QVERIFY(!window()->cancelButton(0)->isEnabled());
        // Nothing runs it, and nothing may run it by accident.
        QVERIFY(!QFileInfo(target).isExecutable());
        // The suggested path was replaced by the answer, so nothing may appear under the suggested
        // name.
        QVERIFY(!QFile::exists(QDir(downloadFolder()).filePath(QStringLiteral("data.bin"))));
        // The page the download came from is still there, and idle.
        QTRY_VERIFY(!m_engine->busy());
        QCOMPARE(m_engine->locationName(), QStringLiteral("Page"));
    }

    void declinedDownloadSavesNothing() {
        // A cleared answer is how this test declines the question.
        m_questions->saveAnswer.clear();
        m_engine->navigate(m_server.address(QStringLiteral("/data.bin")));
        QTRY_COMPARE_WITH_TIMEOUT(m_questions->suggestedPaths.size(), 1, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(!m_engine->busy(), 20000);
        // Something that must not happen cannot be polled for, so time is given for a stray write
        // before the checks look.
        quietFor(Quiet::kEngineRoundTripMs, "a declined download writes no file");
        QCOMPARE(window()->count(), 0);
        QVERIFY(QDir(m_saveDir->path()).isEmpty());
        QVERIFY(!QFile::exists(QDir(downloadFolder()).filePath(QStringLiteral("data.bin"))));
    }

    void suggestionNeverNamesAnExistingFile() {
        QDir folder(downloadFolder());
        QVERIFY(folder.mkpath(QStringLiteral(".")));
        // With the plain name and (1) both taken, the next free suggestion is "data (2).bin".
        for (const char* name : {"data.bin", "data (1).bin"}) {
            QFile existing(folder.filePath(QLatin1String(name)));
            QVERIFY(existing.open(QIODevice::WriteOnly));
            existing.write("mine");
        }
        m_questions->saveAnswer.clear();
        m_engine->navigate(m_server.address(QStringLiteral("/data.bin")));
        QTRY_COMPARE_WITH_TIMEOUT(m_questions->suggestedPaths.size(), 1, 20000);
        QCOMPARE(m_questions->suggestedPaths.first(),
                 folder.filePath(QStringLiteral("data (2).bin")));
        // The content shows that neither file was overwritten. They are removed because other
        // tests expect no data.bin in this same folder.
        for (const char* name : {"data.bin", "data (1).bin"}) {
            QFile existing(folder.filePath(QLatin1String(name)));
            QVERIFY(existing.open(QIODevice::ReadOnly));
            QCOMPARE(existing.readAll(), QByteArray("mine"));
            existing.remove();
        }
    }

    void cutOffDownloadShowsItsFailure() {
        const QString target = m_saveDir->filePath(QStringLiteral("cut.bin"));
        m_questions->saveAnswer = target;
        m_engine->navigate(m_raw.url(QStringLiteral("/cut.bin")).toString());
        // Any failure text ends the wait, so a wrong reason is reported by the exact comparison
        // below instead of by a timeout.
        QTRY_VERIFY_WITH_TIMEOUT(window()->status(0).startsWith(QLatin1String("Failed: ")), 20000);
        QCOMPARE(window()->status(0),
                 QStringLiteral("Failed: the server sent less than it announced"));
        QVERIFY(!window()->cancelButton(0)->isEnabled());
        // The engine tried again by itself; the user was asked once, and
        // the retries kept to the same line.
        QCOMPARE(m_questions->suggestedPaths.size(), 1);
        QCOMPARE(window()->count(), 1);
        // A missing file has size 0 here, so this holds whether the partial file is kept or
        // removed.
        QVERIFY(QFileInfo(target).size() < 100000);
    }

    void downloadInProgressShowsProgressAndCanBeCancelled() {
        const QString target = m_saveDir->filePath(QStringLiteral("stalled.bin"));
        m_questions->saveAnswer = target;
        m_engine->navigate(m_raw.url(QStringLiteral("/stalled.bin")).toString());
        // The line has to exist before progress(0) can be asked about it.
        QTRY_COMPARE_WITH_TIMEOUT(window()->count(), 1, 20000);
        // 300000 of 1000000 bytes is 30 percent, and the stalled reply keeps the value from moving
        // on.
        QTRY_COMPARE_WITH_TIMEOUT(window()->progress(0)->value(), 30, 20000);
        QVERIFY(window()->status(0).startsWith(QLatin1String("Saving...")));
        QVERIFY(window()->cancelButton(0)->isEnabled());
        QVERIFY(FrontDoor::click(window()->cancelButton(0)));
        QTRY_COMPARE_WITH_TIMEOUT(window()->status(0), QStringLiteral("Cancelled"), 20000);
        // Polled separately, as the file may disappear a little after the status changes.
        QTRY_VERIFY(!QFile::exists(target));
    }

    void eachDownloadHasItsLine() {
        m_questions->saveAnswer = m_saveDir->filePath(QStringLiteral("one.bin"));
        m_engine->navigate(m_server.address(QStringLiteral("/data.bin")));
        QTRY_COMPARE_WITH_TIMEOUT(window()->status(0), QStringLiteral("Saved"), 20000);
        // There is one saveAnswer at a time, so it is changed only once the first download is
        // saved; otherwise both could go to the same path.
        m_questions->saveAnswer = m_saveDir->filePath(QStringLiteral("two.bin"));
        m_engine->navigate(m_server.address(QStringLiteral("/data.bin")));
        QTRY_COMPARE_WITH_TIMEOUT(window()->count(), 2, 20000);
        QTRY_COMPARE_WITH_TIMEOUT(window()->status(1), QStringLiteral("Saved"), 20000);
        // The newer download took index 1, and the older line kept its place and its status.
        QCOMPARE(window()->status(0), QStringLiteral("Saved"));
        QVERIFY(QFile::exists(m_saveDir->filePath(QStringLiteral("one.bin"))));
        QVERIFY(QFile::exists(m_saveDir->filePath(QStringLiteral("two.bin"))));
    }
};

SKYLOFT_TEST_MAIN(tst_enginedownloads)
#include "tst_enginedownloads.moc"
