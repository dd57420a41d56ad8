#pragma once

#include "HttpServer.h"
#include "TestProfile.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class PluginLauncher;
class frmBrowser;
class frmMain;

// What the suites that drive browser windows with the real engine share: a
// loopback server for the suite, a store of the test's own, the frame, the
// browser windows alive anywhere, a wait for a page, answers to plug-in
// questions, and the clean-up of every window a test leaves behind.
//
// Call startTest() from init() and endTest() from cleanup().
class BrowserFixture {
public:
    static constexpr int loadTimeout = 20000;

    BrowserFixture();
    virtual ~BrowserFixture();
    BrowserFixture(const BrowserFixture&) = delete;
    BrowserFixture& operator=(const BrowserFixture&) = delete;

    // The server, started with the fixture and kept for the whole suite.
    HttpServer& server() const { return *m_server; }
    QString address(const QString& path) const { return m_server->address(path); }
    // A path on the server ("/...") becomes its address; anything else stays.
    QString resolve(const QString& target) const;

    // A fresh store for the test.
    void startTest();
    // Closes the audio window, the site list, every browser window and the
    // frame, waits until they are gone, and drops the store.
    void endTest();

    // Closes the audio window, if there is one.
    static void closeAudioWindow();

    // A frame shown on the screen, 1000 x 800, that browser windows open
    // into; the test fails when it cannot be shown.
    frmMain* openFrame();
    frmMain* frame() const { return m_frame.get(); }

    // Browser windows alive anywhere in the process.
    static QList<frmBrowser*> browserWindows();
    // The browser windows inside the frame, in the order they were opened.
    QList<frmBrowser*> framedWindows() const;

    // A browser window with the real engine at `target` (a server path or
    // an address), opened as every caller opens one. Its plug-in questions
    // are answered with Yes or No and written down in `prompts`.
    frmBrowser* openWindow(const QString& target, bool answerYes = false);
    // The same, waiting until its page with this title has loaded.
    frmBrowser* openLoaded(const QString& target, const QString& title, bool answerYes = false);
    // No load is going on and the busy timer has stopped.
    static bool idle(frmBrowser* window);
    // Waits until the window is idle with `title` as its caption; says
    // where it stands when it is not.
    static bool waitLoaded(frmBrowser* window, const QString& title, int timeoutMs = loadTimeout);

    // Alt+A, then the text and Enter, all through the window's top level as
    // a user types them.
    static void typeAddress(frmBrowser* window, const QString& text, bool enter = true);

    // Answers the launcher's plug-in questions with Yes or No and writes
    // them down in `prompts`.
    void recordPrompts(PluginLauncher& launcher, bool answerYes);
    // The plug-in questions, as RecordedPrompts writes them down.
    QStringList prompts;

private:
    std::unique_ptr<HttpServer> m_server;
    std::unique_ptr<TestProfile> m_profile;
    std::unique_ptr<frmMain> m_frame;
};
