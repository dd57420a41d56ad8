/*
 * Builds the program's own pages by putting translated texts into an HTML template. The host picks
 * both the template and the texts, which are gathered under slot names; the template is then read
 * and its slots are replaced. An unknown host and an unreadable template end alike, in an empty
 * result.
 */
#include "engine/BuiltInPages.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>

namespace {

using Texts = QHash<QString, QString>;

// Translated texts may carry their own markup (a link), so they are put in
// as they are; the translations are ours, not a page's.
QString filled(QString page, const Texts& texts) {
    // A slot is a name of word characters between double braces, such as {{intro}}; spaces inside
    // the braces would keep it from matching.
    static const QRegularExpression slot(QStringLiteral("\\{\\{(\\w+)\\}\\}"));
    QString result;
    qsizetype from = 0;
    // Only the template is searched, never the result, so braces inside a translated text are not
    // filled in again.
    for (const QRegularExpressionMatch& match : slot.globalMatch(page)) {
        result += QStringView(page).mid(from, match.capturedStart() - from);
        // A name without a text yields an empty string, so the slot vanishes from the page without
        // an error.
        result += texts.value(match.captured(1));
        from = match.capturedEnd();
    }
    result += QStringView(page).mid(from);
    return result;
}

QString templateText(const QString& resource) {
    QFile file(resource);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

} // namespace

QByteArray BuiltInPages::page(const QString& host) {
    Texts texts;
    //: The language of the built-in pages, as an HTML lang attribute.
    texts.insert(QStringLiteral("lang"), tr("en"));
    QString resource;
    // The names given here must match the slots in the template.
    if (host == QLatin1String("home")) {
        resource = QStringLiteral(":/browser/home.html");
        texts.insert(QStringLiteral("intro"),
                     tr("Type an address into the address box and press Enter, or open a "
                        "page from the File menu."));
        texts.insert(QStringLiteral("search"),
                     tr("The <a href=\"%1\">search page</a> sends a question to a search "
                        "engine on the web.")
                         .arg(QStringLiteral("skyloft://search/")));
    } else if (host == QLatin1String("search")) {
        resource = QStringLiteral(":/browser/search.html");
        texts.insert(QStringLiteral("title"), tr("Skyloft Search"));
        texts.insert(QStringLiteral("heading"), tr("Search the web"));
        texts.insert(QStringLiteral("field"), tr("Search for"));
        texts.insert(QStringLiteral("button"), tr("Search"));
        texts.insert(QStringLiteral("where"), tr("Your question goes to DuckDuckGo."));
    } else {
        return {};
    }
    const QString page = templateText(resource);
    return page.isEmpty() ? QByteArray() : filled(page, texts).toUtf8();
}
