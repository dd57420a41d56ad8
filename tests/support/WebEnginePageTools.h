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

QWebEngineView* viewOf(BrowserEngine* engine);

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
