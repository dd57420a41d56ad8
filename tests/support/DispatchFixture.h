#pragma once

#include "BrowserFixture.h"
#include "HttpServer.h"
#include "PluginProgram.h"

#include <QList>
#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>

class BrowserEngine;

// What the tests of media and plug-in dispatch share, beyond the browser
// fixture: pages full of media, plug-in and look-alike links, frames, audio
// files and pages that reload themselves; requests told apart by who made
// them; and a plug-in program that writes down each of its starts.
//
// A test class derives from it and calls startServer() from initTestCase(),
// startTest() from init() and endTest() from cleanup().
class DispatchFixture : public QObject, public BrowserFixture {
    Q_OBJECT
public:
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

    quint16 port() const { return server().port(); }

    // Requests for a path: by the engine (its user agent says so), or by
    // anyone else, which here means the audio player.
    int engineHits(const QString& path) const { return hits(path, true); }
    int playerHits(const QString& path) const { return hits(path, false); }

    // The reload pages ("/reload-meta", "/reload-script") reload themselves
    // this many more times, then settle with the title "Settled".
    void setReloads(int count) { m_reloadsLeft = count; }

    // Registers the plug-in program for `pluginAddress`.
    void registerPlugin(const QString& pluginAddress);
    QString pluginProgram() const { return m_programPath; }
    // One "0" line per start without arguments.
    QStringList markerLines() const { return m_program->markerLines(); }

    // The clip address of the audio window; empty when there is none.
    static QString audioSource();
    // A real mouse click on an element inside the page's first iframe.
    static bool clickInFrame(BrowserEngine* engine, const QString& selector);

protected:
    // Answers `path`, counting who asked as engineHits() and playerHits() do.
    void serve(const QString& path,
               std::function<HttpServer::Response(const QByteArray& request)> respond);
    void servePage(const QString& path, const QByteArray& html);

private:
    struct Hit {
        QString path;
        bool engine;
    };

    void serveReloading(const QString& path, const QByteArray& reload);
    int hits(const QString& path, bool byEngine) const;

    QList<Hit> m_hits;
    int m_reloadsLeft = 0;
    std::unique_ptr<PluginProgram> m_program;
    QString m_programPath;
};
