/*
 * Gives each test its own profile, frame and browser windows, while the server lives as long as
 * the fixture. Windows are opened through the shared test root and watched through
 * BrowserWindowProbe. endTest() closes the windows first, then drops the frame, and lets the
 * profile go last, when no browser window is left to use it.
 */
#include "BrowserFixture.h"

#include "BrowserWindowProbe.h"
#include "FrontDoor.h"
#include "PageFrame.h"
#include "RecordedPrompts.h"
#include "SiteListTools.h"
#include "TestRoot.h"
#include "WaitUntil.h"
#include "browser/frmBrowser.h"
#include "browser/realaudio1.h"
#include "shell/frmMain.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

BrowserFixture::BrowserFixture() : m_server(std::make_unique<HttpServer>()) {}

BrowserFixture::~BrowserFixture() = default;

QString BrowserFixture::resolve(const QString& target) const {
    return target.startsWith(QLatin1Char('/')) ? address(target) : target;
}

void BrowserFixture::startTest() {
    m_profile = std::make_unique<TestProfile>();
    prompts.clear();
}

void BrowserFixture::closeAudioWindow() {
    // A window held in an MDI sub-window has that as its parent, and it is the outer one that is
    // closed.
    if (realaudio1* audio = testRoot().existingAudioWindow())
        (audio->parentWidget() ? audio->parentWidget() : audio)->close();
}

void BrowserFixture::endTest() {
    closeAudioWindow();
    SiteListTools::destroySharedList();
    SiteListTools::destroyBrowserWindows();
    m_frame.reset();
    // The comma expression runs pending deleteLater() deletions on every try and then tests
    // whether a window is left. On a time-out the macro returns here, with the profile still in
    // place.
    QTRY_VERIFY((QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete),
                 browserWindows().isEmpty()));
    m_profile.reset();
}

frmMain* BrowserFixture::openFrame() {
    m_frame = showPageFrame();
    // QFAIL would return without a value, which this function cannot do. The failure is recorded
    // instead and the caller gets null.
    if (!m_frame)
        QTest::qFail("the frame was never shown", __FILE__, __LINE__);
    return m_frame.get();
}

QList<frmBrowser*> BrowserFixture::browserWindows() {
    return SiteListTools::browserWindows();
}

QList<frmBrowser*> BrowserFixture::framedWindows() const {
    QList<frmBrowser*> found;
    if (m_frame) {
        // Creation order does not change when another window is activated. Sub-windows that hold
        // something other than a browser are passed over.
        for (QMdiSubWindow* sub : m_frame->mdiArea()->subWindowList(QMdiArea::CreationOrder))
            if (auto* window = qobject_cast<frmBrowser*>(sub->widget()))
                found.append(window);
    }
    return found;
}

frmBrowser* BrowserFixture::openWindow(const QString& target, bool answerYes) {
    auto* window = new frmBrowser(testRoot());
    // The prompts are replaced before the window is shown, so a question raised by the very first
    // page is already answered and recorded.
    recordPrompts(BrowserWindowProbe(window).plugins(), answerYes);
    window->StartingAddress = resolve(target);
    window->showModeless();
    return window;
}

void BrowserFixture::typeAddress(frmBrowser* window, const QString& text, bool enter) {
    // If the text cannot be typed, the check returns from here and Enter is not pressed.
    QVERIFY(FrontDoor::typeAddress(BrowserWindowProbe(window).addressBox(), text));
    if (enter)
        FrontDoor::key(window, Qt::Key_Return);
}

void BrowserFixture::recordPrompts(PluginLauncher& launcher, bool answerYes) {
    launcher.setPrompts(std::make_unique<RecordedPrompts>(answerYes, &prompts));
}

frmBrowser* BrowserFixture::openLoaded(const QString& target, const QString& title,
                                       bool answerYes) {
    frmBrowser* window = openWindow(target, answerYes);
    waitLoaded(window, title);
    return window;
}

bool BrowserFixture::idle(frmBrowser* window) {
    BrowserWindowProbe probe(window);
    return !probe.timer()->isActive() && !probe.engine()->busy();
}

bool BrowserFixture::waitLoaded(frmBrowser* window, const QString& title, int timeoutMs) {
    BrowserWindowProbe probe(window);
    // Both must hold at the same moment: a window is also idle before its load begins, and a title
    // can arrive while the page is still loading.
    if (waitUntil([&] { return probe.caption() == title && idle(window); }, timeoutMs))
        return true;
    qWarning("%s did not load as %s; the caption is %s, %s",
             qPrintable(probe.engine()->locationURL()), qPrintable(title),
             qPrintable(probe.caption()), idle(window) ? "idle" : "busy");
    return false;
}
