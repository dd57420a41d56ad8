#include "browser/RealAudioControl.h"

#include "browser/MetafileProbe.h"

#include <QAudioOutput>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QPushButton>
#include <QSlider>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

namespace {

// Some addresses leave the backend waiting without ever reporting an error:
// a scheme it half knows, a server that never answers, or a stream it takes
// for RealAudio but cannot decode, which "plays" with the position stuck at
// zero. An address that has not made a sound by then counts as unplayable.
constexpr int kConnectTimeoutMs = 30000;

// Addresses without a scheme are completed the way the browser completes a
// typed address; everything else is taken as it is.
QUrl clipUrl(const QString& address) {
    const QUrl url(address);
    return url.isRelative() ? QUrl::fromUserInput(address) : url;
}

} // namespace

RealAudioControl::RealAudioControl(QWidget* parent)
    : QWidget(parent), m_network(new QNetworkAccessManager(this)) {
    m_connectTimer.setSingleShot(true);
    m_connectTimer.setInterval(kConnectTimeoutMs);
    connect(&m_connectTimer, &QTimer::timeout, this, [this] {
        const QMediaPlayer::MediaStatus status =
            m_player ? m_player->mediaStatus() : QMediaPlayer::NoMedia;
        entryFailed(status == QMediaPlayer::NoMedia || status == QMediaPlayer::LoadingMedia
                        ? tr("Timed out opening the address")
                        : tr("Timed out waiting for sound"));
    });
    buildControls();
    refreshStatus();
}

RealAudioControl::~RealAudioControl() {
    release();
}

void RealAudioControl::buildControls() {
    lblStatus = new QLabel(this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lblStatus->setFrameShape(QFrame::Panel);
    lblStatus->setFrameShadow(QFrame::Sunken);
    lblStatus->setAccessibleName(tr("Player status"));
    // A long error must not widen the window: the label is cut at its edge
    // and shows the whole text as its tool tip.
    lblStatus->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);

    sldPosition = new QSlider(Qt::Horizontal, this);
    sldPosition->setObjectName(QStringLiteral("sldPosition"));
    sldPosition->setEnabled(false);
    sldPosition->setAccessibleName(tr("Position"));
    connect(sldPosition, &QSlider::sliderReleased, this, [this] { seekTo(sldPosition->value()); });
    connect(sldPosition, &QSlider::actionTriggered, this, [this](int action) {
        if (action != QAbstractSlider::SliderMove && action != QAbstractSlider::SliderNoAction)
            seekTo(sldPosition->sliderPosition());
    });

    btnPlay = new QPushButton(style()->standardIcon(QStyle::SP_MediaPlay), tr("Play"), this);
    btnPlay->setObjectName(QStringLiteral("btnPlay"));
    connect(btnPlay, &QPushButton::clicked, this,
            [this] { playbackState() == QMediaPlayer::PlayingState ? pause() : play(); });
    btnStop = new QPushButton(style()->standardIcon(QStyle::SP_MediaStop), tr("Stop"), this);
    btnStop->setObjectName(QStringLiteral("btnStop"));
    connect(btnStop, &QPushButton::clicked, this, &RealAudioControl::stop);

    sldVolume = new QSlider(Qt::Horizontal, this);
    sldVolume->setObjectName(QStringLiteral("sldVolume"));
    sldVolume->setRange(0, 100);
    sldVolume->setValue(100);
    sldVolume->setToolTip(tr("Volume"));
    sldVolume->setAccessibleName(tr("Volume"));
    connect(sldVolume, &QSlider::valueChanged, this, [this](int value) {
        if (m_output)
            m_output->setVolume(QAudio::convertVolume(value / 100.0, QAudio::LogarithmicVolumeScale,
                                                      QAudio::LinearVolumeScale));
    });
    auto* volumeLabel = new QLabel(tr("Volume"), this);
    volumeLabel->setBuddy(sldVolume);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnPlay);
    buttons->addWidget(btnStop);
    buttons->addStretch();
    buttons->addWidget(volumeLabel);
    buttons->addWidget(sldVolume, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addStretch();
    layout->addWidget(lblStatus);
    layout->addWidget(sldPosition);
    layout->addLayout(buttons);
    layout->addStretch();
}

