#include "TestMain.h"

#include "BrowserWindowProbe.h"
#include "ScriptedEngine.h"
#include "shell/Twips.h"

#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QSet>
#include <QSignalSpy>

#include <memory>

// The browser window's own logic, driven by a scripted engine: layout,
// load sequence, busy ticks and caption rule, activity pictures, toolbar
// commands and the resize rule.
class tst_browserwindow : public QObject {
    Q_OBJECT

private:
    struct Window {
        QPointer<frmBrowser> window;
        ScriptedEngine* engine;
        BrowserWindowProbe probe;
    };
    // A window with a scripted engine; shown (and so loaded) unless asked.
    Window open(const QString& startingAddress, bool show = true) {
        auto* engine = new ScriptedEngine;
        auto* window = new frmBrowser(engine);
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->StartingAddress = startingAddress;
        m_windows.append(window);
        if (show) {
            window->show();
            [&] { QVERIFY(QTest::qWaitForWindowExposed(window)); }();
        }
        return {window, engine, BrowserWindowProbe(window)};
    }
    static QRect twips(double l, double t, double w, double h) {
        return Twips::toPixels(l, t, w, h);
    }

    QList<QPointer<frmBrowser>> m_windows;

private slots:
    void cleanup() {
        for (const QPointer<frmBrowser>& w : std::as_const(m_windows))
            delete w.data();
        m_windows.clear();
    }

    void controlsStartAtTheirDesignPlaces() {
        Window w = open(QString(), false);
        const int full = Twips::toPixels(5220);
        QCOMPARE(w.window->size(), QSize(full, full));
        QCOMPARE(w.probe.toolbar()->geometry(), QRect(0, 0, full, Twips::toPixels(750)));
        QCOMPARE(w.probe.addressBand()->geometry(),
                 QRect(0, Twips::toPixels(750), full, Twips::toPixels(1095)));
        QCOMPARE(w.probe.addressLabel()->geometry(), twips(0, 0, 2715, 255));
        QCOMPARE(w.probe.addressBox()->geometry(), twips(0, 240, 3795, 315));
        QCOMPARE(w.probe.engineArea()->geometry(), twips(0, 1440, 5160, 3720));
        QCOMPARE(w.probe.progressBar()->geometry(), twips(0, 1320, 3855, 255));
        for (int i = 0; i < 3; ++i)
            QCOMPARE(w.probe.picture(i)->geometry(), twips(4080, 1080, 495, 495));
        QCOMPARE(w.probe.addressLabel()->text(), QStringLiteral("&Address:"));
        QCOMPARE(w.probe.addressLabel()->buddy(), w.probe.addressBox());
        QVERIFY(w.probe.addressBox()->isEditable());
        QCOMPARE(w.probe.progressBar()->minimum(), 0);
        QCOMPARE(w.probe.progressBar()->maximum(), 100);
        QCOMPARE(w.probe.timer()->interval(), 5);
        QVERIFY(!w.probe.timer()->isActive());
    }

