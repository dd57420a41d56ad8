#pragma once

#include <QPoint>
#include <QString>
#include <QVariant>

class BrowserEngine;
class QWebEngineView;
class QWidget;

// Reaches the page behind a real engine: runs scripts in it and clicks its
// elements with real mouse events, which the engine counts as the user's.
namespace WebEnginePageTools {

// The view that shows the page now.
QWebEngineView* viewOf(BrowserEngine* engine);

// Navigates to `url` and waits (up to 20 s) until no load is going on and
// the page's title is `title`, which a script on it may still change;
// says where the engine stands when it does not get there.
bool loadTitled(BrowserEngine* engine, const QString& url, const QString& title);

// Runs `script` in the page and waits for its result (up to 20 s).
QVariant runScript(BrowserEngine* engine, const QString& script);

// The centre of the first element matching `selector`, in the view's
// coordinates; a null point when there is none.
QPoint elementCentre(BrowserEngine* engine, const QString& selector);

// The widget that takes the view's input events.
QWidget* inputWidget(BrowserEngine* engine);

// A left click with the mouse at `at` in the view, after the pointer moved
// there. A child window of the frame lying over the page (the site list
// shows itself at the first completed page) is first sent back as a user
// does it. False when the view's input widget is missing or still covered.
bool clickAt(BrowserEngine* engine, QPoint at);

// The same at the element's centre; false if the element is missing.
bool click(BrowserEngine* engine, const QString& selector);

} // namespace WebEnginePageTools