// Every address gets a player of its own. The backend goes on reporting
// for a pipeline after it has been given a new source, and a pipeline that
// failed may refuse the next one; a fresh player hears nothing of either.
void RealAudioControl::newPlayer() {
    m_player.reset();
    if (!m_output) {
        m_output = std::make_unique<QAudioOutput>();
        m_output->setVolume(QAudio::convertVolume(
            sldVolume->value() / 100.0, QAudio::LogarithmicVolumeScale, QAudio::LinearVolumeScale));
    }
    m_player = std::make_unique<QMediaPlayer>();
    m_player->setAudioOutput(m_output.get());
    QMediaPlayer* player = m_player.get();

    connect(player, &QMediaPlayer::errorOccurred, this,
            [this](QMediaPlayer::Error error, const QString& text) {
                if (error != QMediaPlayer::NoError)
                    entryFailed(text);
            });
    connect(player, &QMediaPlayer::mediaStatusChanged, this,
            [this](QMediaPlayer::MediaStatus status) {
                switch (status) {
                case QMediaPlayer::NoMedia:
                case QMediaPlayer::LoadingMedia:
                    break;
                case QMediaPlayer::InvalidMedia:
                    entryFailed(m_player->errorString());
                    break;
                case QMediaPlayer::EndOfMedia:
                    m_connectTimer.stop();
                    if (!m_pending.isEmpty()) {
                        // Not from inside the backend's own notification.
                        QTimer::singleShot(0, this, [this, attempt = m_attempt] {
                            if (attempt == m_attempt)
                                playNextEntry();
                        });
                    }
                    break;
                default:
                    break;
                }
                refreshStatus();
            });
    connect(player, &QMediaPlayer::playbackStateChanged, this, &RealAudioControl::refreshStatus);
    connect(player, &QMediaPlayer::durationChanged, this, [this](qint64 duration) {
        sldPosition->setRange(
            0, static_cast<int>(std::clamp<qint64>(duration, 0, std::numeric_limits<int>::max())));
    });
    connect(player, &QMediaPlayer::positionChanged, this, [this](qint64 position) {
        if (position > 0)
            m_connectTimer.stop();
        if (!sldPosition->isSliderDown())
            sldPosition->setValue(
                static_cast<int>(std::clamp<qint64>(position, 0, std::numeric_limits<int>::max())));
    });
    connect(player, &QMediaPlayer::seekableChanged, sldPosition, &QWidget::setEnabled);
}

void RealAudioControl::setSource(const QString& address) {
    m_source = address;
    m_pending.clear();
    m_failed = false;
    m_error.clear();
    abandonAttempt();
    lblStatus->setToolTip(address);

    if (address.isEmpty()) {
        release();
        return;
    }
    const QUrl url = clipUrl(address);
    if (!url.isValid()) {
        m_failed = true;
        m_error = tr("Not a valid address");
        refreshStatus();
        return;
    }
    // A pipe or a device would block the backend's reader beyond any
    // timeout, and stopping the player would then wait for it for ever.
    if (url.isLocalFile() && QFileInfo::exists(url.toLocalFile()) &&
        !QFileInfo(url.toLocalFile()).isFile()) {
        m_failed = true;
        m_error = tr("Not an audio file");
        refreshStatus();
        return;
    }
    if (!MetafileProbe::canProbe(url)) {
        startEntry(url);
        return;
    }
    m_probe = new MetafileProbe(m_network, url, this);
    connect(m_probe, &MetafileProbe::finished, this,
            [this, url, attempt = m_attempt](const QList<QUrl>& entries) {
                if (attempt != m_attempt)
                    return;
                m_probe->deleteLater();
                m_probe = nullptr;
                if (entries.isEmpty()) {
                    startEntry(url);
                } else {
                    m_pending = entries;
                    playNextEntry();
                }
            });
    refreshStatus();
}

void RealAudioControl::startEntry(const QUrl& url) {
    ++m_attempt;
    m_failed = false;
    m_error.clear();
    newPlayer();
    sldPosition->setRange(0, 0);
    sldPosition->setEnabled(false);
    sldPosition->setAccessibleName(tr("Position"));
    m_player->setSource(url);
    m_player->play();
    m_connectTimer.start();
    refreshStatus();
}

