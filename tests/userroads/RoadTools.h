#pragma once

#include <QByteArray>
#include <QPoint>
#include <QString>
#include <QStringList>

class SkyloftRun;

// What the roads share to set up a run and to judge it.

// A page whose name is `title`.
QByteArray page(const QString& title, const QString& body = QString());

// The frame's window name while a child window with this caption is active.
QString inFrame(const QString& caption);

// A frame large enough that nothing the roads click is hidden; set in the
// store before the run starts.
void roomyFrame(SkyloftRun& run);

// Alt+A, the text over whatever the box holds, then `enterKey`.
bool enterAddress(SkyloftRun& run, const QString& text,
                  const QString& enterKey = QStringLiteral("Return"));

// A point relative to the frame's top-left corner on the screen.
QPoint onFrame(SkyloftRun& run, QPoint relative);

// Lets anything that a page or a key might still set off arrive before a
// road checks that it did not happen, or happened only once.
void settle();

// The texts of the site list as skyloft-settings lists them after a run:
// section, key and value a line, the entries under the keys 1, 2, ...
QStringList storedSites(SkyloftRun& run);

// What a failure message needs to be understood afterwards: the frame
// titles seen, the windows now and a screenshot of the current test.
QByteArray evidence(SkyloftRun& run, const QStringList& titles = {});
