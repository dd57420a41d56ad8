/*
 * Serves audio clips, a playlist and pages that link to or embed them, and keeps a record of who
 * asked for what. Every route here goes through serve(), which notes the path and whether the web
 * engine sent the request before it answers; hits() counts those notes. The routes stay on the
 * server, while the notes, the reload counter and the plug-in program start afresh in startTest().
 * Call startServer() before a test opens one of the pages, and endTest() after each test, so that
 * late requests are counted where they belong.
 */
#include "DispatchFixture.h"
#include "TestRoot.h"

#include "AudioFiles.h"
#include "WebEnginePageTools.h"
#include "browser/RealAudioControl.h"
#include "browser/frmBrowser.h"
#include "browser/realaudio1.h"
#include "settings/SettingsStore.h"
#include "common/AppInfo.h"

#include <QTest>

const QString DispatchFixture::asked =
    QStringLiteral("ask|Plugin|Plugin Not Found Should I download it");
// The name alone registers nothing: a test has to pass the address to registerPlugin(), since each
// test begins with a fresh store.
const QString DispatchFixture::registered = QStringLiteral("plugin://player");
const QString DispatchFixture::unregistered = QStringLiteral("plugin://abc");

DispatchFixture::DispatchFixture() = default;

DispatchFixture::~DispatchFixture() = default;

void DispatchFixture::startServer() {
    // One tone of two seconds, 16000 samples or 32044 bytes with its header, stands behind all
    // these paths. Their endings differ, or are missing, but the bytes and the content type do
    // not.
    const QByteArray wav = AudioFiles::wav(2.0);
    for (const char* path : {"/tone.wav", "/camera", "/frame-clip.ra", "/iframe-clip.ram",
                             "/inner-clip.ram", "/target-clip.raw"})
        serve(QLatin1String(path), AudioFiles::servedWithRanges(wav, "audio/x-wav"));
    // The playlist names the tone by its full address, so the text depends on the port the server
    // has been given.
    const QByteArray list =
        "# one tone\r\n" + address(QStringLiteral("/tone.wav")).toUtf8() + "\r\n";
    serve(QStringLiteral("/song.ram"), [list](const QByteArray&) {
        return HttpServer::Response{200, "audio/x-pn-realaudio", list, 0, {}};
    });

    // Links lie right of the left edge of the page, which the site list
    // window covers once it has shown itself.
    servePage(
        QStringLiteral("/links"),
        "<html><head><title>Links</title></head><body style='font-size:40px;margin-left:260px'>"
        "<p><a id=ram href='/song.ram'>song</a></p>"
        "<p><a id=camera href='/camera'>camera</a></p>"
        "<p><a id=pluginCamera href='plugin://camera'>plug-in camera</a></p>"
        "<p><a id=capsRAM href='/songRAM'>RAM</a></p>"
        "<p><a id=raSlash href='/clip.ra/'>ra slash</a></p>"
        "<p><a id=player href='plugin://player'>player</a></p>"
        "<p><a id=abc href='plugin://abc'>abc</a></p>"
        "<p><a id=page href='/b'>page b</a></p>"
        "</body></html>");
    servePage(QStringLiteral("/b"),
              "<html><head><title>Page B</title></head><body>B</body></html>");
    // This and the next are HTML pages whose paths merely resemble clips: one has "RAM" without a
    // dot, the other a slash after ".ra". Their titles appear as the caption when they are loaded
    // as pages.
    servePage(QStringLiteral("/songRAM"), "<html><head><title>Song RAM</title></head></html>");
    servePage(QStringLiteral("/clip.ra/"), "<html><head><title>Not a clip</title></head></html>");
    servePage(QStringLiteral("/capital"), "<html><head><title>Capital</title></head></html>");

    // From here on, clips and plug-in addresses are reached from inside frames: as the source of a
    // frame or iframe, through a link aimed at an iframe, or through a link within one.
    servePage(QStringLiteral("/frameset"),
              "<html><head><title>Frameset</title></head><frameset cols='50%,*'>"
              "<frame src='/framed'><frame src='/frame-clip.ra'></frameset></html>");
    servePage(QStringLiteral("/framed"), "<html><body>framed</body></html>");
    servePage(QStringLiteral("/iframe-src"),
              "<html><head><title>Iframe src</title></head><body>"
              "<iframe src='/iframe-clip.ram'></iframe></body></html>");
    servePage(QStringLiteral("/iframe-plugin"),
              "<html><head><title>Iframe plugin</title></head><body>"
              "<iframe src='plugin://abc'></iframe></body></html>");
    // The link stands in the top page but targets the iframe by name, so following it navigates
    // the inner frame and not the page around it.
    servePage(QStringLiteral("/iframe-links"),
              "<html><head><title>Iframe links</title></head>"
              "<body style='font-size:40px;margin-left:260px'>"
              "<p><a id=toFrame target=inner href='/target-clip.raw'>into the frame</a></p>"
              "<iframe name=inner src='/inner' style='width:600px;height:300px'></iframe>"
              "</body></html>");
    servePage(QStringLiteral("/inner"), "<html><body style='font-size:40px'>"
                                        "<a id=clip href='/inner-clip.ram'>clip</a></body></html>");

    serveReloading(QStringLiteral("/reload-meta"), "<meta http-equiv=refresh content=0>");
    // Once the load has ended, so that every reload is a load of its own.
    serveReloading(QStringLiteral("/reload-script"),
                   "<script>window.onload = function() {"
                   " setTimeout(function() { location.reload(); }, 200); };</script>");
}

