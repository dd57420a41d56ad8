#pragma once

// Only QMediaPlayer's enums are used on this side; the library that plays is
// loaded with the media plug-in (src/media), the first time a clip plays, so
// that a start of the program does not load Qt Multimedia and the sound
// libraries behind it.
#include <QMediaPlayer>
#include <QString>
#include <QUrl>
#include <QtPlugin>

#include <functional>
#include <memory>

// One address given to the media back end: what the clip player uses of a
// QMediaPlayer. Its reports reach the functions in `Reports` on the thread
// that made it; none comes after it is destroyed.
class MediaPipeline {
public:
    struct Reports {
        std::function<void(const QString& text)> failed;
        std::function<void(QMediaPlayer::MediaStatus status)> mediaStatusChanged;
        std::function<void()> playbackStateChanged;
        std::function<void(qint64 milliseconds)> durationChanged;
        std::function<void(qint64 milliseconds)> positionChanged;
        std::function<void(bool seekable)> seekableChanged;
    };

    virtual ~MediaPipeline() = default;
    virtual void setSource(const QUrl& url) = 0;
    virtual QUrl source() const = 0;
    virtual void play() = 0;
    virtual void pause() = 0;
    virtual void stop() = 0;
    virtual qint64 position() const = 0;
    virtual void setPosition(qint64 milliseconds) = 0;
    virtual bool isSeekable() const = 0;
    virtual QMediaPlayer::PlaybackState playbackState() const = 0;
    virtual QMediaPlayer::MediaStatus mediaStatus() const = 0;
    virtual QString errorString() const = 0;
};

// The sound output that a player's pipelines play through, one after the
// other; it outlives each of them.
class MediaBackend {
public:
    virtual ~MediaBackend() = default;
    virtual std::unique_ptr<MediaPipeline> newPipeline(MediaPipeline::Reports reports) = 0;
    // 0 to 100 on the scale people hear.
    virtual void setVolume(int percent) = 0;
};

// What the media plug-in offers: a back end for each player.
class MediaPlugin {
public:
    virtual ~MediaPlugin() = default;
    virtual std::unique_ptr<MediaBackend> newBackend() = 0;
};

#define SKYLOFT_MEDIA_PLUGIN_IID "io.github.skyloft.MediaPlugin/1"
Q_DECLARE_INTERFACE(MediaPlugin, SKYLOFT_MEDIA_PLUGIN_IID)

// The media plug-in beside the program: installed in lib/skyloft beside the
// bin folder that holds it; the build tree keeps the same layout for its
// programs and tests.
QString mediaPluginPath();

// A back end from the media plug-in at `path` (loaded the first time, and
// kept), or nothing, with the reason in `problem`.
std::unique_ptr<MediaBackend> loadMediaBackend(const QString& path, QString* problem);
