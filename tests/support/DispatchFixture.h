#pragma once

#include "HttpServer.h"
#include "TestProfile.h"

#include <QList>
#include <QObject>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

class BrowserEngine;
class frmBrowser;
class frmMain;

// What the tests of media and plug-in dispatch share: a loopback server with
// pages full of media, plug-in and look-alike links, frames, audio files and
// pages that reload themselves; a plug-in program that writes down each of
// its starts; browser windows with the real engine whose plug-in questions
// the test answers; and the clean-up of every window they leave.
//
// A test class derives from it and calls startServer() from initTestCase(),
// startTest() from init() and endTest() from cleanup().
class DispatchFixture : public QObject {
    Q_OBJECT
public:
    static constexpr int loadTimeout = 20000;
    // The download question as RecordedPrompts writes it down.
    static const QString asked;
    // A plug-in address registerPlugin() is given by most tests, and one
    // that nothing is registered for. Pages link to both.
    static const QString registered;
    static const QString unregistered;

    DispatchFixture();
    ~DispatchFixture() override;

    void startServer();
    void startTest();
    void endTest();

    QString address(const QString& path) const { return m_server->address(path); }
    // A path on the server ("/...") becomes its address; anything else stays.
    QString resolve(const QString& target) const;
    quint16 port() const { return m_server->port(); }

    // Requests for a path: by the engine (its user agent says so), or by
    // anyone else, which here means the audio player.
    int engineHits(const QString& path) const { return hits(path, true); }
    int playerHits(const QString& path) const { return hits(path, false); }

    // The reload pages ("/reload-meta", "/reload-script") reload themselves
    // this many more times, then settle with the title "Settled".
    void setReloads(int count) { m_reloadsLeft = count; }

    // A shown frame, 1000 x 800, that browser windows open into.
    void openFrame();
    frmMain* frame() const { return m_frame.get(); }

    // A browser window with the real engine, opened as every caller opens
    // one; its plug-in questions are answered with Yes or No and written
    // down in `prompts`.
    frmBrowser* openWindow(const QString& startingAddress, bool answerYes = false);
    // The same at a server path, waiting until its page has loaded.
    frmBrowser* openLoaded(const QString& path, const QString& title, bool answerYes = false);
    // Waits until the window shows the page with this title and is idle.
    static bool waitLoaded(frmBrowser* window, const QString& title);

    // Registers the plug-in program for `pluginAddress`: each start of it
    // appends its argument count and arguments to the marker file.
    void registerPlugin(const QString& pluginAddress);
    QString pluginProgram() const;
    // One "0" line per start without arguments.
    QStringList markerLines() const;

    QStringList prompts;

    static QList<frmBrowser*> browserWindows();
    // The clip address of the audio window; empty when there is none.
    static QString audioSource();
    static void closeAudioWindow();
    // Alt+A, then the text and Enter, all through the window's top level as
    // a user types them.
    static void typeAddress(frmBrowser* window, const QString& text, bool enter = true);
    // A real mouse click on an element inside the page's first iframe.
    static bool clickInFrame(BrowserEngine* engine, const QString& selector);

private:
    struct Hit {
        QString path;
        bool engine;
    };

    void serve(const QString& path,
               std::function<HttpServer::Response(const QByteArray& request)> respond);
    void servePage(const QString& path, const QByteArray& html);
    void serveReloading(const QString& path, const QByteArray& reload);
    int hits(const QString& path, bool byEngine) const;

    std::unique_ptr<HttpServer> m_server;
    QList<Hit> m_hits;
    int m_reloadsLeft = 0;
    std::unique_ptr<TestProfile> m_profile;
    std::unique_ptr<frmMain> m_frame;
    std::unique_ptr<QTemporaryDir> m_dir;
};