void DispatchFixture::startTest() {
    BrowserFixture::startTest();
    m_program = std::make_unique<PluginProgram>();
    // Stays empty until registerPlugin() has written the program.
    m_programPath.clear();
    // Cleared here rather than in endTest(), where drain() may still add hits that the finished
    // test's counts should include.
    m_hits.clear();
    m_reloadsLeft = 0;
}

void DispatchFixture::endTest() {
    BrowserFixture::endTest();
    // A player or metafile reader of this test may have sent a request the
    // server has not read yet (a busy event loop reads late); the windows
    // and their players are gone now, so whatever they sent is waiting in
    // the system. Read it here, so that it counts for this test and not
    // for the next, which starts counting afresh.
    server().drain();
    // The program is kept until after the windows are closed, since a window could still start it.
    m_program.reset();
}

void DispatchFixture::serve(const QString& path,
                            std::function<HttpServer::Response(const QByteArray&)> respond) {
    server().route(path, [this, path, respond](const QByteArray& request) {
        // A request without a User-Agent line counts as not the engine's. The header name is
        // matched in any case, but "QtWebEngine", which Qt WebEngine puts in its default user
        // agent, must match exactly.
        bool engine = false;
        for (const QByteArray& line : request.split('\n'))
            if (line.toLower().startsWith("user-agent:"))
                engine = line.contains("QtWebEngine");
        // Every request is a hit, whatever the answer. A player that reads one clip in three range
        // requests leaves three hits, so a count above one does not mean the clip was opened
        // twice.
        m_hits.append({path, engine});
        return respond(request);
    });
}

void DispatchFixture::servePage(const QString& path, const QByteArray& html) {
    serve(path, [html](const QByteArray&) {
        return HttpServer::Response{200, "text/html; charset=utf-8", html, 0, {}};
    });
}

void DispatchFixture::serveReloading(const QString& path, const QByteArray& reload) {
    serve(path, [this, reload](const QByteArray&) {
        QByteArray html = "<html><head><title>";
        // With the counter at 2 the page is served as "Reloading" twice and then as "Settled",
        // without the markup that reloads it, which ends the chain. startTest() leaves the counter
        // at 0, so a test has to raise it before the load. Both reloading routes draw on the same
        // counter.
        if (m_reloadsLeft > 0) {
            --m_reloadsLeft;
            html += "Reloading</title>" + reload;
        } else {
            html += "Settled</title>";
        }
        html += "</head><body>reloads</body></html>";
        return HttpServer::Response{200, "text/html; charset=utf-8", html, 0, {}};
    });
}

int DispatchFixture::hits(const QString& path, bool byEngine) const {
    int count = 0;
    // The path is compared with the one given to serve(), so it must be spelled exactly as the
    // route was. Each comparison adds 0 or 1.
    for (const Hit& hit : m_hits)
        count += hit.path == path && hit.engine == byEngine;
    return count;
}

void DispatchFixture::registerPlugin(const QString& pluginAddress) {
    // The program exists only between startTest() and endTest(), so this must be called in
    // between. If writing it fails, the check returns before the setting is stored.
    m_programPath = m_program->write();
    QVERIFY(!m_programPath.isEmpty());
    testRoot().settings().writeSetting(AppInfo::title(), QStringLiteral("Plugin"), pluginAddress,
                                       m_programPath);
}

// Gives an empty string both when there is no audio window and when the window has no source.
QString DispatchFixture::audioSource() {
    realaudio1* audio = testRoot().existingAudioWindow();
    return audio ? audio->RealAudio1->source() : QString();
}

bool DispatchFixture::clickInFrame(BrowserEngine* engine, const QString& selector) {
    // The script finds the element in the page's first iframe and returns its centre in the top
    // page's coordinates. The element's rectangle is relative to the frame's own viewport, so the
    // frame's position and border are added: a frame at 260 with a 2-pixel border and a
    // 100-pixel-wide link at 8 give x = 260 + 2 + 8 + 50 = 320. The selector lands between single
    // quotes and must not contain one.
    const QVariantList xy =
        WebEnginePageTools::runScript(
            engine,
            QStringLiteral(
                "(function() { const f = document.querySelector('iframe');"
                " const e = f && f.contentDocument && f.contentDocument.querySelector('%1');"
                " if (!e) return null; const o = f.getBoundingClientRect();"
                " const r = e.getBoundingClientRect();"
                " return [o.left + f.clientLeft + r.left + r.width / 2,"
                "         o.top + f.clientTop + r.top + r.height / 2]; })()")
                .arg(selector))
            .toList();
    // The script's null, for a missing frame or element, becomes an empty list here, and nothing
    // is clicked.
    if (xy.size() != 2)
        return false;
    return WebEnginePageTools::clickAt(engine,
                                       QPoint(qRound(xy[0].toDouble()), qRound(xy[1].toDouble())));
}
