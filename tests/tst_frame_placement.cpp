// Where the frame opens and what its exit stores: the stored placement
// values as text, the frame restored from them (missing, damaged, hostile
// or off every screen), the place on a desktop of several screens, and the
// exit while minimized, maximized, twice, or by a termination signal to the
// real program. The frame's windows, menus and start-up are tst_frame.

#include "TestMain.h"

#include "Quiet.h"
#include "browser/frmBrowser.h"
#include "common/AppInfo.h"
#include "common/Twips.h"
#include "settings/SettingsStore.h"
#include "shell/PlacementValue.h"
#include "shell/frmMain.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QProcess>
#include <QScreen>
#include <QSignalSpy>

#include <climits>
#include <cmath>
#include <csignal>
#include <memory>

namespace {

// From the store file's appearance to the program's event loop, with room
// for a loaded machine.
constexpr int kProgramPastStartUpMs = 1500;

const QString kApp = QStringLiteral("SKYLOFT");
const QString kSection = QStringLiteral("Settings");
// Order matters: storePlacement() pairs these names with its list by index, so a list reads left,
// top, width, height. The values behind them are text in twips, not pixels.
const char* const kKeys[] = {"MainLeft", "MainTop", "MainWidth", "MainHeight"};

// The fallback text is not a number and differs from an empty string, so a key that was never
// written can be told from one stored as "" or as a value, and PlacementValue::parse() should give
// nothing for it.
QString stored(const char* key) {
    return testRoot().settings().readSetting(kApp, kSection, QLatin1String(key),
                                             QStringLiteral("(none)"));
}

// Takes exactly four values. A null QString leaves its key unwritten, which is how a test stands
// for a missing value; an empty but non-null string is written as it is. The frame has to be shown
// after this call to read the values.
void storePlacement(const QStringList& values) {
    for (int i = 0; i < 4; ++i)
        if (!values.at(i).isNull())
            testRoot().settings().writeSetting(kApp, kSection, QLatin1String(kKeys[i]),
                                               values.at(i));
}

// Expected rectangles go through Twips::toPixels, so the tests state no rounding rule of their
// own. At 15 twips a pixel, 1500, 750, 9000, 7500 becomes a frame at 100,50 of 600 x 500 pixels.
QRect twipsRect(double l, double t, double w, double h) {
    return Twips::toPixels(l, t, w, h);
}

} // namespace

// Most tests here follow one road: a TestProfile gives a store, storePlacement() writes text into
// it, showScriptedFrame() opens a frame that reads it, and close() runs the exit whose result
// stored() reads back. The profile is declared before the frame, so the frame is destroyed first.
// The placementValue tests and placeOntoDesktop() call PlacementValue directly and need neither
// store nor window. Qt Test runs each _data slot to fill the rows of the slot with the same name.
class FramePlacementTest : public QObject {
    Q_OBJECT
private slots:
    void placementValueParse_data();
    void placementValueParse();
    void placementValueFormat_data();
    void placementValueFormat();
    void emptyStoreOpensAtDefaults();
    void storedPlacementIsRestored_data();
    void storedPlacementIsRestored();
    void unusableSizesAreBroughtToUsableOnes_data();
    void unusableSizesAreBroughtToUsableOnes();
    void placeOntoDesktop_data();
    void placeOntoDesktop();
    void hostilePlaceComesBackOnScreen_data();
    void hostilePlaceComesBackOnScreen();
    void exitWhileMinimizedKeepsStoredPlacement();
    void exitWhileMaximizedStoresMaximizedBounds();
    void exitRunsOnce();
    void terminationSignalStillSaves();
};

void FramePlacementTest::placementValueParse_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<float>("value");
    // Where valid is false the value column is only filler, which placementValueParse() does not
    // compare.
    QTest::newRow("integer") << "1000" << true << 1000.0f;
    QTest::newRow("negative") << "-15" << true << -15.0f;
    QTest::newRow("fraction") << "1234.5" << true << 1234.5f;
    QTest::newRow("exponent") << "1e3" << true << 1000.0f;
    QTest::newRow("plus sign") << "+20" << true << 20.0f;
    QTest::newRow("empty") << "" << false << 0.0f;
    QTest::newRow("words") << "wide" << false << 0.0f;
    QTest::newRow("trailing junk") << "100px" << false << 0.0f;
    QTest::newRow("NaN") << "NaN" << false << 0.0f;
    QTest::newRow("inf") << "inf" << false << 0.0f;
    // 1e39 is an ordinary double but lies above the largest float, about 3.4e38, so it has to be
    // refused and not turned into infinity.
    QTest::newRow("beyond float") << "1e39" << false << 0.0f;
}

