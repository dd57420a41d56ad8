/*
 * Checks a browser window against fixed expectations by building it around an engine whose calls
 * are recorded as text. Each test makes its own ScriptedWindow, acts on the window or emits an
 * engine signal, then reads the widgets through the probe and the requests through engine->calls,
 * so no state passes between tests. Design places are given in twips and compared after conversion
 * to pixels. Passing false as the second argument leaves the window unshown, which matters because
 * the first show is what starts the load.
 */
#include "TestMain.h"

#include "FrontDoor.h"
#include "ScriptedWindow.h"
#include "common/Twips.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QSet>

// The browser window's layout, load sequence and resize rule, driven by a
// scripted engine.
class tst_browserwindow : public QObject {
    Q_OBJECT

private:
    // Converts a design rectangle in twips to pixels. Callers that need a position alone pass zero
    // for width and height and take topLeft() of the result.
    static QRect twips(double l, double t, double w, double h) {
        return Twips::toPixels(l, t, w, h);
    }

private slots:
    // Reads the layout before the first show, since showing moves the address box and resizing
    // stretches the bands. At 15 twips to the pixel, the 5220 twips of the window's side come to
    // 348 pixels.
    void controlsStartAtTheirDesignPlaces() {
        ScriptedWindow w(QString(), false);
        const int full = Twips::toPixels(5220);
        QCOMPARE(w.window->size(), QSize(full, full));
        QCOMPARE(w.probe.toolbar()->geometry(), QRect(0, 0, full, Twips::toPixels(750)));
        // The band starts at 750 twips, exactly where the toolbar ends.
        QCOMPARE(w.probe.addressBand()->geometry(),
                 QRect(0, Twips::toPixels(750), full, Twips::toPixels(1095)));
        // The label's place is relative to the address band, not to the window; the visibility
        // test maps it through the band for the same reason.
        QCOMPARE(w.probe.addressLabel()->geometry(), twips(0, 0, 2715, 255));
        QCOMPARE(w.probe.addressBox()->geometry(), twips(0, 240, 3795, 315));
        QCOMPARE(w.probe.engineArea()->geometry(), twips(0, 1440, 5160, 3720));
        QCOMPARE(w.probe.progressBar()->geometry(), twips(0, 1320, 3855, 255));
        // The three pictures share one rectangle, so which one the user sees depends on which is
        // shown and not on where it lies.
        for (int i = 0; i < 3; ++i)
            QCOMPARE(w.probe.picture(i)->geometry(), twips(4080, 1080, 495, 495));
        QCOMPARE(w.probe.addressLabel()->text(), QStringLiteral("&Address:"));
        // The buddy is what makes the Alt+A of "&Address:" land in the address box.
        QCOMPARE(w.probe.addressLabel()->buddy(), w.probe.addressBox());
        QVERIFY(w.probe.addressBox()->isEditable());
        QCOMPARE(w.probe.progressBar()->minimum(), 0);
        QCOMPARE(w.probe.progressBar()->maximum(), 100);
        // The timer has its interval from the start but stays idle until there is an address to
        // load.
        QCOMPARE(w.probe.timer()->interval(), 5);
        QVERIFY(!w.probe.timer()->isActive());
    }

