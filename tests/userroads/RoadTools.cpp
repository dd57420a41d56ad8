/*
 * Prepares runs of the program and gathers what the tests judge them by. Before a run,
 * roomyFrame() writes the frame's placement into the store; during it, the helpers send keys and
 * turn frame positions into screen positions; afterwards storedSites() reads the store back.
 * evidence() collects the state of the screen for a failure message.
 */
#include "userroads/RoadTools.h"

#include "Quiet.h"
#include "userroads/SkyloftRun.h"

#include <QRegularExpression>
#include <QTest>

namespace {

// A page or a key of the program under its own X server: a round trip
// through the X server and the engine, several times over.
constexpr int kSettleMs = 1000;

} // namespace

QByteArray page(const QString& title, const QString& body) {
    // Both arguments are filled in by one call, so a "%2" inside the title stays as it is. The
    // texts go in as HTML, without escaping.
    return QStringLiteral(
               "<!DOCTYPE html><html><head><title>%1</title></head><body>%2</body></html>")
        .arg(title, body)
        .toUtf8();
}

QString inFrame(const QString& caption) {
    return QStringLiteral("Skyloft - [%1]").arg(caption);
}

void roomyFrame(SkyloftRun& run) {
    // The store holds twips, 15 to a pixel: 15000 by 11250 gives a frame of 1000 by 750 pixels,
    // the size FrameLayout builds its own copy with.
    const QStringList placement{QStringLiteral("MainLeft"),   QStringLiteral("0"),
                                QStringLiteral("MainTop"),    QStringLiteral("0"),
                                QStringLiteral("MainWidth"),  QStringLiteral("15000"),
                                QStringLiteral("MainHeight"), QStringLiteral("11250")};
    for (int i = 0; i < placement.size(); i += 2)
        run.settings(
            {QStringLiteral("set"), QStringLiteral("Settings"), placement[i], placement[i + 1]});
}

bool enterAddress(SkyloftRun& run, const QString& text, const QString& enterKey) {
    return run.key(QStringLiteral("alt+a ctrl+a")) && run.type(text) && run.key(enterKey);
}

QPoint onFrame(SkyloftRun& run, QPoint relative) {
    const std::optional<XWindow> f = run.frame();
    // Without a frame the result is (-1, -1), which callers can tell from a point on the screen.
    return f ? f->geometry.topLeft() + relative : QPoint(-1, -1);
}

void settle() {
    quietFor(kSettleMs, "what the page or key set off has arrived");
}

QStringList storedSites(SkyloftRun& run) {
    QString listing;
    run.settings({QStringLiteral("list"), QStringLiteral("toolbar")}, &listing);
    QStringList sites;
    for (const QString& line : listing.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList fields = line.split(QLatin1Char('\t'));
        bool number = false;
        // Keeps lines of three tab-separated fields whose key is a number: "toolbar", "1" and an
        // address pass, while an entry with a word as its key is left out.
        if (fields.size() == 3 && (fields[1].toInt(&number), number))
            sites.append(fields[2]);
    }
    return sites;
}

QByteArray evidence(SkyloftRun& run, const QStringList& titles) {
    // The screenshot is named after the test function and its data row; characters in the row's
    // name that do not suit a file name become underscores, as in "a b" to "a_b".
    const QString shot = run.saveScreenshot(
        QString::fromLatin1(QTest::currentTestFunction()) + QLatin1Char('-') +
        QString::fromLatin1(QTest::currentDataTag())
            .replace(QRegularExpression(QStringLiteral("\\W")), QStringLiteral("_")));
    QStringList names;
    for (const XWindow& w : run.windows())
        names.append(QLatin1Char('"') + w.name + QLatin1Char('"'));
    return QStringLiteral("titles seen: %1; windows now: %2; screenshot: %3")
        .arg(titles.join(QLatin1String(" | ")), names.join(QLatin1String(", ")), shot)
        .toLocal8Bit();
}
