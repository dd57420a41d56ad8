#pragma once

#include "BrowserFixture.h"

#include <QString>
#include <Qt>

class frmBrowser;

// What the address box suite adds to BrowserFixture: the pages it loads,
// the address as a user types it, Enter from either keyboard, and the
// check of what every completed navigation leaves in the box.
class AddressBoxFixture : public BrowserFixture {
protected:
    // Serves /a, /b, /page.html and /Page.html, /pa and /Pa, /slow (held
    // back 1.5 s), /song.RAM and /links.html (a link to /page.html).
    void routePages();

    // The same address as a user would type it, without a scheme.
    QString schemeless(const char* path) const;

    static void enter(frmBrowser* window, Qt::Key key = Qt::Key_Return);
    // Types an address, presses Enter and waits for the page to be in.
    static bool go(frmBrowser* window, const QString& text, const QString& title);
    // What every completion leaves: the page's address shown as entry 0, at
    // the top of the list, and the page's title as the caption.
    static void checkRecorded(frmBrowser* window, const QString& url, const QString& title);
};
