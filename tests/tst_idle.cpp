// What a frame does while nobody uses it: a status-bar clock that shows
// hours and minutes only, and text carets that stop blinking after a while
// without input and blink again at the next key or click.

#include "BrowserWindowProbe.h"
#include "FrontDoor.h"
#include "Quiet.h"
#include "TestProfile.h"
#include "TestRoot.h"

#include "browser/frmBrowser.h"
#include "engine/EngineSetup.h"
#include "shell/CaretBlinkRule.h"
#include "shell/StatusClock.h"
#include "shell/frmMain.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStatusBar>
#include <QStyleHints>
#include <QTest>

#include <memory>

namespace {

// Counts the paint events of one widget: a blinking caret repaints its
// field on every blink, a still one does not.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++count;
        return false;
    }
};

std::unique_ptr<frmMain> showFrame() {
    auto frame = showScriptedFrame();
    frame->activateWindow();
    if (!QTest::qWaitForWindowActive(frame.get()))
        return nullptr;
    return frame;
}

QComboBox* addressBoxOf(frmMain* frame) {
    auto* window = qobject_cast<frmBrowser*>(frame->mdiArea()->subWindowList().value(0)->widget());
    return BrowserWindowProbe(window).addressBox();
}

// The time panel is the last of the status bar's panels.
QLabel* timePanelOf(frmMain* frame) {
    return frame->statusBar()->findChildren<QLabel*>().value(2);
}

} // namespace

class IdleTest : public QObject {
    Q_OBJECT
private slots:
    void secondsLeaveTheFormat_data();
    void secondsLeaveTheFormat();
    void timePanelHasNoSecondsWhereTheShortFormatHasThem();
    void frameClockFollowsTheSystemLocale();
    void nextMinute_data();
    void nextMinute();
    void caretStopsBlinkingAndResumesOnInput_data();
    void caretStopsBlinkingAndResumesOnInput();
};

void IdleTest::secondsLeaveTheFormat_data() {
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("expected");
    QTest::newRow("C locale") << "HH:mm:ss"
                              << "HH:mm";
    QTest::newRow("12-hour with seconds") << "h:mm:ss AP"
                                          << "h:mm AP";
    QTest::newRow("time zone after seconds") << "HH:mm:ss t"
                                             << "HH:mm t";
    QTest::newRow("milliseconds too") << "HH.mm.ss.zzz"
                                      << "HH.mm";
    QTest::newRow("quoted units") << "HH 'h' mm 'min' ss 's'"
                                  << "HH 'h' mm 'min'";
    QTest::newRow("no seconds") << "h:mm AP"
                                << "h:mm AP";
    QTest::newRow("quoted s is text") << "HH:mm 'as'"
                                      << "HH:mm 'as'";
    QTest::newRow("seconds first") << "ss:HH:mm"
                                   << "HH:mm";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("unterminated quote") << "HH:mm:ss 'x"
                                        << "HH:mm";
}

void IdleTest::secondsLeaveTheFormat() {
    QFETCH(QString, format);
    QFETCH(QString, expected);
    QCOMPARE(StatusClock::withoutSeconds(format), expected);
}

void IdleTest::timePanelHasNoSecondsWhereTheShortFormatHasThem() {
    const QLocale c = QLocale::c();
    QVERIFY(c.timeFormat(QLocale::ShortFormat).contains(QLatin1Char('s')));
    QLabel date;
    QLabel time;
    QString before;
    QString after;
    // The minute may turn while the clock starts.
    do {
        before = QTime::currentTime().toString(QStringLiteral("HH:mm"));
        StatusClock clock(&date, &time, nullptr, c);
        after = QTime::currentTime().toString(QStringLiteral("HH:mm"));
        if (before == after) {
            QCOMPARE(time.text(), before);
            QCOMPARE(date.text(), c.toString(QDate::currentDate(), QLocale::ShortFormat));
        }
    } while (before != after);
}

// Run under the C locale (see main): the frame itself shows no seconds.
void IdleTest::frameClockFollowsTheSystemLocale() {
    QCOMPARE(QLocale::system().timeFormat(QLocale::ShortFormat), QStringLiteral("HH:mm:ss"));
    TestProfile profile;
    auto frame = showFrame();
    QVERIFY(frame);
    const QString text = timePanelOf(frame.get())->text();
    QVERIFY2(QTime::fromString(text, QStringLiteral("HH:mm")).isValid(), qPrintable(text));
}

void IdleTest::nextMinute_data() {
    QTest::addColumn<QTime>("now");
    QTest::addColumn<int>("expected");
    QTest::newRow("on the minute") << QTime(12, 0, 0, 0) << 60000;
    QTest::newRow("last millisecond") << QTime(12, 0, 59, 999) << 1;
    QTest::newRow("before midnight") << QTime(23, 59, 30, 500) << 29500;
    QTest::newRow("midnight") << QTime(0, 0, 0, 0) << 60000;
}

void IdleTest::nextMinute() {
    QFETCH(QTime, now);
    QFETCH(int, expected);
    QCOMPARE(StatusClock::msToNextMinute(now), expected);
}

void IdleTest::caretStopsBlinkingAndResumesOnInput_data() {
    QTest::addColumn<bool>("click");
    QTest::newRow("key") << false;
    QTest::newRow("click") << true;
}

void IdleTest::caretStopsBlinkingAndResumesOnInput() {
    QFETCH(bool, click);
    TestProfile profile;
    const int flashTime = QGuiApplication::styleHints()->cursorFlashTime();
    QVERIFY(flashTime >= 2);
    auto frame = showFrame();
    QVERIFY(frame);
    QComboBox* box = addressBoxOf(frame.get());
    CaretBlinkRule rule(nullptr, 1500);

    // Start-up leaves the focus in the address box, or Alt+A puts it there.
    FrontDoor::key(box, Qt::Key_A, Qt::AltModifier);
    QTRY_VERIFY(box->lineEdit()->hasFocus());
    PaintCounter paints(box->lineEdit());
    QTRY_VERIFY_WITH_TIMEOUT(paints.count >= 2, 5000);

    // Still after the idle time: no repaint over several blink periods.
    QTRY_COMPARE_WITH_TIMEOUT(QGuiApplication::styleHints()->cursorFlashTime(), 0, 10000);
    quietFor(Quiet::kQueuedChainMs, "the repaint the blink's end set off is done");
    paints.count = 0;
    quietFor(3 * flashTime / 2, "no repaint over several blink periods");
    QCOMPARE(paints.count, 0);
    QVERIFY(box->lineEdit()->hasFocus());

    if (click) {
        QLineEdit* edit = box->lineEdit();
        QTest::mouseClick(edit, Qt::LeftButton, {}, edit->rect().center());
    } else {
        FrontDoor::key(box, Qt::Key_End);
    }
    QCOMPARE(QGuiApplication::styleHints()->cursorFlashTime(), flashTime);
    paints.count = 0;
    QTRY_VERIFY_WITH_TIMEOUT(paints.count >= 2, 5000);
    // And it stops again after the next quiet spell.
    QTRY_COMPARE_WITH_TIMEOUT(QGuiApplication::styleHints()->cursorFlashTime(), 0, 10000);
}

int main(int argc, char* argv[]) {
    // The C locale's short time format has seconds; the clock must drop them.
    qputenv("LC_ALL", "C");
    qputenv("LANG", "C");
    TestProfile::prepareProcess();
    registerEngineSchemes();
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    TestRoot root;
    IdleTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_idle.moc"
