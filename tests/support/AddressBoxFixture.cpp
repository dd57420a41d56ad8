/*
 * Serves small pages that differ in title, so a test can tell from the caption which one came in,
 * and drives the address box with keys as a user would. Routes have to be set up by routePages()
 * before a window asks for them. After that go() types, presses Enter and waits, and
 * checkRecorded() looks at what the finished load left behind.
 */
#include "AddressBoxFixture.h"

#include "BrowserWindowProbe.h"
#include "FrontDoor.h"

#include <QTest>

void AddressBoxFixture::routePages() {
    auto page = [](const char* title) {
        return QByteArray("<html><head><title>") + title + "</title></head><body><p>" + title +
               "</p></body></html>";
    };
    server().route(QStringLiteral("/a"), page("Page A"));
    server().route(QStringLiteral("/b"), page("Page B"));
    // This path and the next differ only in case but not in title, so the caption shows which
    // spelling reached the server.
    server().route(QStringLiteral("/page.html"), page("Lower page"));
    server().route(QStringLiteral("/Page.html"), page("Upper page"));
    server().route(QStringLiteral("/pa"), page("Short page"));
    server().route(QStringLiteral("/Pa"), page("Short capital page"));
    server().route(
        QStringLiteral("/slow"),
        HttpServer::Response{200, "text/html; charset=utf-8", page("Slow page"), 1500, {}});
    server().route(QStringLiteral("/song.RAM"), page("Capital RAM"));
    // Clear of the site list window, which lies over the page's left edge.
    server().route(
        QStringLiteral("/links.html"),
        QByteArray("<html><head><title>Links</title></head><body style='margin-left:260px'>"
                   "<a id=l href='/page.html' style='font-size:60px'>the page</a>"
                   "</body></html>"));
}

QString AddressBoxFixture::schemeless(const char* path) const {
    return QStringLiteral("127.0.0.1:%1%2").arg(server().port()).arg(QLatin1String(path));
}

void AddressBoxFixture::enter(frmBrowser* window, Qt::Key key) {
    // Qt reports the keypad's Enter as Key_Enter with the keypad modifier, the main one as
    // Key_Return without it.
    FrontDoor::key(window, key, key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
}

bool AddressBoxFixture::go(frmBrowser* window, const QString& text, const QString& title) {
    typeAddress(window, text);
    return waitLoaded(window, title);
}

void AddressBoxFixture::checkRecorded(frmBrowser* window, const QString& url,
                                      const QString& title) {
    BrowserWindowProbe probe(window);
    QCOMPARE(probe.addressBox()->currentText(), url);
    // The index is checked apart from the text, since typed text can read the same without entry 0
    // being selected.
    QCOMPARE(probe.addressBox()->currentIndex(), 0);
    QCOMPARE(probe.addressBox()->itemText(0), url);
    QCOMPARE(probe.caption(), title);
    QVERIFY(!probe.updatingList());
}
