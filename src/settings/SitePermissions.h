#pragma once

#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

class SettingsStore;

// The answers the user asked to keep when a page wanted a permission: one
// per site (scheme, host and port) and kind, in a section of the settings
// store of its own. What is stored is read as outside input: a key or value
// that does not parse is passed over, and only the exact word for "allow"
// grants anything.
class SitePermissions {
public:
    enum class Kind {
        Location,
        Notifications,
        Camera,
        Microphone,
        CameraAndMicrophone,
        ScreenSharing,
        PointerLock,
        Clipboard,
    };

    struct Answer {
        QString site;
        Kind kind;
        bool allow;
    };

    explicit SitePermissions(SettingsStore& store) : m_store(store) {}

    // The site of an address as the answers are kept: "scheme://host:port",
    // the port spelt out even where it is the scheme's own; empty for an
    // address that names no site.
    static QString siteOf(const QUrl& url);
    // The kind's word in the store, and back; nothing for an unknown word.
    static QString kindName(Kind kind);
    static std::optional<Kind> kindNamed(const QString& name);

    // The kept answer for the site and kind, if there is one.
    std::optional<bool> remembered(const QString& site, Kind kind) const;
    // Keeps an answer; false when the store could not take it.
    bool remember(const QString& site, Kind kind, bool allow);
    // Drops a kept answer, so that the site is asked again.
    bool forget(const QString& site, Kind kind);
    // Every kept answer, by site and kind.
    QList<Answer> answers() const;

private:
    SettingsStore& m_store;
};
