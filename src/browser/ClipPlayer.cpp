#include "browser/ClipPlayer.h"

#include "browser/MetafileProbe.h"

#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QSignalBlocker>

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

ClipPlayer::ClipPlayer(QObject* parent, QString mediaPlugin)
    : QObject(parent), m_mediaPlugin(std::move(mediaPlugin)),
      m_network(new QNetworkAccessManager(this)) {
    m_connectTimer.setSingleShot(true);
    m_connectTimer.setInterval(kConnectTimeoutMs);
    connect(&m_connectTimer, &QTimer::timeout, this, &ClipPlayer::connectTimedOut);
    refreshStatus();
}

// The window showing the player may be half torn down by now: it hears
// nothing more.
ClipPlayer::~ClipPlayer() {
    const QSignalBlocker quiet(this);
    release();
}

// Every address gets a player of its own. The backend goes on reporting
// for a pipeline after it has been given a new source, and a pipeline that
// failed may refuse the next one; a fresh player hears nothing of either.
// False when the media back end cannot be had.
bool ClipPlayer::newPlayer() {
    m_player.reset();
    if (!m_backend) {
        QString problem;
        m_backend = loadMediaBackend(m_mediaPlugin, &problem);
        if (!m_backend) {
            m_pending.clear();
            failSource(tr("The media player cannot be loaded (%1)").arg(problem));
            return false;
        }
        m_backend->setVolume(m_volume);
    }
    MediaPipeline::Reports reports;
    reports.failed = [this](const QString& text) { failEntry(text); };
    reports.mediaStatusChanged = [this](QMediaPlayer::MediaStatus status) {
        mediaStatusChanged(status);
    };
    reports.playbackStateChanged = [this] { refreshStatus(); };
    reports.durationChanged = [this](qint64 duration) { emit durationChanged(duration); };
    reports.positionChanged = [this](qint64 position) {
        if (position > 0)
            m_connectTimer.stop();
        emit positionChanged(position);
    };
    reports.seekableChanged = [this](bool seekable) { emit seekableChanged(seekable); };
    m_player = m_backend->newPipeline(std::move(reports));
    return true;
}

void ClipPlayer::mediaStatusChanged(QMediaPlayer::MediaStatus status) {
    switch (status) {
    case QMediaPlayer::InvalidMedia:
        failEntry(m_player->errorString());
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
}

void ClipPlayer::connectTimedOut() {
    const QMediaPlayer::MediaStatus status =
        m_player ? m_player->mediaStatus() : QMediaPlayer::NoMedia;
    failEntry(status == QMediaPlayer::NoMedia || status == QMediaPlayer::LoadingMedia
                  ? tr("Timed out opening the address")
                  : tr("Timed out waiting for sound"));
}

void ClipPlayer::setSource(const QString& address) {
    m_source = address;
    m_pending.clear();
    m_failed = false;
    m_error.clear();
    abandonAttempt();

    if (address.isEmpty()) {
        release();
        return;
    }
    const QUrl url = clipUrl(address);
    if (!url.isValid()) {
        failSource(tr("Not a valid address"));
        return;
    }
    // A pipe or a device would block the backend's reader beyond any
    // timeout, and stopping the player would then wait for it for ever.
    if (url.isLocalFile() && QFileInfo::exists(url.toLocalFile()) &&
        !QFileInfo(url.toLocalFile()).isFile()) {
        failSource(tr("Not an audio file"));
        return;
    }
    if (MetafileProbe::canProbe(url))
        probeMetafile(url);
    else
        startEntry(url);
}

// Refused before any player saw it: nothing else to try.
void ClipPlayer::failSource(const QString& reason) {
    m_failed = true;
    m_error = reason;
    emit entryFailed(clipUrl(m_source), reason);
    refreshStatus();
}

void ClipPlayer::probeMetafile(const QUrl& url) {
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

void ClipPlayer::startEntry(const QUrl& url) {
    ++m_attempt;
    m_failed = false;
    m_error.clear();
    if (!newPlayer())
        return;
    emit positionReset();
    m_player->setSource(url);
    m_player->play();
    m_connectTimer.start();
    refreshStatus();
}

void ClipPlayer::playNextEntry() {
    if (!m_pending.isEmpty())
        startEntry(m_pending.takeFirst());
}

// One verdict per address tried: the backend often follows its first,
// telling error with a few more general ones.
void ClipPlayer::failEntry(const QString& reason) {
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
    emit entryFailed(currentEntry(), m_error);
    refreshStatus();
}

void ClipPlayer::play() {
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

void ClipPlayer::pause() {
    m_connectTimer.stop();
    if (m_player)
        m_player->pause();
}

void ClipPlayer::stop() {
    abandonAttempt();
    refreshStatus();
}

// Whatever the current address was still doing (sniffing a list, waiting to
// connect, playing) ends; late news of it is ignored by its attempt number.
void ClipPlayer::abandonAttempt() {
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

void ClipPlayer::release() {
    stop();
    m_pending.clear();
    m_player.reset();
    m_backend.reset();
    emit positionReset();
    refreshStatus();
}

void ClipPlayer::setVolume(int percent) {
    m_volume = percent;
    if (m_backend)
        m_backend->setVolume(m_volume);
}

QMediaPlayer::PlaybackState ClipPlayer::playbackState() const {
    return m_player ? m_player->playbackState() : QMediaPlayer::StoppedState;
}

qint64 ClipPlayer::position() const {
    return m_player ? m_player->position() : 0;
}

void ClipPlayer::seekTo(qint64 milliseconds) {
    if (m_player && m_player->isSeekable())
        m_player->setPosition(milliseconds);
}

QString ClipPlayer::currentStatus() const {
    if (m_failed)
        return tr("Error: %1").arg(m_error);
    if (m_probe)
        return tr("Connecting...");
    switch (playbackState()) {
    case QMediaPlayer::StoppedState:
        return tr("Stopped");
    case QMediaPlayer::PausedState:
        return tr("Paused");
    case QMediaPlayer::PlayingState:
        break;
    }
    switch (m_player->mediaStatus()) {
    case QMediaPlayer::BufferedMedia:
        return tr("Playing");
    case QMediaPlayer::LoadedMedia:
    case QMediaPlayer::BufferingMedia:
    case QMediaPlayer::StalledMedia:
        return tr("Buffering...");
    case QMediaPlayer::EndOfMedia:
        return tr("Stopped");
    default:
        return tr("Connecting...");
    }
}

void ClipPlayer::refreshStatus() {
    const bool playing = playbackState() == QMediaPlayer::PlayingState;
    if (playing != m_playing) {
        m_playing = playing;
        emit playingChanged(playing);
    }
    const QString status = currentStatus();
    if (status == m_status)
        return;
    m_status = status;
    emit statusChanged(status);
}