void FramePlacementTest::placementValueParse() {
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(float, value);
    const auto parsed = PlacementValue::parse(text);
    // Whether there is a value is checked first, because reading an empty optional in the
    // comparison below would be undefined behaviour.
    QCOMPARE(parsed.has_value(), valid);
    if (valid)
        QCOMPARE(*parsed, value);
}

void FramePlacementTest::placementValueFormat_data() {
    QTest::addColumn<float>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("whole") << 6500.0f << "6500";
    QTest::newRow("negative whole") << -15.0f << "-15";
    QTest::newRow("zero") << 0.0f << "0";
    // The sign of negative zero is dropped, so "-0" does not reach the store.
    QTest::newRow("negative zero") << -0.0f << "0";
    QTest::newRow("fraction") << 0.1f << "0.1";
    // 16777216 is 2 to the 24th, up to which a float holds every whole number. It has to come out
    // in plain digits, not as 1.67772e+07.
    QTest::newRow("large whole") << 16777216.0f << "16777216";
    // Eight digits are needed here: 0.3333333 would read back as a neighbouring float, while
    // 0.33333334 gives the same one again.
    QTest::newRow("third") << 1.0f / 3.0f << "0.33333334";
}

void FramePlacementTest::placementValueFormat() {
    QFETCH(float, value);
    QFETCH(QString, text);
    QCOMPARE(PlacementValue::format(value), text);
    // The text must also read back as the value it came from. Negative zero is the exception,
    // since it was written as "0"; it compares equal to 0, so the expected value becomes plain
    // 0.0f.
    QCOMPARE(*PlacementValue::parse(text), value == 0 ? 0.0f : value);
}

void FramePlacementTest::emptyStoreOpensAtDefaults() {
    TestProfile profile;
    auto frame = showScriptedFrame(false);
    QCOMPARE(frame->windowTitle(), QStringLiteral("Skyloft"));
    // The load handler is called by hand, after the title check, so what follows shows its work:
    // the default placement, the first browser window and the checked View entries.
    frame->MDIForm_Load();
    QCOMPARE(Twips::perPixel(frame.get()), 15.0); // 96 DPI offscreen
    QTRY_COMPARE(frame->frameGeometry(), twipsRect(1000, 1000, 6500, 6500));
    const auto children = frame->mdiArea()->subWindowList();
    QCOMPARE(children.size(), 1);
    QCOMPARE(frame->browserCount(), 1);
    // Slot 0 stays empty and the first browser window sits at index 1, while browserCount() gives
    // 1. The count is therefore not the length of browserWindows(), and loops over that list have
    // to expect null entries.
    QVERIFY(!frame->browserWindows()[0]);
    QVERIFY(frame->browserWindows()[1]);
    QCOMPARE(frame->browserWindows()[1]->StartingAddress, AppInfo::homePageAddress());
    QCOMPARE(children.first()->widget(), frame->browserWindows()[1].data());
    QVERIFY(frame->mnuViewToolbar->isChecked());
    QVERIFY(frame->mnuViewStatusBar->isChecked());
}

void FramePlacementTest::storedPlacementIsRestored_data() {
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QRect>("expected");
    // A null string, which storePlacement() skips. In the "some missing" row left and width are
    // absent, so they fall back to 1000 and 6500 while top 300 and height 4500 are kept: each
    // value falls back by itself.
    const QString none; // key missing
    QTest::newRow("all stored") << QStringList{"1500", "750", "9000", "7500"}
                                << twipsRect(1500, 750, 9000, 7500);
    QTest::newRow("fractional") << QStringList{"1500.5", "750.25", "9000", "7500"}
                                << twipsRect(1500.5, 750.25, 9000, 7500);
    QTest::newRow("some missing") << QStringList{none, "300", none, "4500"}
                                  << twipsRect(1000, 300, 6500, 4500);
    QTest::newRow("partly off screen, title reachable")
        << QStringList{"7500", "750", "9000", "7500"} << twipsRect(7500, 750, 9000, 7500);
    // Four kinds of unusable text, one for each key: a word, an empty string, not-a-number, and a
    // number too large for a float. Each gives its default, just as a missing key does.
    QTest::newRow("not numbers read as defaults")
        << QStringList{"left", "", "NaN", "1e39"} << twipsRect(1000, 1000, 6500, 6500);
    QTest::newRow("infinite and junk")
        << QStringList{"inf", "-inf", "12abc", "0x10"} << twipsRect(1000, 1000, 6500, 6500);
}

