/*
 * Turns a CSS selector into a mouse click on a real page: a script measures the element, and the
 * point it gives is clicked on the widget that takes the view's input. Everything goes through the
 * view in use at that moment, so an engine of another kind has no view and leads to empty results
 * or false, not to a crash.
 */
#include "WebEnginePageTools.h"

#include "FrontDoor.h"
#include "WaitUntil.h"
#include "engine/WebEngine.h"
#include "engine/WebEngineFullScreen.h"

#include <QSharedPointer>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace WebEnginePageTools {

namespace {
// A script's answer comes back from the renderer process; a loaded machine
// can be slow to schedule it.
constexpr int kScriptTimeoutMs = 20000;
} // namespace

QWebEngineView* viewOf(BrowserEngine* engine) {
    // A page that is full screen shows in a view of its own.
    auto* web = qobject_cast<WebEngine*>(engine);
    return web ? web->fullScreen()->currentView() : nullptr;
}

bool loadTitled(BrowserEngine* engine, const QString& url, const QString& title) {
    engine->navigate(url);
    if (waitUntil([&] { return !engine->busy() && engine->locationName() == title; }, 20000))
        return true;
    qWarning("page %s is named %s", qPrintable(engine->locationURL()),
             qPrintable(engine->locationName()));
    return false;
}

QVariant runScript(BrowserEngine* engine, const QString& script) {
    QWebEngineView* view = viewOf(engine);
    if (!view)
        return {};
    // Shared with the callback and not captured by reference: an answer that comes after the
    // timeout still finds its variables alive.
    auto result = QSharedPointer<QVariant>::create();
    auto done = QSharedPointer<bool>::create(false);
    view->page()->runJavaScript(script, [result, done](const QVariant& value) {
        *result = value;
        *done = true;
    });
    waitUntil([&] { return *done; }, kScriptTimeoutMs);
    // Still an invalid value if the wait ran out, so a caller cannot tell that from a script
    // without a result.
    return *result;
}

QPoint elementCentre(BrowserEngine* engine, const QString& selector) {
    // The selector lands between single quotes in the script, so it must not hold any itself.
    // Scrolling comes before measuring because the rectangle is relative to the visible part of
    // the page. A left edge of 10 and a width of 41 give 30.5, rounded to 31.
    const QVariant value = runScript(
        engine, QStringLiteral("(function() { const e = document.querySelector('%1');"
                               " if (!e) return null; e.scrollIntoView();"
                               " const r = e.getBoundingClientRect();"
                               " return [r.left + r.width / 2, r.top + r.height / 2]; })()")
                    .arg(selector));
    const QVariantList xy = value.toList();
    // A missing element answers null, which becomes an empty list.
    if (xy.size() != 2)
        return {};
    return QPoint(qRound(xy[0].toDouble()), qRound(xy[1].toDouble()));
}

QWidget* inputWidget(BrowserEngine* engine) {
    QWebEngineView* view = viewOf(engine);
    return view ? view->focusProxy() : nullptr;
}

bool clickAt(BrowserEngine* engine, QPoint at) {
    QWidget* input = inputWidget(engine);
    if (!input)
        return false;
    QWidget* under = FrontDoor::widgetAt(input, at);
    // A child of the input widget on top does no harm; only a widget outside it counts as a cover.
    if (under != input && !input->isAncestorOf(under))
        FrontDoor::bringToFront(input);
    QTest::mouseMove(input, at);
    return FrontDoor::click(input, at);
}

bool click(BrowserEngine* engine, const QString& selector) {
    const QPoint at = elementCentre(engine, selector);
    // The null point (0, 0) stands for a missing element, so nothing is clicked then.
    return !at.isNull() && clickAt(engine, at);
}

} // namespace WebEnginePageTools
