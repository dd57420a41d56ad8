/*
 * Opens the program's windows and checks what Qt's accessibility interfaces report for their
 * widgets: names, roles and descriptions. The helpers at the top decide which widgets need a name
 * and read it; the slots below use them, and a slot with a `_data` partner runs once per row of
 * its table. `init` puts the frame in `m_frame` before each run, and tests that need a page go
 * through `loadedWindow`, which depends on the routes set in `initTestCase`. The last tests load a
 * page and move the pointer, so they poll for results that the engine delivers later.
 */
#include "TestMain.h"

#include "BrowserFixture.h"
#include "BrowserWindowProbe.h"
#include "FrontDoor.h"
#include "HttpServer.h"
#include "SiteListTools.h"
#include "WaitUntil.h"
#include "WebEnginePageTools.h"
#include "browser/LinkBubble.h"
#include "browser/frmBrowser.h"
#include "browser/realaudio1.h"
#include "shell/frmAbout.h"
#include "shell/frmMain.h"
#include "shell/frmopen.h"
#include "sitelist/toolbar.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAccessible>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QProgressBar>
#include <QScrollBar>
#include <QStatusBar>
#include <QTreeWidget>
#include <QWebEngineView>

#include <functional>

using namespace WebEnginePageTools;

namespace {

// Gives an empty string both for a widget without an interface and for one whose name is empty, so
// `unnamed` reports the two alike.
QString accessibleName(QWidget* widget) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
    return iface ? iface->text(QAccessible::Name) : QString();
}

// A list's or page's own scroll bar: screen readers announce it by its role
// and direction as the scroll bar of what holds it, as every desktop's are.
bool ownScrollBar(const QWidget* widget) {
    // QAbstractScrollArea keeps its bars in an inner container widget, so the area is the bar's
    // grandparent. A scroll bar placed directly on a form does not match and still needs a name.
    const QWidget* container = widget->parentWidget();
    return qobject_cast<const QScrollBar*>(widget) && container &&
           qobject_cast<const QAbstractScrollArea*>(container->parentWidget());
}

// What a screen reader would stop at: what takes the focus, and what tells
// something without taking it (pictures, bars, sliders, panels).
bool reachable(const QWidget* widget) {
    // This has to come first: a QScrollBar is also a QAbstractSlider, so the last condition below
    // would otherwise count it.
    if (ownScrollBar(widget))
        return false;
    // A label counts when it has a picture, a frame or the focus; plain unframed text is passed
    // over.
    const auto* label = qobject_cast<const QLabel*>(widget);
    return widget->focusPolicy() != Qt::NoFocus || (label && !label->pixmap().isNull()) ||
           (label && label->frameShape() != QFrame::NoFrame) ||
           qobject_cast<const QProgressBar*>(widget) ||
           qobject_cast<const QAbstractSlider*>(widget);
}

// Every reachable widget shown in `window` that has no accessible name; a
// page's own content speaks for itself and is left to the engine.
QStringList unnamed(QWidget* window) {
    QStringList found;
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        // isVisibleTo ignores whether `window` itself is shown but respects hidden parents in
        // between. isWindow drops a dialog that is a child of `window` yet a window of its own.
        if (!widget->isVisibleTo(window) || !reachable(widget) || widget->isWindow())
            continue;
        // The climb starts at the widget itself, so the engine view is left out together with its
        // contents. The `!inPage` condition ends the loop at the first hit; without it the next
        // parent up would set the flag back to false.
        bool inPage = false;
        for (QWidget* up = widget; up && !inPage; up = up->parentWidget())
            inPage = qobject_cast<QWebEngineView*>(up);
        // An entry is the class name and the object name, so a nameless QLabel called `x` reads
        // `QLabel x` in the failure text.
        if (!inPage && accessibleName(widget).isEmpty())
            found << QString::fromLatin1(widget->metaObject()->className()) + QLatin1Char(' ') +
                         widget->objectName();
    }
    return found;
}

