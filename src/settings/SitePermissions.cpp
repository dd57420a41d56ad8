/*
 * Keeps permission answers as text rows in one section of the settings store, under the program's
 * title. remember and forget write a key made of the site, a space and the kind's word; remembered
 * looks up that key, and answers splits the keys again. siteOf gives the normal form of a site,
 * and answers passes over keys in another form. Nothing is cached here, so lookups go to the
 * store.
 */
#include "settings/SitePermissions.h"

#include "common/AppInfo.h"
#include "settings/SettingsStore.h"

#include <array>
#include <utility>

namespace {

const QString kSection = QStringLiteral("SitePermissions");
const QString kAllow = QStringLiteral("allow");
const QString kBlock = QStringLiteral("block");

// The store never deletes a key, so a forgotten answer is an empty value.
const QString kForgotten;

using Kind = SitePermissions::Kind;
// Both kindName and kindNamed search this table. Changing a word loses the answers stored under
// the old one, and a word must hold no space, since answers() splits the key at the last one.
const std::array<std::pair<Kind, const char*>, 8> kNames{{
    {Kind::Location, "location"},
    {Kind::Notifications, "notifications"},
    {Kind::Camera, "camera"},
    {Kind::Microphone, "microphone"},
    {Kind::CameraAndMicrophone, "camera+microphone"},
    {Kind::ScreenSharing, "screen"},
    {Kind::PointerLock, "pointer-lock"},
    {Kind::Clipboard, "clipboard"},
}};

QString keyOf(const QString& site, Kind kind) {
    return site + QLatin1Char(' ') + SitePermissions::kindName(kind);
}

// A value is an answer only when it is one of the two words exactly.
std::optional<bool> answerIn(const QString& value) {
    if (value == kAllow)
        return true;
    if (value == kBlock)
        return false;
    return std::nullopt;
}

} // namespace

QString SitePermissions::siteOf(const QUrl& url) {
    if (!url.isValid() || url.scheme().isEmpty() || url.host().isEmpty())
        return {};
    int port = url.port();
    // QUrl::port() is -1 when the address gives none. With the usual port filled in, https with
    // and without 443 is one site; for other schemes it stays unset.
    if (port < 0) {
        if (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("ws"))
            port = 80;
        else if (url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("wss"))
            port = 443;
    }
    // Built from an empty QUrl, so user name, path and query are left out.
    QUrl site;
    site.setScheme(url.scheme());
    site.setHost(url.host());
    site.setPort(port);
    // A site never holds a space: that parts it from the kind in the key.
    const QString text = site.toString(QUrl::FullyEncoded);
    return text.contains(QLatin1Char(' ')) ? QString() : text;
}

QString SitePermissions::kindName(Kind kind) {
    for (const auto& [known, name] : kNames)
        if (known == kind)
            return QString::fromLatin1(name);
    return {};
}

std::optional<SitePermissions::Kind> SitePermissions::kindNamed(const QString& name) {
    for (const auto& [kind, known] : kNames)
        if (name == QLatin1String(known))
            return kind;
    return std::nullopt;
}

std::optional<bool> SitePermissions::remembered(const QString& site, Kind kind) const {
    if (site.isEmpty())
        return std::nullopt;
    const std::optional<QString> value =
        m_store.find(AppInfo::title(), kSection, keyOf(site, kind));
    return value ? answerIn(*value) : std::nullopt;
}

bool SitePermissions::remember(const QString& site, Kind kind, bool allow) {
    // siteOf() returns an empty text for addresses without a site; stored, they would all share
    // one answer.
    if (site.isEmpty())
        return false;
    return m_store.writeSetting(AppInfo::title(), kSection, keyOf(site, kind),
                                allow ? kAllow : kBlock);
}

bool SitePermissions::forget(const QString& site, Kind kind) {
    if (site.isEmpty())
        return false;
    return m_store.writeSetting(AppInfo::title(), kSection, keyOf(site, kind), kForgotten);
}

QList<SitePermissions::Answer> SitePermissions::answers() const {
    QList<Answer> answers;
    for (const SettingsStore::Entry& entry : m_store.entries(AppInfo::title(), kSection)) {
        const std::optional<bool> allow = answerIn(entry.value);
        const qsizetype space = entry.key.lastIndexOf(QLatin1Char(' '));
        // Drops forgotten answers, whose value is neither word, and keys with no space (-1) or
        // nothing before it (0).
        if (!allow || space <= 0)
            continue;
        // The check below also drops a site without its port: one stored as plain http comes back
        // from siteOf() with 80 added and no longer matches.
        const std::optional<Kind> kind = kindNamed(entry.key.mid(space + 1));
        const QString site = entry.key.left(space);
        // The key must be one this class could have written: a site that
        // reads back as itself.
        if (!kind || siteOf(QUrl(site, QUrl::StrictMode)) != site)
            continue;
        answers.append({site, *kind, *allow});
    }
    return answers;
}
