/*
 * Sets the scripted engine's answers, makes the window react by ticks, engine signals or toolbar
 * clicks, and reads the result through w.probe. At each tick the window asks the engine whether it
 * is busy: if so, it advances the picture number and shows "Working..."; if not, it stops the
 * timer and names itself by the caption rule. Most checks tick by hand and let no events run in
 * between, so that the real timer cannot add ticks of its own.
 */
#include "TestMain.h"

#include "FrontDoor.h"
#include "Quiet.h"
#include "ScriptedWindow.h"

#include <limits>

// The browser window's busy timer with its caption rule, the activity
// pictures and the toolbar commands, driven by a scripted engine.
class tst_browserbusy : public QObject {
    Q_OBJECT

    // A mouse click on the toolbar button with this key.
    static bool clickButton(const ScriptedWindow& w, const QString& key) {
        // The key belongs to the action, but a mouse click needs a widget, so the toolbar is asked
        // for the button that stands for the action.
        return FrontDoor::click(w.probe.toolbar()->widgetForAction(w.probe.button(key)));
    }

private slots:
    void busyTicksAdvanceThePictureNumber_data() {
        QTest::addColumn<int>("ticks");
        // The numbers go past two full rounds of three pictures; 100 ticks end on picture 1, as
        // 100 % 3 is 1.
        for (int n : {1, 2, 3, 4, 5, 6, 7, 100})
            QTest::addRow("%d ticks", n) << n;
    }
    void busyTicksAdvanceThePictureNumber() {
        QFETCH(int, ticks);
        ScriptedWindow w(QStringLiteral("http://a.example/"));
        w.probe.timer()->stop(); // the test ticks by hand
        w.engine->busyAnswer = true;
        // Four ticks, for example, take the number through 1, 2, 0 and 1.
        w.probe.tick(ticks);
        QCOMPARE(w.probe.busyFrame(), ticks % 3);
        QCOMPARE(w.probe.caption(), QStringLiteral("Working..."));
    }

    void busyTimerRunsUntilTheEngineIsDone() {
        // This test leaves the ticking to the real timer, which runs while the waits below process
        // events.
        ScriptedWindow w(QStringLiteral("http://a.example/"));
        w.engine->busyAnswer = true;
        QTRY_COMPARE(w.probe.caption(), QStringLiteral("Working..."));
        QVERIFY(w.probe.timer()->isActive());
        w.engine->busyAnswer = false;
        QTRY_VERIFY(!w.probe.timer()->isActive());
        QCOMPARE(w.probe.caption(), w.engine->nameAnswer);
    }

    void captionRule_data() {
        QTest::addColumn<QString>("boxText");
        QTest::addColumn<QString>("locationName");
        QTest::addColumn<QString>("caption");
        const QString page = QStringLiteral("The Page");
        const QString audio = QStringLiteral("Real Audio");
        const QString plugin = QStringLiteral("Plugin");
        QTest::newRow("ends in ra") << "http://a.example/x.ra" << page << audio;
        QTest::newRow("ends in ram") << "http://a.example/x.ram" << page << audio;
        QTest::newRow("ends in raw") << "http://a.example/x.raw" << page << audio;
        QTest::newRow("ends in the word camera") << "http://a.example/camera" << page << audio;
        QTest::newRow("nothing but ra") << "ra" << page << audio;
        QTest::newRow("capital RA") << "http://a.example/x.RA" << page << page;
        QTest::newRow("capital RAM") << "http://a.example/x.RAM" << page << page;
        QTest::newRow("capital RAW") << "http://a.example/x.RAW" << page << page;
        QTest::newRow("ra then a slash") << "http://a.example/x.ra/" << page << page;
        QTest::newRow("plugin address") << "plugin://abc" << page << plugin;
        QTest::newRow("plugin alone") << "plugin" << page << plugin;
        QTest::newRow("capital Plugin") << "Plugin://abc" << page << page;
        QTest::newRow("space before plugin") << " plugin://abc" << page << page;
        // Both endings and prefixes are met here, and the media ending wins.
        QTest::newRow("plugin ending in ra") << "plugin://camera" << page << audio;
        QTest::newRow("other text") << "http://a.example/" << page << page;
        // An empty name is still a name that was read, so the caption becomes empty. A null
        // string, as in the next row, means that reading failed, and the box text is shown
        // instead.
        QTest::newRow("page without a name")
            << "http://a.example/" << QStringLiteral("") << QStringLiteral("");
        QTest::newRow("name cannot be read")
            << "http://a.example/other" << QString() << "http://a.example/other";
        QTest::newRow("media even without a name")
            << "http://a.example/x.ram" << QString() << audio;
    }
    void captionRule() {
        QFETCH(QString, boxText);
        QFETCH(QString, locationName);
        QFETCH(QString, caption);
        // The braces matter: with parentheses this line would declare a function, not a window.
        ScriptedWindow w{QString()};
        // Changes the text only; it does not count as choosing an entry, so nothing is dispatched.
        w.probe.addressBox()->setEditText(boxText);
        w.engine->nameAnswer = locationName;
        w.engine->busyAnswer = false;
        // Started by hand, so that finding it stopped afterwards is the work of the tick.
        w.probe.timer()->start();
        w.probe.tick();
        QVERIFY(!w.probe.timer()->isActive());
        QCOMPARE(w.probe.caption(), caption);
    }

