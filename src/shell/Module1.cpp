#include "shell/Module1.h"

#include "browser/frmBrowser.h"
#include "common/ScalablePicture.h"
#include "engine/WebEngineShared.h"
#include "settings/SettingsStore.h"
#include "settings/StoreBackend.h"
#include "shell/AppRoot.h"
#include "shell/FrameActivation.h"
#include "shell/InstanceMessage.h"
#include "shell/SessionKeeper.h"
#include "shell/WarmUp.h"
#include "shell/frmMain.h"
#include "shell/frmSplash.h"

#include <QApplication>
#include <QImageReader>
#include <QPointer>
#include <QScreen>

Module1::Module1() = default;
// A store opened ahead that the start-up did not take is let go of while
// the application object, which its connection belongs to, still exists.
Module1::~Module1() {
    StoreModule::dropAhead();
}

void Module1::Main(const std::function<void(const char* step)>& stepDone,
                   const QStringList& addresses) {
    const auto done = [&stepDone](const char* step) {
        if (stepDone)
            stepDone(step);
    };
    QPointer<frmSplash> splash = new frmSplash();
    splash->show();
    // Building the frame and the first engine does not return to the event
    // loop, so the splash must be painted now or it stays blank. Qt's show()
    // of a splash window runs the event loop once, which paints it when the
    // window system has already exposed it; painting it again would cost the
    // start another millisecond for the same pixels.
    if (!splash->painted())
        splash->repaint();
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    done("splash shown and painted");

    // The engine is the slowest part of the start and the first window needs
    // it. Started now, its helper processes (zygotes, the GPU thread) come up
    // while the frame is built, instead of after it. While it waits for them,
    // the settings store's plug-in and database driver are loaded beside it
    // and the store the frame reads next (the composition root's, at its
    // default place) is opened; so are the image-format plug-ins loaded (the
    // menu bar's first standard icon makes Qt load every one of them to ask
    // whether it reads that icon), and the first window's pictures are
    // rendered for the screen it opens on.
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QList<PictureRequest> pictures =
        frmBrowser::firstPaintPictures(screen ? screen->devicePixelRatio() : 1.0);
    const QString store = SettingsStore::defaultPath();
    const WarmUp driver([&pictures, &store] {
        StoreModule::load();
        StoreModule::openAhead(store);
        QImageReader::supportedImageFormats();
        prerenderPictures(pictures);
    });
    m_root = std::make_unique<AppRoot>();
    m_root->engineShared();
    done("engine started");

    m_frame = std::make_unique<frmMain>(*m_root);
    m_keeper = std::make_unique<SessionKeeper>(*m_root, *m_frame);
    done("frame created");
    // Windows brought back from the last exit take the home page's place.
    m_frame->MDIForm_Load(addresses.isEmpty() && !m_keeper->restoresAtStart()
                              ? frmMain::FirstWindow::HomePage
                              : frmMain::FirstWindow::None);
    m_keeper->start();
    // The user gave these: each goes the way a typed address goes, media
    // and plug-in addresses included.
    for (const QString& address : addresses)
        m_root->openPage(address);
    done("placement (settings store opened) and first window");

    if (splash)
        splash->close();
    m_frame->show();
    done("frame shown");

    // The program ends with the frame; dialogs left open outside it go too.
    QObject::connect(m_frame.get(), &frmMain::unloaded, qApp, [] {
        QMetaObject::invokeMethod(qApp, &QApplication::closeAllWindows, Qt::QueuedConnection);
        QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    });
    // Ended from outside (session end, SIGTERM): still save as on a close.
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, m_frame.get(),
                     &frmMain::runExitSequence);
}

void Module1::openHandedOver(const InstanceMessage& message) {
    if (!m_frame)
        return;
    if (message.addresses.isEmpty())
        m_frame->OpenBrowserWindow();
    for (const QString& address : message.addresses)
        m_root->openPage(address);
    FrameActivation::bringToFront(m_frame.get(), message.activationToken);
}