void RealAudioControl::playNextEntry() {
    if (!m_pending.isEmpty())
        startEntry(m_pending.takeFirst());
}

// One verdict per address tried: the backend often follows its first,
// telling error with a few more general ones.
void RealAudioControl::entryFailed(const QString& reason) {
    if (m_failed)
        return;
    m_failed = true;
    m_connectTimer.stop();
    m_error = reason.isEmpty() ? tr("Cannot play this address") : reason;
    QTimer::singleShot(0, this, [this, attempt = m_attempt] {
        if (attempt != m_attempt)
            return;
        if (!m_pending.isEmpty())
            playNextEntry();
        else if (m_player)
            m_player->stop();
    });
    refreshStatus();
}

void RealAudioControl::play() {
    if (m_source.isEmpty())
        return;
    // After an error or a release, Play tries the clip address afresh.
    if (!m_player || m_failed || m_player->source().isEmpty()) {
        if (!m_probe)
            setSource(m_source);
        return;
    }
    m_player->play();
    if (m_player->position() == 0)
        m_connectTimer.start();
}

void RealAudioControl::pause() {
    m_connectTimer.stop();
    if (m_player)
        m_player->pause();
}

void RealAudioControl::stop() {
    abandonAttempt();
    refreshStatus();
}

// Whatever the current address was still doing (sniffing a list, waiting to
// connect, playing) ends; late news of it is ignored by its attempt number.
void RealAudioControl::abandonAttempt() {
    ++m_attempt;
    m_connectTimer.stop();
    if (m_probe) {
        m_probe->cancel();
        m_probe->deleteLater();
        m_probe = nullptr;
    }
    if (m_player)
        m_player->stop();
}

void RealAudioControl::release() {
    stop();
    m_pending.clear();
    m_player.reset();
    m_output.reset();
    sldPosition->setRange(0, 0);
    sldPosition->setEnabled(false);
    sldPosition->setAccessibleName(tr("Position"));
    refreshStatus();
}

QMediaPlayer::PlaybackState RealAudioControl::playbackState() const {
    return m_player ? m_player->playbackState() : QMediaPlayer::StoppedState;
}

qint64 RealAudioControl::position() const {
    return m_player ? m_player->position() : 0;
}

void RealAudioControl::seekTo(int milliseconds) {
    if (m_player && m_player->isSeekable())
        m_player->setPosition(milliseconds);
}

QString RealAudioControl::statusText() const {
    return lblStatus->text();
}

void RealAudioControl::refreshStatus() {
    const bool playing = playbackState() == QMediaPlayer::PlayingState;
    btnPlay->setText(playing ? tr("Pause") : tr("Play"));
    btnPlay->setIcon(style()->standardIcon(playing ? QStyle::SP_MediaPause : QStyle::SP_MediaPlay));
    btnPlay->setEnabled(!m_source.isEmpty());

    if (m_failed) {
        setStatus(tr("Error: %1").arg(m_error));
        return;
    }
    if (m_probe) {
        setStatus(tr("Connecting..."));
        return;
    }
    switch (playbackState()) {
    case QMediaPlayer::StoppedState:
        setStatus(tr("Stopped"));
        return;
    case QMediaPlayer::PausedState:
        setStatus(tr("Paused"));
        return;
    case QMediaPlayer::PlayingState:
        break;
    }
    switch (m_player->mediaStatus()) {
    case QMediaPlayer::BufferedMedia:
        setStatus(tr("Playing"));
        break;
    case QMediaPlayer::LoadedMedia:
    case QMediaPlayer::BufferingMedia:
    case QMediaPlayer::StalledMedia:
        setStatus(tr("Buffering..."));
        break;
    case QMediaPlayer::EndOfMedia:
        setStatus(tr("Stopped"));
        break;
    default:
        setStatus(tr("Connecting..."));
        break;
    }
}

void RealAudioControl::setStatus(const QString& text) {
    if (lblStatus->text() == text)
        return;
    lblStatus->setText(text);
    emit statusChanged(text);
}