    void progressChangeShowsOnePicture_data() {
        QTest::addColumn<int>("busyFrame");
        QTest::addColumn<int>("progress");
        QTest::addColumn<int>("progressMax");
        QTest::addColumn<int>("picture");
        QTest::addColumn<bool>("barHidden");
        // Progress above zero shows the picture of the current frame and leaves the bar alone.
        // Zero or less shows picture 2 and hides the bar, whatever the frame is.
        for (int frame = 0; frame < 3; ++frame) {
            QTest::addRow("progress 1, frame %d", frame) << frame << 1 << 100 << frame << false;
            QTest::addRow("progress 0, frame %d", frame) << frame << 0 << 100 << 2 << true;
            QTest::addRow("progress -1, frame %d", frame) << frame << -1 << 100 << 2 << true;
        }
        // In these rows the maximum is zero or negative; the outcome still follows the sign of the
        // progress alone.
        QTest::newRow("max ignored: 1 of 0") << 1 << 1 << 0 << 1 << false;
        QTest::newRow("max ignored: 50 of -5") << 0 << 50 << -5 << 0 << false;
        QTest::newRow("max ignored: 0 of 0") << 1 << 0 << 0 << 2 << true;
        QTest::newRow("max ignored: -1 of -1") << 0 << -1 << -1 << 2 << true;
        QTest::newRow("far below zero") << 1 << std::numeric_limits<int>::min() << 100 << 2 << true;
        QTest::newRow("far above zero")
            << 2 << std::numeric_limits<int>::max() << 100 << 2 << false;
    }
    void progressChangeShowsOnePicture() {
        QFETCH(int, busyFrame);
        QFETCH(int, progress);
        QFETCH(int, progressMax);
        QFETCH(int, picture);
        QFETCH(bool, barHidden);
        ScriptedWindow w{QString()};
        w.engine->busyAnswer = true;
        // The number starts at 0, so as many busy ticks as the wanted frame lead to it, and none
        // for frame 0.
        w.probe.tick(busyFrame);
        QCOMPARE(w.probe.busyFrame(), busyFrame);
        // Start from another picture, so that every other one must be hidden.
        emit w.engine->progressChange(1, 100);
        emit w.engine->progressChange(progress, progressMax);
        QCOMPARE(w.probe.shownPicture(), picture);
        QCOMPARE(w.probe.progressBar()->isHidden(), barHidden);
        // The bar can be visible, but the progress is never written into it: even 50 leaves its
        // value at 0.
        QCOMPARE(w.probe.progressBar()->value(), 0);
    }

    // Hiding the bar is final for the window. Later progress brings the pictures back but not the
    // bar.
    void progressBarStaysHiddenForGood() {
        ScriptedWindow w(QStringLiteral("http://a.example/"));
        emit w.engine->progressChange(40, 100);
        QVERIFY(!w.probe.progressBar()->isHidden());
        emit w.engine->progressChange(0, 100);
        QVERIFY(w.probe.progressBar()->isHidden());
        // The next page loads: pictures follow the ticks, the bar stays away.
        w.engine->busyAnswer = true;
        w.probe.tick();
        emit w.engine->progressChange(10, 100);
        // One tick has made the frame 1, so this differs from picture 2, which the negative
        // progress below brings.
        QCOMPARE(w.probe.shownPicture(), w.probe.busyFrame());
        QVERIFY(w.probe.progressBar()->isHidden());
        emit w.engine->progressChange(-1, 100);
        QCOMPARE(w.probe.shownPicture(), 2);
        QVERIFY(w.probe.progressBar()->isHidden());
    }

