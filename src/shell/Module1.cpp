#include "shell/Module1.h"

#include "shell/frmMain.h"
#include "shell/frmSplash.h"

#include <QApplication>
#include <QPointer>

Module1::Module1() = default;
Module1::~Module1() = default;

void Module1::Main() {
    QPointer<frmSplash> splash = new frmSplash();
    splash->show();
    // Building the frame and the first engine does not return to the event
    // loop, so the splash must be painted now or it stays blank.
    splash->repaint();
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);

    m_frame = std::make_unique<frmMain>();
    m_frame->MDIForm_Load();

    if (splash)
        splash->close();
    m_frame->show();

    // The program ends with the frame; dialogs left open outside it go too.
    QObject::connect(m_frame.get(), &frmMain::unloaded, qApp, [] {
        QMetaObject::invokeMethod(qApp, &QApplication::closeAllWindows, Qt::QueuedConnection);
        QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    });
    // Ended from outside (session end, SIGTERM): still save as on a close.
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, m_frame.get(),
                     &frmMain::runExitSequence);
}