// The one shown object named "Page activity" in `window`, if exactly one.
QAccessibleInterface* shownActivity(QWidget* window) {
    // Gathers every match instead of stopping at the first, because a second shown object is as
    // wrong as none: both give null.
    QList<QAccessibleInterface*> shown;
    for (QLabel* label : window->findChildren<QLabel*>()) {
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(label);
        if (iface && !iface->state().invisible &&
            iface->text(QAccessible::Name) == QLatin1String("Page activity"))
            shown << iface;
    }
    return shown.size() == 1 ? shown.first() : nullptr;
}

// What a screen reader is told of an address box: its own name, or on
// desktops where a combo box's name is its text, the label it is labelled by.
QString labelledAs(QAccessibleInterface* iface) {
    // The loop serves as "the first relation, if there is one" and returns on its first pass. A
    // label text such as `&Address:` comes back as `Address`, without the shortcut mark and the
    // colon.
    for (const auto& relation : iface->relations(QAccessible::Label))
        return relation.first->text(QAccessible::Name)
            .remove(QLatin1Char('&'))
            .remove(QLatin1Char(':'));
    return iface->text(QAccessible::Name);
}

} // namespace

// What assistive technology hears of every window, read back through Qt's
// accessibility interfaces; and the address of a link under the pointer.
class tst_accessibility : public QObject, public BrowserFixture {
    Q_OBJECT

private:
    // Set anew by `init` before each test run; nothing in this class deletes it.
    frmMain* m_frame = nullptr;

    // The result may be null, so each caller checks it with QVERIFY before use.
    frmBrowser* loadedWindow() {
        return openLoaded(QStringLiteral("/links"), QStringLiteral("Links"));
    }

private slots:
    void initTestCase() {
        // The link has a relative address with a query, so the bubble test can see that it comes
        // back resolved and complete. The margin above `#empty` keeps the two pointer targets well
        // apart.
        server().route(QStringLiteral("/links"),
                       QByteArray("<html><head><title>Links</title></head>"
                                  "<body style='margin-left:300px'>"
                                  "<a id=l href='/target?x=1' style='font-size:60px'>go</a>"
                                  "<p id=empty style='margin-top:200px'>plain text</p>"
                                  "</body></html>"));
        server().route(QStringLiteral("/slow"),
                       HttpServer::Response{200, "text/html", "<title>Slow</title>slow", 1500, {}});
    }

    void init() {
        // When a check in `init` fails, Qt Test does not run the test function, so the tests can
        // use `m_frame` without checking it again.
        startTest();
        m_frame = openFrame();
        QVERIFY(m_frame);
    }

    void cleanup() {
        // The rows that call `showOpenPage` leave that window open, and cleanup runs after a
        // failed test too, so it is closed here and not in the tests.
        if (frmopen* open = testRoot().existingOpenPage())
            open->close();
        endTest();
    }

