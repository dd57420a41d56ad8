#pragma once

#include <QList>
#include <QMediaPlayer>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <memory>

class MetafileProbe;
class QAudioOutput;
class QLabel;
class QNetworkAccessManager;
class QPushButton;
class QSlider;

// The streaming-audio player of the audio window. It is given a clip
// address and plays it: an audio file or stream the media backend can
// decode, or a RealAudio metafile, whose listed addresses it plays in order,
// skipping those that cannot be played. It has its own play/pause and stop
// buttons, a position slider, a volume slider and a one-line status.
class RealAudioControl : public QWidget {
    Q_OBJECT
public:
    explicit RealAudioControl(QWidget* parent = nullptr);
    ~RealAudioControl() override;

    // The clip address: replaces whatever the control holds and starts
    // playing it.
    void setSource(const QString& address);
    QString source() const { return m_source; }

    // The address being played now (an entry of a metafile, or the clip
    // address itself); empty while nothing is.
    QUrl currentEntry() const { return m_player ? m_player->source() : QUrl(); }

    // "Connecting...", "Buffering...", "Playing", "Paused", "Stopped", or
    // "Error: " followed by what went wrong.
    QString statusText() const;

    QMediaPlayer::PlaybackState playbackState() const;
    qint64 position() const;

    void play();
    void pause();
    void stop();

    // Stops playing and lets go of the media pipeline; the control stays
    // silent until it is given a new clip address.
    void release();

    // How long an address may take to make a sound before it counts as
    // unplayable (some leave the backend waiting without an error).
    void setConnectTimeout(int milliseconds) { m_connectTimer.setInterval(milliseconds); }

signals:
    void statusChanged(const QString& text);

private:
    void abandonAttempt();
    void buildControls();
    void newPlayer();
    void startEntry(const QUrl& url);
    void playNextEntry();
    void entryFailed(const QString& reason);
    void refreshStatus();
    void setStatus(const QString& text);
    void seekTo(int milliseconds);

    QString m_source;
    QList<QUrl> m_pending; // metafile entries still to play, in order
    quint64 m_attempt = 0; // bumped for every address tried; stale callbacks compare it
    bool m_failed = false; // the current attempt has ended in an error
    QString m_error;

    QNetworkAccessManager* m_network = nullptr;
    QPointer<MetafileProbe> m_probe;
    // Declared in this order so that the player goes before its output.
    std::unique_ptr<QAudioOutput> m_output;
    std::unique_ptr<QMediaPlayer> m_player;
    QTimer m_connectTimer;

    QPushButton* btnPlay = nullptr;
    QPushButton* btnStop = nullptr;
    QSlider* sldPosition = nullptr;
    QSlider* sldVolume = nullptr;
    QLabel* lblStatus = nullptr;
};