    void toolbarHasSixButtonsWithTheirWords() {
        ScriptedWindow w(QString(), false);
        QCOMPARE(w.probe.toolbar()->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
        QCOMPARE(w.probe.toolbar()->iconSize(), QSize(24, 24));
        const QStringList keys{QStringLiteral("Back"), QStringLiteral("Forward"),
                               QStringLiteral("Stop"), QStringLiteral("Refresh"),
                               QStringLiteral("Home"), QStringLiteral("Search")};
        // The order of the actions is part of the check: each button is compared with the key at
        // the same index.
        const QList<QAction*> buttons = w.probe.toolbar()->actions();
        QCOMPARE(buttons.size(), keys.size());
        for (int i = 0; i < keys.size(); ++i) {
            QCOMPARE(buttons[i]->data().toString(), keys[i]);
            QCOMPARE(buttons[i]->text(), keys[i]);
            QCOMPARE(buttons[i]->toolTip(), keys[i]);
            // An icon without an image gives a null pixmap, so this catches a button whose picture
            // failed to load. The size asked for is the toolbar's icon size.
            QVERIFY2(!buttons[i]->icon().pixmap(24, 24).isNull(), qPrintable(keys[i]));
        }
    }

    // Picture 0 has the red lamp lit, 1 the amber, 2 the green; 16 colours.
    void activityPicturesAreTrafficLights() {
        ScriptedWindow w(QString(), false);
        // One sample point inside each lamp, from top to bottom, in the pixels of the 32 by 32
        // image.
        const QPoint lamps[] = {{15, 6}, {15, 15}, {15, 25}};
        for (int i = 0; i < 3; ++i) {
            const QImage image = w.probe.picture(i)->pixmap().toImage();
            QCOMPARE(image.size(), QSize(32, 32));
            // A set keeps each colour once, so its size is the number of different colours in the
            // picture.
            QSet<QRgb> colours;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    colours.insert(image.pixel(x, y));
            QVERIFY(colours.size() <= 16);
            for (int lamp = 0; lamp < 3; ++lamp) {
                const QColor colour = image.pixelColor(lamps[lamp]);
                // Brightness above 180 must hold for the lamp with the picture's own number and
                // fail for the other two. For picture 1 the three comparisons expect false, true,
                // false.
                QCOMPARE(colour.value() > 180, lamp == i);
            }
        }
        QVERIFY(w.probe.picture(0)->pixmap().toImage().pixelColor(lamps[0]).red() > 200);
        QVERIFY(w.probe.picture(2)->pixmap().toImage().pixelColor(lamps[2]).green() > 200);
    }

    // With no address the first show must leave the starting state alone: the placeholder text
    // stays, nothing enters the list and no picture is up, which the probe reports as -1.
    void emptyStartingAddressLoadsNothing() {
        ScriptedWindow w{QString()};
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
        ScriptedWindow w(address, false);
        // Building the window must not navigate yet; the load belongs to the first show.
        QVERIFY(w.engine->calls.isEmpty());
        w.window->show();
        // Comparing the whole list proves both that the address went out unchanged, without a
        // scheme added, and that the engine was asked for nothing else.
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

    // The rows sit on both sides of the point where the engine's area runs out of height. Zero and
    // below must both give a height of 0, and a minimised window must not be laid out at all.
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
        ScriptedWindow w{QString()};
        w.window->showNormal();
        w.window->resize(500, 400);
        // Starts from a known size, so the geometry saved next differs from what the later resize
        // would produce; the minimised row depends on that difference.
        QTRY_COMPARE(w.window->size(), QSize(500, 400));
        const QRect engineBefore = w.probe.engineArea()->geometry();
        const QRect boxBefore = w.probe.addressBox()->geometry();
        if (minimised) {
            w.window->showMinimized();
            QTRY_VERIFY(w.window->isMinimized());
        }
        const int boxHeight = w.probe.addressBox()->height();
        // The height that is not the engine's: the address box plus 1500 twips. With a box of 21
        // pixels and 15 twips to the pixel this is 315 + 1500 = 1815 twips, or 121 pixels.
        const int bands = Twips::toPixels(Twips::fromPixels(boxHeight) + 1500);
        // The rule counts the outer height, while resize() sets the inner one. Taking the frame's
        // share off here makes the outer height exactly bands + heightOverBands, with or without
        // window decorations.
        const int frameExtra = w.window->frameGeometry().height() - w.window->height();
        const QSize size(420, bands + heightOverBands - frameExtra);
        w.window->resize(size);
        QTRY_COMPARE(w.window->size(), size);

        // The resize has happened, yet neither the engine's area nor the address box may have
        // followed it.
        if (minimised) {
            QCOMPARE(w.probe.engineArea()->geometry(), engineBefore);
            QCOMPARE(w.probe.addressBox()->geometry(), boxBefore);
            return;
        }
        const double outer = Twips::fromPixels(w.window->frameGeometry().height());
        // Continuing the example, 200 pixels over the bands gives an outer height of 321 pixels or
        // 4815 twips, and 4815 - 315 - 1500 = 3000 twips, which is 200 pixels.
        const double expected = outer - Twips::fromPixels(boxHeight) - 1500;
        const QRect engine = w.probe.engineArea()->geometry();
        QCOMPARE(engine.topLeft(), twips(0, 1440, 0, 0).topLeft());
        QCOMPARE(engine.width(), 420);
        QCOMPARE(engine.height(), std::max(0, Twips::toPixels(expected)));
        // The first height check repeats the rule's formula; this one compares with the row's
        // plain number, so a mistake shared by formula and window would still show.
        QCOMPARE(engine.height(), std::max(0, heightOverBands));
        // The address box spans the window from left 50, so it reaches past
        // the right edge by as much.
        QCOMPARE(w.probe.addressBox()->geometry(),
                 QRect(twips(50, 270, 0, 0).topLeft(), QSize(420, boxHeight)));
        QCOMPARE(w.probe.toolbar()->width(), 420);
        QCOMPARE(w.probe.addressBand()->width(), 420);
    }

    // Inside an MDI area the frame belongs to the subwindow, so the height must come from the
    // subwindow's 500 pixels and the width from the inner widget.
    void resizeRuleInAChildWindowUsesItsOuterHeight() {
        QMdiArea area;
        area.resize(900, 700);
        area.show();
        QVERIFY(QTest::qWaitForWindowExposed(&area));
        ScriptedWindow w(QString(), false);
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
        ScriptedWindow w(QStringLiteral("http://a.example/"));
        emit w.engine->progressChange(0, 100); // the green picture is up
        const QPoint label = w.probe.addressLabel()->geometry().center();
        // childAt() returns the topmost child at a point, so a widget lying over the label would
        // be returned instead and fail the check.
        QCOMPARE(w.window->childAt(w.probe.addressBand()->mapTo(w.window, label)),
                 w.probe.addressLabel());
        const QPoint box = w.probe.addressBox()->mapTo(w.window, QPoint(10, 5));
        // An editable combo box has a line edit inside it, and the point falls on that inner
        // widget. Asking for an ancestor accepts it as part of the address box.
        QVERIFY(w.probe.addressBox()->isAncestorOf(w.window->childAt(box)));
        // The picture lies over the engine's area where they overlap.
        const QPoint picture = w.probe.picture(2)->mapTo(w.window, QPoint(16, 28));
        // The engine's area starts 360 twips below the picture's top, which is 24 pixels at 15
        // twips each. Row 28 of the picture is therefore inside the overlap.
        QCOMPARE(w.window->childAt(picture), w.probe.picture(2));
    }

    void altAMovesTheFocusToTheAddressBox() {
        ScriptedWindow w{QString()};
        w.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.window));
        // The page takes the focus when clicked, as the real engine's does.
        w.probe.engineArea()->setFocusPolicy(Qt::StrongFocus);
        QVERIFY(FrontDoor::click(w.probe.engineArea(), QPoint(20, 100)));
        // Without this the last check could pass because the address box had the focus all along.
        QVERIFY(w.probe.engineArea()->hasFocus());
        FrontDoor::key(w.window, Qt::Key_A, Qt::AltModifier);
        QTRY_VERIFY(w.probe.addressBox()->hasFocus());
    }

    void enterNavigatesOnceEvenWhenTheTextIsListed() {
        ScriptedWindow w(QStringLiteral("http://a.example/"));
        // Drops the navigation made by the first show, so the comparison below sees just the one
        // caused by Return.
        w.engine->calls.clear();
        // The text equals the only entry of the list.
        FrontDoor::key(w.window, Qt::Key_A, Qt::AltModifier);
        QTRY_VERIFY(w.probe.addressBox()->hasFocus());
        FrontDoor::key(w.window, Qt::Key_Return);
        // A combo box can signal both the return key and the choice of a matching entry; two
        // navigations here would mean that both were acted on.
        QCOMPARE(w.engine->calls, QStringList{QStringLiteral("navigate http://a.example/")});
        QCOMPARE(w.probe.addressBox()->count(), 1);
        // Typing adds nothing to the list.
        QVERIFY(FrontDoor::typeAddress(w.probe.addressBox(), QStringLiteral("b.example")));
        // The keypad's Enter is a different key code from Return, so it needs its own check.
        FrontDoor::key(w.window, Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(w.engine->calls.last(), QStringLiteral("navigate b.example"));
        QCOMPARE(w.probe.addressBox()->count(), 1);
    }

    // The QPointers are taken before closing because they turn null when their object is
    // destroyed. The window's end is waited for, since deletion on close may need a turn of the
    // event loop; by then its engine and area must be gone too.
    void closingDestroysTheWindowAndItsEngine() {
        ScriptedWindow w(QStringLiteral("http://a.example/"));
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
