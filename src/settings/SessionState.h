#pragma once

#include <QByteArray>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

#include <utility>

class SettingsStore;

// One browser window as it is kept between runs: where it was, what it
// showed, the engine's own record of its Back and Forward pages, and how it
// sat in the frame.
struct KeptWindow {
    enum class Show { Normal, Maximized, Minimized };

    QString address;
    QString title;
    QByteArray history; // the engine's, opaque here
    QRect place;        // in the frame, in pixels; empty when not known
    Show show = Show::Maximized;
    double zoom = 1.0;

    bool operator==(const KeptWindow&) const = default;
};

// The browser windows of a run, kept in the settings store (section
// "Session") so that a later run can bring them back: the open ones from the
// bottom of the frame's stack to the top, which one was active, and the
// recently closed ones, most recent first. Plain data: the shell fills and
// uses it.
//
// Everything read back is checked, because the store is a file anyone can
// edit and a crash may have left anything in it: what cannot be used is
// left out and named, nothing read makes the program open more than
// kMaxWindows windows or hold more than a bounded amount of it.
struct SessionState {
    static constexpr int kMaxWindows = 50;
    static constexpr int kMaxClosed = 10;
    // Beyond these a kept address or history is taken as damage; the engine
    // itself refuses addresses longer than about two million characters.
    static constexpr int kMaxAddressLength = 2 * 1024 * 1024;
    static constexpr int kMaxHistoryBytes = 8 * 1024 * 1024;
    static constexpr int kMaxTitleLength = 1024;

    QList<KeptWindow> windows;
    int active = -1; // index into windows, -1 when none was active
    QList<KeptWindow> closed;

    bool operator==(const SessionState&) const = default;

    // Whether a window showing `address` is kept: pages from the web or from
    // files, not the engine's own pages, the program's built-in ones or
    // addresses the engine refuses.
    static bool keepsAddress(const QString& address);

    struct Read;
    static Read read(SettingsStore& store);

    // Writes the whole state and the running mark in one transaction: a run
    // that ends at any moment leaves either this state or the one before.
    bool write(SettingsStore& store, bool running) const;

    // Marks that a run has begun (true) or ended its exit sequence.
    static bool markRunning(SettingsStore& store, bool running);

    // The check item that brings the last exit's windows back at start.
    static bool reopensAtStart(SettingsStore& store);
    static bool setReopensAtStart(SettingsStore& store, bool reopen);

    // One window as the text of its key, and back; reading says in
    // `problem` what was wrong when it returns false, and in `warning` what
    // was left out of a window it could still use.
    static QString windowText(const KeptWindow& window);
    static bool parseWindow(const QString& text, KeptWindow* window, QString* problem,
                            QString* warning);
};

// What was read back, with a line for each thing that had to be left out,
// in the user's language.
struct SessionState::Read {
    SessionState state;
    QStringList leftOut;
    // The run that kept this state never reached its exit sequence.
    bool unfinishedRun = false;
};
