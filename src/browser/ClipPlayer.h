#pragma once

#include "browser/MediaBackend.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include <memory>

class MetafileProbe;
class QNetworkAccessManager;

// Plays a clip address, without any widget: an audio file or stream the
// media backend can decode, or a RealAudio metafile, whose listed addresses
// it plays in order, skipping those that cannot be played. It keeps the
// one-line status a player shows and reports what its controls follow.
class ClipPlayer : public QObject {
    Q_OBJECT
public:
    // `mediaPlugin`: where the media back end is loaded from when a clip
    // first plays.
    explicit ClipPlayer(QObject* parent = nullptr, QString mediaPlugin = mediaPluginPath());
    ~ClipPlayer() override;

    // The clip address: replaces whatever the player holds and starts
    // playing it.
    void setSource(const QString& address);
    QString source() const { return m_source; }

    // The address being played now (an entry of a metafile, or the clip
    // address itself); empty while nothing is.
    QUrl currentEntry() const { return m_player ? m_player->source() : QUrl(); }

    // "Connecting...", "Buffering...", "Playing", "Paused", "Stopped", or
    // "Error: " followed by what went wrong.
    QString statusText() const { return m_status; }

    QMediaPlayer::PlaybackState playbackState() const;
    qint64 position() const;

    void play();
    void pause();
    void stop();
    void seekTo(qint64 milliseconds);

    // Stops playing and lets go of the media pipeline; the player stays
    // silent until it is given a new clip address.
    void release();

    // 0 to 100 on the scale people hear.
    void setVolume(int percent);

    // How long an address may take to make a sound before it counts as
    // unplayable (some leave the backend waiting without an error).
    void setConnectTimeout(int milliseconds) { m_connectTimer.setInterval(milliseconds); }

signals:
    void statusChanged(const QString& text);
    void playingChanged(bool playing);
    // A new address is tried, or the pipeline is gone: no length, no
    // position, nothing to seek in until the backend says otherwise.
    void positionReset();
    void positionChanged(qint64 milliseconds);
    void durationChanged(qint64 milliseconds);
    void seekableChanged(bool seekable);
    // An address could not be played; the status says so unless another
    // entry of the metafile follows.
    void entryFailed(const QUrl& entry, const QString& reason);

private:
    void abandonAttempt();
    bool newPlayer();
    void mediaStatusChanged(QMediaPlayer::MediaStatus status);
    void probeMetafile(const QUrl& url);
    void startEntry(const QUrl& url);
    void playNextEntry();
    void failEntry(const QString& reason);
    void failSource(const QString& reason);
    void connectTimedOut();
    void refreshStatus();
    QString currentStatus() const;

    const QString m_mediaPlugin;
    QString m_source;
    QList<QUrl> m_pending; // metafile entries still to play, in order
    quint64 m_attempt = 0; // bumped for every address tried; stale callbacks compare it
    bool m_failed = false; // the current attempt has ended in an error
    QString m_error;
    QString m_status;
    bool m_playing = false;
    int m_volume = 100;

    QNetworkAccessManager* m_network = nullptr;
    QPointer<MetafileProbe> m_probe;
    // Declared in this order so that the player goes before the back end
    // that holds its sound output.
    std::unique_ptr<MediaBackend> m_backend;
    std::unique_ptr<MediaPipeline> m_player;
    QTimer m_connectTimer;
};
