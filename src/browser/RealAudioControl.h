#pragma once

#include "browser/ClipPlayer.h"

#include <QWidget>

class QLabel;
class QPushButton;
class QSlider;

// The streaming-audio player of the audio window: the controls of a clip
// player, its play/pause and stop buttons, a position slider, a volume
// slider and a one-line status.
class RealAudioControl : public QWidget {
    Q_OBJECT
public:
    explicit RealAudioControl(QWidget* parent = nullptr);
    ~RealAudioControl() override;

    ClipPlayer& clip() { return *m_clip; }

    // The clip address: replaces whatever the control holds and starts
    // playing it.
    void setSource(const QString& address);
    QString source() const { return m_clip->source(); }

    QUrl currentEntry() const { return m_clip->currentEntry(); }
    QString statusText() const { return m_clip->statusText(); }
    QMediaPlayer::PlaybackState playbackState() const { return m_clip->playbackState(); }
    qint64 position() const { return m_clip->position(); }

    void play() { m_clip->play(); }
    void pause() { m_clip->pause(); }
    void stop() { m_clip->stop(); }
    void release() { m_clip->release(); }
    void setConnectTimeout(int milliseconds) { m_clip->setConnectTimeout(milliseconds); }

signals:
    void statusChanged(const QString& text);

private:
    void buildControls();
    void buildPositionSlider();
    void buildButtons();
    void showClip();
    void showPlaying(bool playing);
    void showStatus(const QString& text);
    void resetPosition();
    void seekTo(int milliseconds);

    ClipPlayer* const m_clip;
    QPushButton* btnPlay = nullptr;
    QPushButton* btnStop = nullptr;
    QSlider* sldPosition = nullptr;
    QSlider* sldVolume = nullptr;
    QLabel* lblStatus = nullptr;
};
