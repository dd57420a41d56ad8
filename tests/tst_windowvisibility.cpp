// Which child windows of the frame can be seen, decided from window states
// alone, and the stored delays of hidden pages read as the store holds them.

#include "shell/HiddenWindowWatch.h"
#include "shell/WindowVisibility.h"

#include <QTest>

using WindowVisibility::Child;
using WindowVisibility::Frame;

// QTest::addColumn and QFETCH pass column values through Qt's meta-type system, so both types are
// declared to it before the data tables use them.
Q_DECLARE_METATYPE(Frame)
Q_DECLARE_METATYPE(QList<Child>)

namespace {

// The three flags are, in order: shown, minimised, maximised. A Frame below has the first two
// alone.
constexpr Child normal{true, false, false};
constexpr Child maximized{true, false, true};
constexpr Child minimized{true, true, false};
// A window minimised out of the maximised state keeps its maximised flag, so that flag by itself
// must not count as covering the windows below.
constexpr Child minimizedFromMaximized{true, true, true};
constexpr Child closedHidden{false, false, true};

} // namespace

class tst_windowvisibility : public QObject {
    Q_OBJECT

private slots:
    void canBeSeen_data() {
        QTest::addColumn<Frame>("frame");
        QTest::addColumn<QList<Child>>("stack");
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("seen");

        const Frame shown{true, false};
        QTest::newRow("alone, maximised") << shown << QList<Child>{maximized} << 0 << true;
        QTest::newRow("alone, normal") << shown << QList<Child>{normal} << 0 << true;
        QTest::newRow("minimised") << shown << QList<Child>{minimized} << 0 << false;
        QTest::newRow("frame minimised")
            << Frame{true, true} << QList<Child>{maximized} << 0 << false;
        QTest::newRow("frame not shown")
            << Frame{false, false} << QList<Child>{maximized} << 0 << false;
        // The stack is listed from the bottom up: index 0 is the lowest window and later entries
        // lie above it.
        QTest::newRow("under a maximised window")
            << shown << QList<Child>{maximized, maximized} << 0 << false;
        QTest::newRow("the maximised window on top")
            << shown << QList<Child>{maximized, maximized} << 1 << true;
        QTest::newRow("under a normal window")
            << shown << QList<Child>{maximized, normal} << 0 << true;
        // The covering window need not be the topmost one: index 1 hides index 0 although a normal
        // window lies above both.
        QTest::newRow("a maximised window further up")
            << shown << QList<Child>{normal, maximized, normal} << 0 << false;
        QTest::newRow("above the maximised window")
            << shown << QList<Child>{normal, maximized, normal} << 2 << true;
        QTest::newRow("the maximised window above was minimised")
            << shown << QList<Child>{normal, minimizedFromMaximized} << 0 << true;
        QTest::newRow("the maximised window above is hidden")
            << shown << QList<Child>{normal, closedHidden} << 0 << true;
        // Index -1 stands for a child that is not in the stack; the answer must be false, without
        // a lookup in the list.
        QTest::newRow("not in the frame") << shown << QList<Child>{maximized} << -1 << false;
    }

    void canBeSeen() {
        QFETCH(Frame, frame);
        QFETCH(QList<Child>, stack);
        QFETCH(int, index);
        QFETCH(bool, seen);
        QCOMPARE(WindowVisibility::canBeSeen(frame, stack, index), seen);
    }

    void delayFromText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("seconds");
        QTest::newRow("seconds") << QStringLiteral("45") << 45;
        // Zero is a valid stored value with its own meaning and must not be mistaken for a missing
        // one.
        QTest::newRow("never") << QStringLiteral("0") << 0;
        // Rounding to the nearest second would turn 0.2 into 0, which means never, so a small
        // positive delay has to become 1.
        QTest::newRow("a fraction rounds up") << QStringLiteral("0.2") << 1;
        QTest::newRow("spaces around") << QStringLiteral(" 12 ") << 12;
        QTest::newRow("nothing stored") << QString() << -1;
        QTest::newRow("words") << QStringLiteral("five minutes") << -1;
        QTest::newRow("negative") << QStringLiteral("-5") << -1;
        QTest::newRow("not a number") << QStringLiteral("nan") << -1;
        QTest::newRow("infinite") << QStringLiteral("inf") << -1;
        // 1e300 is finite and parses as a number, but it does not fit an int; the expected result
        // is the cap of 100 days, 8640000 seconds.
        QTest::newRow("huge") << QStringLiteral("1e300") << 100 * 24 * 3600;
        // A hundred thousand nines exceed the range of a double, so this text gives the fallback
        // and not the cap.
        QTest::newRow("long text") << QString(100000, QLatin1Char('9')) << -1;
    }

    // -1: the fallback is taken.
    void delayFromText() {
        QFETCH(QString, text);
        QFETCH(int, seconds);
        QCOMPARE(HiddenWindowWatch::delayFromText(text, -1), seconds);
    }
};

// No application object is created, so the functions tested here have to work without one.
QTEST_APPLESS_MAIN(tst_windowvisibility)
#include "tst_windowvisibility.moc"