    void stopEndsTheTimerAndNamesThePage_data() {
        QTest::addColumn<QString>("locationName");
        QTest::addColumn<QString>("caption");
        QTest::newRow("name read")
            << QStringLiteral("Half Loaded") << QStringLiteral("Half Loaded");
        // A name that cannot be read leaves the caption as the last busy tick wrote it.
        QTest::newRow("name cannot be read") << QString() << QStringLiteral("Working...");
    }
    void stopEndsTheTimerAndNamesThePage() {
        QFETCH(QString, locationName);
        QFETCH(QString, caption);
        ScriptedWindow w(QStringLiteral("http://a.example/x.ram"));
        w.engine->busyAnswer = true;
        w.engine->nameAnswer = locationName;
        // Puts "Working..." in the caption, so that the row without a name has a known text to
        // keep.
        w.probe.tick();
        QVERIFY(clickButton(w, QStringLiteral("Stop")));
        QVERIFY(!w.probe.timer()->isActive());
        // Only the last call is compared, since opening the window with an address may have left
        // calls of its own.
        QCOMPARE(w.engine->calls.last(), QStringLiteral("stop"));
        // LocationName at once; the caption rule (which would say "Real
        // Audio" for this box text) does not run.
        QCOMPARE(w.probe.caption(), caption);
        // Ten intervals with events running give a timer that was still alive ample time to show
        // itself.
        quietFor(10 * w.probe.timer()->interval(), "no busy tick rewrites the caption");
        QCOMPARE(w.probe.caption(), caption);
    }

    void everyToolbarKeyEnablesTheTimer_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("call");
        QTest::newRow("Back") << "Back"
                              << "goBack";
        QTest::newRow("Forward") << "Forward"
                                 << "goForward";
        QTest::newRow("Refresh") << "Refresh"
                                 << "refresh";
        QTest::newRow("Home") << "Home"
                              << "goHome";
        QTest::newRow("Search") << "Search"
                                << "goSearch";
        // Keys are matched with their case, so "back" is not "Back": no command is sent, yet the
        // timer starts.
        QTest::newRow("unknown key") << "back"
                                     << "";
    }
    void everyToolbarKeyEnablesTheTimer() {
        QFETCH(QString, key);
        QFETCH(QString, call);
        ScriptedWindow w{QString()};
        // The scripted command has no effect, as when it fails: the engine
        // never becomes busy. A button with a key the window has no
        // command for is made here out of the last one.
        QAction* button = w.probe.button(key);
        // No action carries the unknown key, so the lookup gives null. Changing the data of the
        // Search button turns it into one with that key.
        if (!button) {
            button = w.probe.button(QStringLiteral("Search"));
            button->setData(key);
        }
        QVERIFY(FrontDoor::click(w.probe.toolbar()->widgetForAction(button)));
        QVERIFY(w.probe.timer()->isActive());
        // The window was opened without an address, so the click's own command is the only call
        // there can be.
        QCOMPARE(w.engine->calls, call.isEmpty() ? QStringList() : QStringList{call});
        // The first tick finds the engine idle and names the window.
        w.probe.tick();
        QVERIFY(!w.probe.timer()->isActive());
        QCOMPARE(w.probe.caption(), w.engine->nameAnswer);
    }

    void downloadCompleteNamesTheWindow() {
        ScriptedWindow w{QString()};
        w.engine->nameAnswer = QStringLiteral("Loaded");
        // The name is taken straight from the signal, with no tick needed.
        emit w.engine->downloadComplete();
        QCOMPARE(w.probe.caption(), QStringLiteral("Loaded"));
        w.engine->nameAnswer = QString();
        emit w.engine->downloadComplete();
        // The second signal comes with an unreadable name, and the earlier caption has to survive
        // it.
        QCOMPARE(w.probe.caption(), QStringLiteral("Loaded"));
    }
};

SKYLOFT_TEST_MAIN(tst_browserbusy)
#include "tst_browserbusy.moc"
