// The yardstick for the browser's own cost: a bare Qt WebEngine program with
// a multiple-document frame (one QMainWindow, one QMdiArea, one maximised
// QWebEngineView per page, at the size Skyloft's frame opens with), that
// opens the same built-in home page the same way (a disk profile, the same
// URL scheme and handler), and nothing else. The engine runs as Qt WebEngine
// sets it up by default.
//
// Built a second time as bare_splash, it first shows the splash every start
// of Skyloft shows before its frame (the program's own splash window, shown
// and painted, closed as the frame is shown): the least a start that shows
// the splash can cost.
//
//   bare_browser                    load the home page, say "loaded", quit
//   bare_browser --hold [address]…  the home page and one more view per
//                                   address; say "ready" once all loaded

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QTimer>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>
#include <QWebEngineView>

#ifdef SKYLOFT_YARDSTICK_SPLASH
#include "shell/frmSplash.h"

#include <QPointer>
#endif

#include <cstdio>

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

// How long the program settles after its last load before it says "ready".
constexpr int kSettleMs = 4000;

} // namespace

int main(int argc, char* argv[]) {
    QWebEngineUrlScheme scheme("skyloft");
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
    scheme.setFlags(QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::LocalScheme);
    QWebEngineUrlScheme::registerScheme(scheme);
    QApplication app(argc, argv);
#ifdef SKYLOFT_YARDSTICK_SPLASH
    // Painted before anything else is built, as in Skyloft's start-up.
    QPointer<frmSplash> splash = new frmSplash;
    splash->show();
    if (!splash->painted())
        splash->repaint();
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
#endif

    const QStringList args = app.arguments();
    const bool hold = args.contains(QStringLiteral("--hold"));
    QStringList addresses{QStringLiteral("skyloft://home/")};
    if (hold)
        addresses += args.mid(args.indexOf(QStringLiteral("--hold")) + 1);

    QFile file(QStringLiteral(SKYLOFT_BENCH_HOME_PAGE));
    if (!file.open(QIODevice::ReadOnly))
        return 2;
    QWebEngineProfile profile(QStringLiteral("Default"));
    PageHandler handler(file.readAll());
    profile.installUrlSchemeHandler(QByteArrayLiteral("skyloft"), &handler);

    QMainWindow frame;
    auto* mdi = new QMdiArea(&frame);
    frame.setCentralWidget(mdi);
    // Skyloft's frame opens 6500 twips square (1440 twips an inch).
    const double dpi = frame.screen() ? frame.screen()->logicalDotsPerInch() : 96;
    const int side = qRound(6500 * dpi / 1440);
    frame.resize(side, side);
#ifdef SKYLOFT_YARDSTICK_SPLASH
    if (splash)
        splash->close();
#endif
    frame.show();

    qsizetype loaded = 0;
    for (const QString& address : addresses) {
        auto* view = new QWebEngineView;
        view->setPage(new QWebEnginePage(&profile, view));
        view->setAttribute(Qt::WA_DeleteOnClose);
        QObject::connect(view->page(), &QWebEnginePage::loadFinished, &app, [&](bool) {
            if (++loaded != addresses.size())
                return;
            if (!hold) {
                std::printf("loaded\n");
                std::fflush(stdout);
                QApplication::quit();
                return;
            }
            QTimer::singleShot(kSettleMs, [] {
                std::printf("ready\n");
                std::fflush(stdout);
            });
        });
        mdi->addSubWindow(view)->showMaximized();
        view->load(QUrl(address));
    }
    return app.exec();
}
