// The media plug-in: the clip player's back end on Qt Multimedia. Only this
// module links Qt Multimedia; the program loads it when a clip first plays.

#include "browser/MediaBackend.h"

#include <QAudio>
#include <QAudioOutput>
#include <QMediaPlayer>
#include <QObject>

namespace {

// One clip's player: calls go straight to the QMediaPlayer, and its signals come back through the
// callbacks in `Reports`.
class QtMediaPipeline final : public MediaPipeline {
public:
    // The output is borrowed and stays the back end's. The connections below use m_reports,
    // because the parameter has been moved from by then.
    QtMediaPipeline(QAudioOutput* output, Reports reports) : m_reports(std::move(reports)) {
        m_player.setAudioOutput(output);
        QObject::connect(&m_player, &QMediaPlayer::errorOccurred, &m_player,
                         [this](QMediaPlayer::Error error, const QString& text) {
                             // A signal carrying NoError is no failure and is dropped. The
                             // callback is looked up through `this` when the signal comes.
                             if (error != QMediaPlayer::NoError && m_reports.failed)
                                 m_reports.failed(text);
                         });
        relay(&QMediaPlayer::mediaStatusChanged, m_reports.mediaStatusChanged);
        relay(&QMediaPlayer::playbackStateChanged, m_reports.playbackStateChanged);
        relay(&QMediaPlayer::durationChanged, m_reports.durationChanged);
        relay(&QMediaPlayer::positionChanged, m_reports.positionChanged);
        relay(&QMediaPlayer::seekableChanged, m_reports.seekableChanged);
    }

    void setSource(const QUrl& url) override { m_player.setSource(url); }
    QUrl source() const override { return m_player.source(); }
    void play() override { m_player.play(); }
    void pause() override { m_player.pause(); }
    void stop() override { m_player.stop(); }
    qint64 position() const override { return m_player.position(); }
    void setPosition(qint64 milliseconds) override { m_player.setPosition(milliseconds); }
    bool isSeekable() const override { return m_player.isSeekable(); }
    QMediaPlayer::PlaybackState playbackState() const override { return m_player.playbackState(); }
    QMediaPlayer::MediaStatus mediaStatus() const override { return m_player.mediaStatus(); }
    QString errorString() const override { return m_player.errorString(); }

private:
    // An empty std::function throws when called, so it gets no connection. A connection holds its
    // own copy of the callback and ends with the player, its context object.
    template <typename Signal, typename Report> void relay(Signal signal, const Report& report) {
        if (report)
            QObject::connect(&m_player, signal, &m_player, report);
    }

    // Before the player, which may still report as it goes.
    Reports m_reports;
    QMediaPlayer m_player;
};

class QtMediaBackend final : public MediaBackend {
public:
    // The pipeline plays through this object's one output, so a volume set earlier also holds for
    // a clip opened later.
    std::unique_ptr<MediaPipeline> newPipeline(MediaPipeline::Reports reports) override {
        return std::make_unique<QtMediaPipeline>(&m_output, std::move(reports));
    }
    // Treats the percentage as a logarithmic scale and converts it to the linear gain the output
    // takes: 50 becomes 0.5 and then about 0.15, while 100 stays 1.0.
    void setVolume(int percent) override {
        m_output.setVolume(static_cast<float>(QAudio::convertVolume(
            percent / 100.0, QAudio::LogarithmicVolumeScale, QAudio::LinearVolumeScale)));
    }

private:
    QAudioOutput m_output;
};

} // namespace

// Q_INTERFACES lets qobject_cast find MediaPlugin on the loaded object. Q_OBJECT in a .cpp file
// needs the .moc include at the end.
class QtMediaPlugin : public QObject, public MediaPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID SKYLOFT_MEDIA_PLUGIN_IID)
    Q_INTERFACES(MediaPlugin)

public:
    std::unique_ptr<MediaBackend> newBackend() override {
        return std::make_unique<QtMediaBackend>();
    }
};

#include "QtMediaBackend.moc"
