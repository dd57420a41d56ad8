// The yardstick for the browser's own cost: a bare Qt WebEngine program
// that opens the same built-in page the same way (a disk profile, the same
// URL scheme and handler) in plain top-level views, and nothing else.
//
//   bare_browser                  load the page in one view, say "loaded", quit
//   bare_browser --windows N      load it in N views, say "ready", keep running

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>
#include <QWebEngineView>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

class PageHandler : public QWebEngineUrlSchemeHandler {
public:
    explicit PageHandler(QByteArray page) : m_page(std::move(page)) {}
    void requestStarted(QWebEngineUrlRequestJob* job) override {
        auto* buffer = new QBuffer(job);
        buffer->setData(m_page);
        job->reply(QByteArrayLiteral("text/html;charset=utf-8"), buffer);
    }

private:
    QByteArray m_page;
};

} // namespace

int main(int argc, char* argv[]) {
    QWebEngineUrlScheme scheme("skyloft");
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
    scheme.setFlags(QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::LocalScheme);
    QWebEngineUrlScheme::registerScheme(scheme);
    QApplication app(argc, argv);

    int windows = 1;
    const QStringList args = app.arguments();
    if (const qsizetype at = args.indexOf(QStringLiteral("--windows")); at >= 0)
        windows = std::max(1, args.value(at + 1).toInt());
    const bool hold = args.contains(QStringLiteral("--windows"));

    QFile file(QStringLiteral(SKYLOFT_BENCH_HOME_PAGE));
    if (!file.open(QIODevice::ReadOnly))
        return 2;
    QWebEngineProfile profile(QStringLiteral("Default"));
    PageHandler handler(file.readAll());
    profile.installUrlSchemeHandler(QByteArrayLiteral("skyloft"), &handler);

    std::vector<std::unique_ptr<QWebEngineView>> views;
    int loaded = 0;
    for (int i = 0; i < windows; ++i) {
        auto view = std::make_unique<QWebEngineView>();
        view->setPage(new QWebEnginePage(&profile, view.get()));
        view->resize(800, 600);
        QObject::connect(view->page(), &QWebEnginePage::loadFinished, &app, [&](bool) {
            if (++loaded != windows)
                return;
            std::printf(hold ? "ready\n" : "loaded\n");
            std::fflush(stdout);
            if (!hold)
                QApplication::quit();
        });
        view->show();
        view->load(QUrl(QStringLiteral("skyloft://home/")));
        views.push_back(std::move(view));
    }
    return app.exec();
}
