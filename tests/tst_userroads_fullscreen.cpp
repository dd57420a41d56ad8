// Full screen end to end, the way tst_userroads drives the built program on
// its own X server: a page's button puts it on the whole screen, Esc brings
// it back into its window where it was, and the keyboard works at once;
// F11 does the same for the frame.

#include "HttpServer.h"
#include "WaitUntil.h"
#include "userroads/FrameLayout.h"
#include "userroads/RoadTools.h"
#include "userroads/SkyloftRun.h"
#include "userroads/XServer.h"

#include <QApplication>
#include <QTest>

#include <optional>

namespace {

// Bounds for the waits; none of them is a speed target.
constexpr int kLoadMs = 30000;

} // namespace

class TestFullScreenRoads : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void pageFullScreenAndBack();
    void frameFullScreenAndBack();

private:
    // The visible window that covers the whole screen, if any.
    static std::optional<XWindow> covering(SkyloftRun& run, const QSize& screen) {
        for (const XWindow& window : run.windows())
            if (window.geometry == QRect(QPoint(0, 0), screen))
                return window;
        return std::nullopt;
    }

    XServer m_x;
    HttpServer m_server;
};

void TestFullScreenRoads::initTestCase() {
    QVERIFY2(m_x.start(), qPrintable(m_x.error()));
    // The button fills the page, wherever the site list leaves it free.
    m_server.route(QStringLiteral("/video"),
                   page(QStringLiteral("Video"),
                        QStringLiteral("<button style='position:fixed; inset:0; width:100%;"
                                       " height:100%' onclick='document.documentElement"
                                       ".requestFullscreen()'>full screen</button>")));
    m_server.route(QStringLiteral("/after"), page(QStringLiteral("After")));
}

void TestFullScreenRoads::cleanupTestCase() {
    FrameLayout::release();
    m_x.stop();
}

void TestFullScreenRoads::pageFullScreenAndBack() {
    SkyloftRun run(m_x);
    QVERIFY2(run.start(), qPrintable(run.log()));
    QVERIFY(run.placeFrame(QRect(90, 60, 900, 600)));
    QVERIFY(enterAddress(run, m_server.address(QStringLiteral("/video"))));
    QVERIFY2(run.waitForFrameTitle(inFrame(QStringLiteral("Video")), kLoadMs), evidence(run));
    const std::optional<XWindow> before = run.frame();
    QVERIFY(before);

    // The lower right of the frame's middle lies on the page, clear of the
    // site list at its left.
    const QRect frame = before->geometry;
    QVERIFY(run.click(frame.topLeft() + QPoint(frame.width() * 3 / 4, frame.height() * 2 / 3)));
    QVERIFY2(waitUntil([&] { return covering(run, m_x.screenSize()).has_value(); }, kLoadMs),
             evidence(run));
    QCOMPARE(covering(run, m_x.screenSize())->name, QStringLiteral("Video"));

    QVERIFY(run.key(QStringLiteral("Escape")));
    QVERIFY2(waitUntil([&] { return !covering(run, m_x.screenSize()); }, kLoadMs), evidence(run));
    const std::optional<XWindow> after = run.frame();
    QVERIFY(after);
    QCOMPARE(after->geometry, before->geometry);
    QCOMPARE(run.frameTitle(), inFrame(QStringLiteral("Video")));

    // No click in between: the keys reach the window at once.
    QVERIFY(enterAddress(run, m_server.address(QStringLiteral("/after"))));
    QVERIFY2(run.waitForFrameTitle(inFrame(QStringLiteral("After")), kLoadMs), evidence(run));
}

void TestFullScreenRoads::frameFullScreenAndBack() {
    SkyloftRun run(m_x);
    QVERIFY2(run.start(), qPrintable(run.log()));
    QVERIFY(run.placeFrame(QRect(90, 60, 900, 600)));
    const std::optional<XWindow> before = run.frame();
    QVERIFY(before);

    QVERIFY(run.key(QStringLiteral("F11")));
    QVERIFY2(waitUntil(
                 [&] {
                     return run.frame() &&
                            run.frame()->geometry == QRect(QPoint(0, 0), m_x.screenSize());
                 },
                 kLoadMs),
             evidence(run));
    QVERIFY(run.key(QStringLiteral("F11")));
    QVERIFY2(waitUntil([&] { return run.frame() && run.frame()->geometry == before->geometry; },
                       kLoadMs),
             evidence(run));
}

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    TestFullScreenRoads test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_userroads_fullscreen.moc"