    void toolbarHasSixButtonsWithTheirWords() {
        Window w = open(QString(), false);
        QCOMPARE(w.probe.toolbar()->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
        QCOMPARE(w.probe.toolbar()->iconSize(), QSize(24, 24));
        const QStringList keys{QStringLiteral("Back"), QStringLiteral("Forward"),
                               QStringLiteral("Stop"), QStringLiteral("Refresh"),
                               QStringLiteral("Home"), QStringLiteral("Search")};
        const QList<QAction*> buttons = w.probe.toolbar()->actions();
        QCOMPARE(buttons.size(), keys.size());
        for (int i = 0; i < keys.size(); ++i) {
            QCOMPARE(buttons[i]->data().toString(), keys[i]);
            QCOMPARE(buttons[i]->text(), keys[i]);
            QCOMPARE(buttons[i]->toolTip(), keys[i]);
            QVERIFY2(!buttons[i]->icon().pixmap(24, 24).isNull(), qPrintable(keys[i]));
        }
    }

    // Picture 0 has the red lamp lit, 1 the amber, 2 the green; 16 colours.
    void activityPicturesAreTrafficLights() {
        Window w = open(QString(), false);
        const QPoint lamps[] = {{15, 6}, {15, 15}, {15, 25}};
        for (int i = 0; i < 3; ++i) {
            const QImage image = w.probe.picture(i)->pixmap().toImage();
            QCOMPARE(image.size(), QSize(32, 32));
            QSet<QRgb> colours;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    colours.insert(image.pixel(x, y));
            QVERIFY(colours.size() <= 16);
            for (int lamp = 0; lamp < 3; ++lamp) {
                const QColor colour = image.pixelColor(lamps[lamp]);
                QCOMPARE(colour.value() > 180, lamp == i);
            }
        }
        QVERIFY(w.probe.picture(0)->pixmap().toImage().pixelColor(lamps[0]).red() > 200);
        QVERIFY(w.probe.picture(2)->pixmap().toImage().pixelColor(lamps[2]).green() > 200);
    }

    void emptyStartingAddressLoadsNothing() {
        Window w = open(QString());
        QCOMPARE(w.probe.addressBox()->currentText(), QStringLiteral("loading"));
        QCOMPARE(w.probe.addressBox()->count(), 0);
        QCOMPARE(w.probe.caption(), QString());
        QVERIFY(!w.probe.timer()->isActive());
        QVERIFY(w.engine->calls.isEmpty());
        QCOMPARE(w.probe.shownPicture(), -1);
        QVERIFY(!w.probe.progressBar()->isHidden());
        QCOMPARE(w.probe.progressBar()->value(), 0);
    }

    void startingAddressIsLoadedOnFirstShow() {
        const QString address = QStringLiteral("example.org/start");
        Window w = open(address, false);
        QVERIFY(w.engine->calls.isEmpty());
        w.window->show();
        QCOMPARE(w.engine->calls, QStringList{QStringLiteral("navigate ") + address});
        QCOMPARE(w.probe.addressBox()->currentText(), address);
        QCOMPARE(w.probe.addressBox()->count(), 1);
        QCOMPARE(w.probe.addressBox()->itemText(0), address);
        QVERIFY(w.probe.timer()->isActive());
        // The address box moves under the label.
        QCOMPARE(w.probe.addressBox()->pos(), twips(50, 270, 0, 0).topLeft());
        // Showing again does not load again.
        w.window->hide();
        w.window->show();
        QCOMPARE(w.engine->calls.size(), 1);
    }

    void busyTicksAdvanceThePictureNumber_data() {
        QTest::addColumn<int>("ticks");
        for (int n : {1, 2, 3, 4, 5, 6, 7, 100})
            QTest::addRow("%d ticks", n) << n;
    }
    void busyTicksAdvanceThePictureNumber() {
        QFETCH(int, ticks);
        Window w = open(QStringLiteral("http://a.example/"));
        w.probe.timer()->stop(); // the test ticks by hand
        w.engine->busyAnswer = true;
        w.probe.tick(ticks);
        QCOMPARE(w.probe.busyFrame(), ticks % 3);
        QCOMPARE(w.probe.caption(), QStringLiteral("Working..."));
    }

    void busyTimerRunsUntilTheEngineIsDone() {
        Window w = open(QStringLiteral("http://a.example/"));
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
        QTest::newRow("plugin ending in ra") << "plugin://camera" << page << audio;
        QTest::newRow("other text") << "http://a.example/" << page << page;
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
        Window w = open(QString());
        w.probe.addressBox()->setEditText(boxText);
        w.engine->nameAnswer = locationName;
        w.engine->busyAnswer = false;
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
        for (int frame = 0; frame < 3; ++frame) {
            QTest::addRow("progress 1, frame %d", frame) << frame << 1 << 100 << frame << false;
            QTest::addRow("progress 0, frame %d", frame) << frame << 0 << 100 << 2 << true;
            QTest::addRow("progress -1, frame %d", frame) << frame << -1 << 100 << 2 << true;
        }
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
        Window w = open(QString());
        w.engine->busyAnswer = true;
        w.probe.tick(busyFrame);
        QCOMPARE(w.probe.busyFrame(), busyFrame);
        // Start from another picture, so that every other one must be hidden.
        w.probe.progressChange(1, 100);
        w.probe.progressChange(progress, progressMax);
        QCOMPARE(w.probe.shownPicture(), picture);
        QCOMPARE(w.probe.progressBar()->isHidden(), barHidden);
        QCOMPARE(w.probe.progressBar()->value(), 0);
    }

    void progressBarStaysHiddenForGood() {
        Window w = open(QStringLiteral("http://a.example/"));
        w.probe.progressChange(40, 100);
        QVERIFY(!w.probe.progressBar()->isHidden());
        w.probe.progressChange(0, 100);
        QVERIFY(w.probe.progressBar()->isHidden());
        // The next page loads: pictures follow the ticks, the bar stays away.
        w.engine->busyAnswer = true;
        w.probe.tick();
        w.probe.progressChange(10, 100);
        QCOMPARE(w.probe.shownPicture(), w.probe.busyFrame());
        QVERIFY(w.probe.progressBar()->isHidden());
        w.probe.progressChange(-1, 100);
        QCOMPARE(w.probe.shownPicture(), 2);
        QVERIFY(w.probe.progressBar()->isHidden());
    }

    void stopEndsTheTimerAndNamesThePage_data() {
        QTest::addColumn<QString>("locationName");
        QTest::addColumn<QString>("caption");
        QTest::newRow("name read")
            << QStringLiteral("Half Loaded") << QStringLiteral("Half Loaded");
        QTest::newRow("name cannot be read") << QString() << QStringLiteral("Working...");
    }
    void stopEndsTheTimerAndNamesThePage() {
        QFETCH(QString, locationName);
        QFETCH(QString, caption);
        Window w = open(QStringLiteral("http://a.example/x.ram"));
        w.engine->busyAnswer = true;
        w.engine->nameAnswer = locationName;
        w.probe.tick();
        w.probe.clickButton(w.probe.button(QStringLiteral("Stop")));
        QVERIFY(!w.probe.timer()->isActive());
        QCOMPARE(w.engine->calls.last(), QStringLiteral("stop"));
        // LocationName at once; the caption rule (which would say "Real
        // Audio" for this box text) does not run.
        QCOMPARE(w.probe.caption(), caption);
        QTest::qWait(50);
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
        QTest::newRow("unknown key") << "back"
                                     << "";
    }
    void everyToolbarKeyEnablesTheTimer() {
        QFETCH(QString, key);
        QFETCH(QString, call);
        Window w = open(QString());
        // The scripted command has no effect, as when it fails: the engine
        // never becomes busy.
        QAction foreign(key);
        foreign.setData(key);
        QAction* button = w.probe.button(key);
        w.probe.clickButton(button ? button : &foreign);
        QVERIFY(w.probe.timer()->isActive());
        QCOMPARE(w.engine->calls, call.isEmpty() ? QStringList() : QStringList{call});
        // The first tick finds the engine idle and names the window.
        w.probe.tick();
        QVERIFY(!w.probe.timer()->isActive());
        QCOMPARE(w.probe.caption(), w.engine->nameAnswer);
    }

    void toolbarButtonsAreClickable() {
        Window w = open(QString());
        QWidget* backButton =
            w.probe.toolbar()->widgetForAction(w.probe.button(QStringLiteral("Back")));
        QVERIFY(backButton);
        QTest::mouseClick(backButton, Qt::LeftButton);
        QCOMPARE(w.engine->calls, QStringList{QStringLiteral("goBack")});
        QVERIFY(w.probe.timer()->isActive());
    }

    void downloadCompleteNamesTheWindow() {
        Window w = open(QString());
        w.engine->nameAnswer = QStringLiteral("Loaded");
        w.probe.downloadComplete();
        QCOMPARE(w.probe.caption(), QStringLiteral("Loaded"));
        w.engine->nameAnswer = QString();
        w.probe.downloadComplete();
        QCOMPARE(w.probe.caption(), QStringLiteral("Loaded"));
    }

    void resizeRule_data() {
        QTest::addColumn<int>("heightOverBands"); // pixels over address box + 1500 twips
        QTest::addColumn<bool>("minimised");
        QTest::newRow("roomy") << 200 << false;
        QTest::newRow("one pixel") << 1 << false;
        QTest::newRow("exactly zero") << 0 << false;
        QTest::newRow("below zero") << -40 << false;
        QTest::newRow("minimised") << 200 << true;
    }
    void resizeRule() {
        QFETCH(int, heightOverBands);
        QFETCH(bool, minimised);
        Window w = open(QString());
        w.window->showNormal();
        w.window->resize(500, 400);
        QTRY_COMPARE(w.window->size(), QSize(500, 400));
        const QRect engineBefore = w.probe.engineArea()->geometry();
        const QRect boxBefore = w.probe.addressBox()->geometry();
        if (minimised) {
            w.window->showMinimized();
            QTRY_VERIFY(w.window->isMinimized());
        }
        const int boxHeight = w.probe.addressBox()->height();
        const int bands = Twips::toPixels(Twips::fromPixels(boxHeight) + 1500);
        const int frameExtra = w.window->frameGeometry().height() - w.window->height();
        w.window->resize(420, bands + heightOverBands - frameExtra);
        w.probe.resizeRule();

        if (minimised) {
            QCOMPARE(w.probe.engineArea()->geometry(), engineBefore);
            QCOMPARE(w.probe.addressBox()->geometry(), boxBefore);
            return;
        }
        const double outer = Twips::fromPixels(w.window->frameGeometry().height());
        const double expected = outer - Twips::fromPixels(boxHeight) - 1500;
        const QRect engine = w.probe.engineArea()->geometry();
        QCOMPARE(engine.topLeft(), twips(0, 1440, 0, 0).topLeft());
        QCOMPARE(engine.width(), 420);
        QCOMPARE(engine.height(), std::max(0, Twips::toPixels(expected)));
        QCOMPARE(engine.height(), std::max(0, heightOverBands));
        // The address box spans the window from left 50, so it reaches past
        // the right edge by as much.
        QCOMPARE(w.probe.addressBox()->geometry(),
                 QRect(twips(50, 270, 0, 0).topLeft(), QSize(420, boxHeight)));
        QCOMPARE(w.probe.toolbar()->width(), 420);
        QCOMPARE(w.probe.addressBand()->width(), 420);
    }

    void resizeRuleInAChildWindowUsesItsOuterHeight() {
        QMdiArea area;
        area.resize(900, 700);
        area.show();
        QVERIFY(QTest::qWaitForWindowExposed(&area));
        Window w = open(QString(), false);
        QMdiSubWindow* sub = area.addSubWindow(w.window);
        sub->show();
        sub->resize(600, 500);
        QTRY_COMPARE(sub->size(), QSize(600, 500));
        const double expected =
            Twips::fromPixels(500) - Twips::fromPixels(w.probe.addressBox()->height()) - 1500;
        QCOMPARE(w.probe.engineArea()->height(), Twips::toPixels(expected));
        QCOMPARE(w.probe.engineArea()->width(), w.window->width());
        QVERIFY(w.window->width() < 600); // the inner width, without borders
    }

    void labelAndAddressBoxStayVisible() {
        Window w = open(QStringLiteral("http://a.example/"));
        w.probe.progressChange(0, 100); // the green picture is up
        const QPoint label = w.probe.addressLabel()->geometry().center();
        QCOMPARE(w.window->childAt(w.probe.addressBand()->mapTo(w.window, label)),
                 w.probe.addressLabel());
        const QPoint box = w.probe.addressBox()->mapTo(w.window, QPoint(10, 5));
        QVERIFY(w.probe.addressBox()->isAncestorOf(w.window->childAt(box)));
        // The picture lies over the engine's area where they overlap.
        const QPoint picture = w.probe.picture(2)->mapTo(w.window, QPoint(16, 28));
        QCOMPARE(w.window->childAt(picture), w.probe.picture(2));
    }

    void altAMovesTheFocusToTheAddressBox() {
        Window w = open(QString());
        w.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.window));
        w.probe.engineArea()->setFocusPolicy(Qt::StrongFocus);
        w.probe.engineArea()->setFocus();
        QTest::keyClick(w.window, Qt::Key_A, Qt::AltModifier);
        QTRY_VERIFY(w.probe.addressBox()->hasFocus());
    }

    void enterNavigatesOnceEvenWhenTheTextIsListed() {
        Window w = open(QStringLiteral("http://a.example/"));
        w.engine->calls.clear();
        QLineEdit* edit = w.probe.addressBox()->lineEdit();
        // The text equals the only entry of the list.
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(w.engine->calls, QStringList{QStringLiteral("navigate http://a.example/")});
        QCOMPARE(w.probe.addressBox()->count(), 1);
        // Typing adds nothing to the list.
        edit->clear();
        QTest::keyClicks(edit, QStringLiteral("b.example"));
        QTest::keyClick(edit, Qt::Key_Enter);
        QCOMPARE(w.engine->calls.last(), QStringLiteral("navigate b.example"));
        QCOMPARE(w.probe.addressBox()->count(), 1);
    }

    void closingDestroysTheWindowAndItsEngine() {
        Window w = open(QStringLiteral("http://a.example/"));
        QPointer<BrowserEngine> engine = w.engine;
        QPointer<QWidget> area = w.probe.engineArea();
        w.window->close();
        QTRY_VERIFY(!w.window);
        QVERIFY(!engine);
        QVERIFY(!area);
    }
};

SKYLOFT_TEST_MAIN(tst_browserwindow)
#include "tst_browserwindow.moc"