void FramePlacementTest::storedPlacementIsRestored() {
    QFETCH(QStringList, values);
    QFETCH(QRect, expected);
    TestProfile profile;
    storePlacement(values);
    auto frame = showScriptedFrame();
    QTRY_COMPARE(frame->frameGeometry(), expected);
}

void FramePlacementTest::unusableSizesAreBroughtToUsableOnes_data() {
    QTest::addColumn<QString>("width");
    QTest::addColumn<QString>("height");
    QTest::newRow("zero") << "0"
                          << "0";
    QTest::newRow("negative") << "-6500"
                              << "-1";
    // Both numbers fit a float, so they parse and do not fall back to the defaults. They have to
    // be cut down to a size a widget can have, which makes this a different path from the 1e39 row
    // of the restore test.
    QTest::newRow("huge but finite") << "3e38"
                                     << "1e30";
}

// Sizes no window can have are brought to the nearest ones it can; the
// stored values stay as they were until the exit writes real ones.
void FramePlacementTest::unusableSizesAreBroughtToUsableOnes() {
    QFETCH(QString, width);
    QFETCH(QString, height);
    TestProfile profile;
    storePlacement({"1500", "750", width, height});
    auto frame = showScriptedFrame();
    // The test needs the frame at rest, not merely at the right place once, because queued calls
    // may still move or resize it after it is shown.
    quietFor(Quiet::kQueuedCallsMs, "the shown frame moves no more");
    QVERIFY(frame->width() >= frame->minimumSizeHint().width() || frame->width() >= 1);
    QVERIFY(frame->width() >= 1 && frame->width() <= QWIDGETSIZE_MAX);
    QVERIFY(frame->height() >= 1 && frame->height() <= QWIDGETSIZE_MAX);
    // Correcting the size must not disturb a usable place: 1500, 750 twips still opens at 100,50
    // pixels.
    QCOMPARE(frame->pos(), twipsRect(1500, 750, 0, 0).topLeft());
    // Opening the frame does not write the corrected width back; the bad text stays in the store
    // until close().
    QCOMPARE(stored("MainWidth"), width);
    frame->mnuFileNew->trigger(); // still usable
    QCOMPARE(frame->browserCount(), 2);
    frame->close();
    // After the exit the stored width must be a number worth at least one pixel, 15 twips at 96
    // DPI. Text that does not parse counts as 0 and fails.
    QVERIFY(PlacementValue::parse(stored("MainWidth")).value_or(0) >= Twips::fromPixels(1));
}

// Two screens side by side, the second lower and with a panel on top; a
// frame 400 x 300 with a 30 pixel title area.
void FramePlacementTest::placeOntoDesktop_data() {
    QTest::addColumn<QPoint>("stored");
    QTest::addColumn<QPoint>("placed");
    QTest::newRow("on the first screen") << QPoint(100, 100) << QPoint(100, 100);
    QTest::newRow("on the second screen") << QPoint(1500, 300) << QPoint(1500, 300);
    // The second screen ends at x 3040, so a frame at 2940 still shows 100 pixels of its title and
    // stays. At 2990 only 50 would show, and the row further down moves it to 3040 - 400 = 2640.
    QTest::newRow("mostly off the right edge, title still held")
        << QPoint(2940, 300) << QPoint(2940, 300);
    // Only the title has to be on a screen. Here it covers rows 1000 to 1029 of 1080 and the frame
    // stays; starting at 1060 it would pass the last row, so that frame goes up to 1080 - 300 =
    // 780.
    QTest::newRow("hanging below the screen") << QPoint(100, 1000) << QPoint(100, 1000);
    QTest::newRow("title above the top edge") << QPoint(100, -10) << QPoint(100, 0);
    QTest::newRow("title under the second screen's panel")
        << QPoint(1500, 110) << QPoint(1500, 130);
    QTest::newRow("title below the last row") << QPoint(100, 1060) << QPoint(100, 780);
    QTest::newRow("too little of the title on screen") << QPoint(2990, 300) << QPoint(2640, 300);
    QTest::newRow("left of everything") << QPoint(-5000, 500) << QPoint(0, 500);
    QTest::newRow("between the screens' heights") << QPoint(1500, 20) << QPoint(1500, 130);
    QTest::newRow("a billion to the right") << QPoint(1000000000, 200) << QPoint(2640, 200);
    QTest::newRow("a billion up and left") << QPoint(-1000000000, -1000000000) << QPoint(0, 0);
    // The largest place whose right and bottom edges still fit an int for a 400 x 300 frame. The
    // result is the second screen's bottom right corner: 3040 - 400 and 1440 - 300.
    QTest::newRow("largest coordinates")
        << QPoint(INT_MAX - 400, INT_MAX - 300) << QPoint(2640, 1140);
}