    void everyReachableWidgetIsNamed_data() {
        // The row name is also the data that the test's if-chain compares. "About" is the final
        // else, so a new row without a branch of its own would silently test the About box again.
        QTest::addColumn<QString>("window");
        for (const char* name :
             {"frame", "browser window", "site list", "audio window", "Open Page", "About"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }

    void everyReachableWidgetIsNamed() {
        QFETCH(QString, window);
        QWidget* shown = nullptr;
        // Declared outside the branches so that the About box lives until the checks are done. It
        // is the one window this test owns; the others are only borrowed.
        std::unique_ptr<frmAbout> about;
        if (window == QLatin1String("frame")) {
            shown = m_frame;
        } else if (window == QLatin1String("browser window")) {
            shown = loadedWindow();
        } else if (window == QLatin1String("site list")) {
            shown = testRoot().siteListWindow();
        } else if (window == QLatin1String("audio window")) {
            shown = testRoot().audioWindow();
        } else if (window == QLatin1String("Open Page")) {
            shown = testRoot().showOpenPage();
        } else {
            about = std::make_unique<frmAbout>(m_frame);
            about->show();
            shown = about.get();
        }
        QVERIFY(shown);
        QVERIFY(QTest::qWaitForWindowExposed(shown));
        // All nameless widgets are gathered before the check, so one failure lists every one of
        // them.
        const QStringList nameless = unnamed(shown);
        QVERIFY2(nameless.isEmpty(), qPrintable(nameless.join(QLatin1String(", "))));
    }

    void namesAndRoles_data() {
        // Qt Test fills this table before `init` runs for a row, when the row's frame does not
        // exist yet. The column therefore holds functions, which `namesAndRoles` calls once the
        // frame and a loaded window are there.
        QTest::addColumn<std::function<QWidget*(frmMain*, frmBrowser*)>>("find");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("role");
        using Find = std::function<QWidget*(frmMain*, frmBrowser*)>;
        // Picks a status bar label by its position among the children, so the rows below depend on
        // the order status, date, time. Too few labels give null, which the test reports instead
        // of reading past the end.
        auto panel = [](int i) {
            return Find([i](frmMain* frame, frmBrowser*) -> QWidget* {
                const auto panels = frame->statusBar()->findChildren<QLabel*>();
                return i < panels.size() ? panels.at(i) : nullptr;
            });
        };
        // Keeps only the pointer to the name, which is sound for string literals because they last
        // as long as the program.
        auto slider = [](const char* name) {
            return Find([name](frmMain*, frmBrowser*) -> QWidget* {
                return testRoot().audioWindow()->findChild<QAbstractSlider*>(QLatin1String(name));
            });
        };
        const int any = -1;
        QTest::newRow("address box") << Find([](frmMain*, frmBrowser* w) -> QWidget* {
            return BrowserWindowProbe(w).addressBox();
        }) << "Address" << any;
        QTest::newRow("address field") << Find([](frmMain*, frmBrowser* w) -> QWidget* {
            return BrowserWindowProbe(w).addressBox()->lineEdit();
        }) << "Address" << int(QAccessible::EditableText);
        QTest::newRow("progress bar") << Find([](frmMain*, frmBrowser* w) -> QWidget* {
            return BrowserWindowProbe(w).progressBar();
        }) << "Loading progress" << any;
        // Picture 2 is the one on show once a page has finished loading.
        QTest::newRow("activity picture") << Find([](frmMain*, frmBrowser* w) -> QWidget* {
            return BrowserWindowProbe(w).picture(2);
        }) << "Page activity" << any;
        QTest::newRow("status panel") << panel(0) << "Status" << any;
        QTest::newRow("date panel") << panel(1) << "Date" << any;
        QTest::newRow("time panel") << panel(2) << "Time" << any;
        QTest::newRow("site list") << Find([](frmMain*, frmBrowser*) -> QWidget* {
            return testRoot().siteListWindow()->webloc;
        }) << "Sites" << any;
        QTest::newRow("audio position") << slider("sldPosition") << "Position" << any;
        QTest::newRow("audio volume") << slider("sldVolume") << "Volume" << any;
        QTest::newRow("Open Page")
            << Find([](frmMain*, frmBrowser*) -> QWidget* { return testRoot().showOpenPage(); })
            << "Open Page" << int(QAccessible::Dialog);
        QTest::newRow("Open Page address") << Find([](frmMain*, frmBrowser*) -> QWidget* {
            return testRoot().showOpenPage()->findChild<QLineEdit*>();
        }) << "Address" << int(QAccessible::EditableText);
    }

    void namesAndRoles() {
        QFETCH(std::function<QWidget*(frmMain*, frmBrowser*)>, find);
        QFETCH(QString, name);
        QFETCH(int, role);
        frmBrowser* window = loadedWindow();
        QVERIFY(window);
        QWidget* widget = find(m_frame, window);
        QVERIFY(widget);
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
        QVERIFY(iface);
        // Only the combo box itself may take its name from a label. Its line edit is not a
        // QComboBox, so the "address field" row must find the name on the field directly.
        QCOMPARE(qobject_cast<QComboBox*>(widget) ? labelledAs(iface)
                                                  : iface->text(QAccessible::Name),
                 name);
        // A negative role means the row checks the name alone.
        if (role >= 0)
            QCOMPARE(int(iface->role()), role);
    }

    void aboutPictureIsNamed() {
        frmAbout about(m_frame);
        // If several labels carried a picture, the last one found would be tested.
        QLabel* picture = nullptr;
        for (QLabel* label : about.findChildren<QLabel*>())
            if (!label->pixmap().isNull())
                picture = label;
        QVERIFY(picture);
        QCOMPARE(accessibleName(picture), QStringLiteral("Skyloft icon"));
    }

    // One shown object named "Page activity", whose description goes from
    // loading to done as a real page loads.
    void activityGoesFromLoadingToDone() {
        frmBrowser* window = loadedWindow();
        QVERIFY(window);
        // Checked first because the next line dereferences the result.
        QVERIFY(shownActivity(window));
        QCOMPARE(shownActivity(window)->text(QAccessible::Description), QStringLiteral("done"));
        // The load may begin while the address is still being typed.
        QStringList heard{QStringLiteral("done")};
        typeAddress(window, address(QStringLiteral("/slow")));
        // The condition also does the recording. Each poll samples the description before it tests
        // for the end, so the final state is in the list, and a text is added only when it differs
        // from the last one. A moment with no activity object, or two, is recorded as `(none)` and
        // fails the comparison.
        const bool loaded = waitUntil(
            [&] {
                QAccessibleInterface* activity = shownActivity(window);
                const QString now =
                    activity ? activity->text(QAccessible::Description) : QStringLiteral("(none)");
                if (heard.isEmpty() || heard.last() != now)
                    heard << now;
                return BrowserWindowProbe(window).caption() == QLatin1String("Slow") &&
                       idle(window);
            },
            loadTimeout);
        QVERIFY(loaded);
        QVERIFY2(heard == (QStringList{"done", "loading", "done"}),
                 qPrintable(heard.join(QLatin1String(" -> "))));
    }

    // The pointer over a link shows where it goes at the page's bottom-left
    // corner; off the link, nothing. The status bar is left alone.
    void linkBubbleFollowsThePointer() {
        frmBrowser* window = loadedWindow();
        QVERIFY(window);
        BrowserWindowProbe probe(window);
        auto* bubble = window->findChild<LinkBubble*>();
        QVERIFY(bubble);
        QVERIFY(!bubble->isVisible());
        // Kept to show later that hovering over the link did not change the first status panel.
        const QString status = m_frame->statusBar()->findChildren<QLabel*>().at(0)->text();

        QWidget* input = inputWidget(probe.engine());
        const QPoint link = elementCentre(probe.engine(), QStringLiteral("#l"));
        // A null point is (0, 0); stopping here avoids hovering over the corner of the page
        // instead of the link.
        QVERIFY(!link.isNull());
        FrontDoor::point(input, link);
        QTRY_VERIFY_WITH_TIMEOUT(bubble->isVisible(), loadTimeout);
        QCOMPARE(bubble->link(), address(QStringLiteral("/target?x=1")));
        QCOMPARE(bubble->text(), bubble->link());
        // Both positions are relative to a parent widget, so the comparison holds only while the
        // bubble and the engine area share the same origin. QRect::bottom() is top + height - 1 on
        // both sides, so no pixel has to be added.
        const QRect page = probe.engineArea()->geometry();
        QCOMPARE(bubble->x(), page.left());
        QCOMPARE(bubble->geometry().bottom(), page.bottom());
        QCOMPARE(accessibleName(bubble), QStringLiteral("Link address"));

        FrontDoor::point(input, elementCentre(probe.engine(), QStringLiteral("#empty")));
        QTRY_VERIFY_WITH_TIMEOUT(!bubble->isVisible(), loadTimeout);
        QCOMPARE(m_frame->statusBar()->findChildren<QLabel*>().at(0)->text(), status);

        // The keyboard's way onto the link: from the address box, Tab.
        FrontDoor::key(window, Qt::Key_A, Qt::AltModifier);
        // The pointer still rests on `#empty`, so the bubble can reappear only because the focus
        // reached `#l`.
        FrontDoor::key(window, Qt::Key_Tab);
        QTRY_VERIFY_WITH_TIMEOUT(bubble->isVisible(), loadTimeout);
        QCOMPARE(bubble->link(), address(QStringLiteral("/target?x=1")));
    }
};

// The class with Q_OBJECT is defined in this source file, so the moc output has to be included
// after it.
SKYLOFT_TEST_MAIN(tst_accessibility)
#include "tst_accessibility.moc"
