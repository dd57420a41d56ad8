// The keeper of the frame's windows on scripted engines: what it writes and
// when, the closed windows it brings back, and a restore that loads the
// active window first and the others only when the user goes to them.

#include "TestMain.h"

#include "ScriptedEngine.h"
#include "browser/frmBrowser.h"
#include "settings/SessionState.h"
#include "settings/SettingsStore.h"
#include "shell/RestoreOffer.h"
#include "shell/SessionKeeper.h"
#include "shell/frmMain.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>

namespace {

ScriptedEngine* engineOf(QMdiSubWindow* sub) {
    auto* window = qobject_cast<frmBrowser*>(sub->widget());
    return window ? qobject_cast<ScriptedEngine*>(&window->engine()) : nullptr;
}

// The browser windows, in the order they were made.
QList<QMdiSubWindow*> windows(frmMain& frame) {
    QList<QMdiSubWindow*> browsers = frame.mdiArea()->subWindowList(QMdiArea::CreationOrder);
    browsers.removeIf([](QMdiSubWindow* sub) { return !engineOf(sub); });
    return browsers;
}

// What the store holds on the disk now, as the next run reads it.
QStringList storedAddresses(const TestProfile& profile) {
    SettingsStore disk(profile.settings().filePath());
    QStringList addresses;
    for (const KeptWindow& window : SessionState::read(disk).state.windows)
        addresses << window.address;
    return addresses;
}

void key(frmMain& frame, Qt::Key key, Qt::KeyboardModifiers modifiers) {
    QTest::keyClick(frame.windowHandle(), key, modifiers);
}

} // namespace

class tst_sessionkeeper : public QObject {
    Q_OBJECT

private slots:
    void burstIsWrittenOnceItIsOver();
    void closedWindowsComeBackMostRecentFirst();
    void restoreLoadsTheActiveWindowFirst();
};

// A burst of completed navigations writes nothing while it lasts, and the
// state after it once it is over.
void tst_sessionkeeper::burstIsWrittenOnceItIsOver() {
    TestProfile profile;
    auto frame = showScriptedFrame(false);
    SessionKeeper keeper(testRoot(), *frame);
    keeper.start();
    for (int i = 0; i < 3; ++i)
        frame->OpenBrowserWindow();
    QTRY_COMPARE_WITH_TIMEOUT(storedAddresses(profile).size(), 3, 10000);

    QStringList expected;
    const QList<QMdiSubWindow*> subs = windows(*frame);
    for (int i = 0; i < 300; ++i) {
        ScriptedEngine* engine = engineOf(subs.at(i % 3));
        engine->urlAnswer = QStringLiteral("http://burst.example/%1").arg(i);
        emit engine->navigateComplete(engine->urlAnswer);
    }
    // The site list shows itself with the first completed navigation.
    for (QMdiSubWindow* sub : frame->mdiArea()->subWindowList(QMdiArea::StackingOrder))
        if (ScriptedEngine* engine = engineOf(sub))
            expected << engine->urlAnswer;
    QCOMPARE(storedAddresses(profile), QStringList(3, QStringLiteral("http://scripted.example/")));
    QTRY_COMPARE_WITH_TIMEOUT(storedAddresses(profile), expected, 10000);
}

// Twelve windows closed: File > Reopen Closed Window (Ctrl+Shift+T) brings
// back the last ten, most recent first, then has nothing left.
void tst_sessionkeeper::closedWindowsComeBackMostRecentFirst() {
    TestProfile profile;
    auto frame = showScriptedFrame(false);
    SessionKeeper keeper(testRoot(), *frame);
    keeper.start();
    QVERIFY(!frame->mnuFileReopenClosed->isEnabled());
    for (int i = 0; i < 12; ++i) {
        frame->OpenBrowserWindow();
        engineOf(windows(*frame).constLast())->urlAnswer =
            QStringLiteral("http://closed.example/%1").arg(i);
    }
    for (QMdiSubWindow* sub : windows(*frame))
        sub->close();
    QTRY_VERIFY(windows(*frame).isEmpty());
    QVERIFY(frame->mnuFileReopenClosed->isEnabled());

    for (int i = 11; i >= 2; --i) {
        key(*frame, Qt::Key_T, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(windows(*frame).size(), 12 - i);
        QCOMPARE(engineOf(windows(*frame).constLast())->calls,
                 QStringList{QStringLiteral("navigate http://closed.example/%1").arg(i)});
    }
    QVERIFY(!frame->mnuFileReopenClosed->isEnabled());
    key(*frame, Qt::Key_T, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(windows(*frame).size(), 10);
}

// After a run that did not end, the offer counts the kept windows; Restore
// (Alt+R) loads the active one at once, opens the others once its page has
// loaded, and loads each of those when it is activated.
void tst_sessionkeeper::restoreLoadsTheActiveWindowFirst() {
    TestProfile profile;
    SessionState kept;
    for (const char* name : {"a", "b", "c"})
        kept.windows.append({QStringLiteral("http://%1.example/").arg(QLatin1String(name)),
                             QString::fromLatin1(name), QByteArray(), QRect(10, 10, 300, 200),
                             KeptWindow::Show::Normal, 1.0});
    kept.windows.last().show = KeptWindow::Show::Maximized;
    kept.active = 2;
    QVERIFY(kept.write(profile.settings(), true));

    auto frame = showScriptedFrame(false);
    SessionKeeper keeper(testRoot(), *frame);
    keeper.start();
    QVERIFY(keeper.offer());
    QTRY_VERIFY(keeper.offer()->isVisible());
    QVERIFY(keeper.offer()->restoreButton()->text().contains(QLatin1Char('3')));
    QVERIFY(windows(*frame).isEmpty());

    key(*frame, Qt::Key_R, Qt::AltModifier);
    QTRY_VERIFY(!keeper.offer());
    QCOMPARE(windows(*frame).size(), 1);
    ScriptedEngine* active = engineOf(windows(*frame).constFirst());
    QCOMPARE(active->calls, QStringList{QStringLiteral("navigate http://c.example/")});

    emit active->progressChange(-1, 100);
    QTRY_COMPARE(windows(*frame).size(), 3);
    QCOMPARE(frame->mdiArea()->currentSubWindow(), windows(*frame).constFirst());
    QVERIFY(windows(*frame).constFirst()->isMaximized());
    for (QMdiSubWindow* sub : windows(*frame).mid(1))
        QCOMPARE(engineOf(sub)->calls, QStringList());

    key(*frame, Qt::Key_F6, Qt::ControlModifier);
    QMdiSubWindow* next = frame->mdiArea()->currentSubWindow();
    QVERIFY(next != windows(*frame).constFirst());
    QCOMPARE(engineOf(next)->calls.size(), 1);
    QVERIFY(engineOf(next)->calls.constFirst().startsWith(QStringLiteral("navigate http://")));
}

SKYLOFT_TEST_MAIN(tst_sessionkeeper)
#include "tst_sessionkeeper.moc"