void FramePlacementTest::placeOntoDesktop() {
    QFETCH(QPoint, stored);
    QFETCH(QPoint, placed);
    // The screens are plain rectangles, so the rules are tested without real monitors. The second
    // covers x 1280 to 3039 and y 130 to 1439; the 130 already includes the lower position and the
    // panel, which is why titles above it come down to 130.
    const QList<QRect> screens{QRect(0, 0, 1280, 1080), QRect(1280, 130, 1760, 1310)};
    QCOMPARE(PlacementValue::ontoDesktop(QRect(stored, QSize(400, 300)), screens, 30), placed);
}

void FramePlacementTest::hostilePlaceComesBackOnScreen_data() {
    QTest::addColumn<QStringList>("values");
    QTest::newRow("int max") << QStringList{"2147483647", "2147483647", "6500", "6500"};
    QTest::newRow("1e10") << QStringList{"1e10", "1e10", "6500", "6500"};
    QTest::newRow("largest float") << QStringList{"3.4e38", "3.4e38", "6500", "6500"};
    QTest::newRow("-1e10") << QStringList{"-1e10", "-1e10", "6500", "6500"};
    QTest::newRow("int min") << QStringList{"-2147483648", "-2147483648", "6500", "6500"};
    QTest::newRow("left only") << QStringList{"1e10", "750", "6500", "6500"};
    QTest::newRow("top only") << QStringList{"1500", "-1e10", "6500", "6500"};
    // -300 twips is only 20 pixels above the top edge: the frame would be mostly visible, but its
    // title could not be reached.
    QTest::newRow("title above the screen") << QStringList{"1500", "-300", "6500", "6500"};
    QTest::newRow("far and huge") << QStringList{"3.4e38", "-3.4e38", "3.4e38", "3.4e38"};
}

// A stored place off every screen brings the frame back where its title can
// be reached, and the exit stores that place, not the lost one.
void FramePlacementTest::hostilePlaceComesBackOnScreen() {
    QFETCH(QStringList, values);
    TestProfile profile;
    storePlacement(values);
    // Counts the title as reachable when its top left corner lies in a screen's available area and
    // at least 100 pixels of it show there, or its whole width if the frame is narrower. The menu
    // bar's height stands for the title's.
    auto titleOnSomeScreen = [](const frmMain& frame) {
        const QRect outer = frame.frameGeometry();
        const QRect title(outer.topLeft(), QSize(outer.width(), frame.menuBar()->height()));
        for (const QScreen* screen : QGuiApplication::screens())
            if (screen->availableGeometry().contains(title.topLeft()) &&
                screen->availableGeometry().intersected(title).width() >=
                    std::min(outer.width(), 100))
                return true;
        return false;
    };
    // Kept outside the block so that the first frame is closed and destroyed before the next one
    // opens from what it stored.
    QRect shown;
    {
        auto frame = showScriptedFrame();
        quietFor(Quiet::kQueuedCallsMs, "the shown frame moves no more");
        QVERIFY2(titleOnSomeScreen(*frame), qPrintable(QStringLiteral("frame at %1,%2")
                                                           .arg(frame->frameGeometry().left())
                                                           .arg(frame->frameGeometry().top())));
        shown = frame->frameGeometry();
        frame->close();
    }
    for (const char* key : {"MainLeft", "MainTop"}) {
        // Missing or unreadable text becomes 1e30 and fails the limit below, so the check passes
        // only if the exit wrote a real number.
        const float twips = PlacementValue::parse(stored(key)).value_or(1e30f);
        QVERIFY2(std::abs(twips) < 1e6f, qPrintable(stored(key)));
    }
    auto next = showScriptedFrame();
    QTRY_COMPARE(next->frameGeometry(), shown);
}

void FramePlacementTest::exitWhileMinimizedKeepsStoredPlacement() {
    TestProfile profile;
    storePlacement({"1500", "750", "9000", "7500"});
    auto frame = showScriptedFrame();
    // Moves the frame away from its stored place first. Otherwise an exit that did write while
    // minimized could store the same numbers and go unnoticed.
    frame->move(0, 0);
    frame->showMinimized();
    QTRY_VERIFY(frame->isMinimized());
    frame->close();
    QCOMPARE(stored("MainLeft"), QStringLiteral("1500"));
    QCOMPARE(stored("MainTop"), QStringLiteral("750"));
    QCOMPARE(stored("MainWidth"), QStringLiteral("9000"));
    QCOMPARE(stored("MainHeight"), QStringLiteral("7500"));
}

void FramePlacementTest::exitWhileMaximizedStoresMaximizedBounds() {
    TestProfile profile;
    QRect maximized;
    {
        auto frame = showScriptedFrame();
        frame->showMaximized();
        QTRY_VERIFY(frame->isMaximized());
        // The window state can change before the new bounds arrive, so the test also waits until
        // the frame has left its default rectangle before noting the maximized one.
        QTRY_VERIFY(frame->frameGeometry() != twipsRect(1000, 1000, 6500, 6500));
        maximized = frame->frameGeometry();
        frame->close();
    }
    QCOMPARE(stored("MainLeft"), PlacementValue::format(Twips::fromPixels(maximized.left())));
    QCOMPARE(stored("MainWidth"), PlacementValue::format(Twips::fromPixels(maximized.width())));
    QCOMPARE(stored("MainHeight"), PlacementValue::format(Twips::fromPixels(maximized.height())));
    auto next = showScriptedFrame();
    QTRY_COMPARE(next->frameGeometry(), maximized);
    // Only the bounds are stored, not the state: the next frame covers the same area as a normal
    // window.
    QVERIFY(!next->isMaximized());
}

void FramePlacementTest::exitRunsOnce() {
    TestProfile profile;
    SettingsStore& store = profile.settings();
    auto frame = showScriptedFrame();
    QSignalSpy unloaded(frame.get(), &frmMain::unloaded);
    frame->close();
    // Overwrites what the first exit stored. If the sequence ran again, through runExitSequence()
    // or the second close(), it would replace the marker with a number.
    store.writeSetting(kApp, kSection, QStringLiteral("MainLeft"), QStringLiteral("marker"));
    frame->runExitSequence(); // as aboutToQuit would after a close
    frame->close();
    QCOMPARE(unloaded.size(), 1);
    QCOMPARE(stored("MainLeft"), QStringLiteral("marker"));
}

// The real program, ended by SIGTERM as a desktop session does, still runs
// its exit sequence.
void FramePlacementTest::terminationSignalStillSaves() {
    const QString exe = qEnvironmentVariable("SKYLOFT_EXE");
    if (exe.isEmpty())
        QSKIP("SKYLOFT_EXE not set");
    TestProfile profile;
    SettingsStore& store = profile.settings();
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Points the program at this profile's configuration directory, so that it writes the store
    // file the test watches and leaves the user's own settings alone.
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), profile.configDir());
    program.setProcessEnvironment(env);
    program.start(exe, {});
    QVERIFY(program.waitForStarted(10000));
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(store.filePath()), 20000);
    // Nothing outside the program tells when its event loop runs with its
    // signal handling in place; the store appears shortly before.
    quietFor(kProgramPastStartUpMs, "the program reaches its event loop");
    ::kill(pid_t(program.processId()), SIGTERM);
    QVERIFY(program.waitForFinished(20000));
    // QProcess reports CrashExit for a process killed by a signal, so a normal exit with code 0
    // shows that the program caught SIGTERM and ended by itself.
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    // The values were written by another process, so the settings are opened afresh before they
    // are read.
    profile.reopenSettings();
    QVERIFY(PlacementValue::parse(stored("MainWidth")).has_value());
}

SKYLOFT_TEST_MAIN(FramePlacementTest)
#include "tst_frame_placement.moc"
