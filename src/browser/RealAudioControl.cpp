/*
 * Joins a set of widgets to one ClipPlayer, which holds the playback state. Clicks and slider
 * moves become calls on the player, and its signals come back to move the position slider, relabel
 * the play button and fill the status line. The player is made before the controls because their
 * connections need it, and showClip() then brings the finished controls up to its state.
 */
#include "browser/RealAudioControl.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

namespace {

// QSlider counts in int while the player reports 64-bit times. A time of 3,000,000,000 ms is held
// at 2,147,483,647 instead of wrapping, and a negative one becomes 0.
int sliderValue(qint64 milliseconds) {
    return static_cast<int>(std::clamp<qint64>(milliseconds, 0, std::numeric_limits<int>::max()));
}

} // namespace

RealAudioControl::RealAudioControl(QWidget* parent)
    : QWidget(parent), m_clip(new ClipPlayer(this)) {
    buildControls();
    showClip();
}

RealAudioControl::~RealAudioControl() {
    // As a child object the player would outlive this destructor and go only with the QWidget
    // base; it is released while the controls' owner is still whole.
    m_clip->release();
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

    buildPositionSlider();
    // Must come before the volume label, whose buddy sldVolume is made in here.
    buildButtons();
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

void RealAudioControl::buildPositionSlider() {
    sldPosition = new QSlider(Qt::Horizontal, this);
    sldPosition->setObjectName(QStringLiteral("sldPosition"));
    sldPosition->setEnabled(false);
    sldPosition->setAccessibleName(tr("Position"));
    // A drag seeks once, when the handle is let go, not at every step on the way.
    connect(sldPosition, &QSlider::sliderReleased, this, [this] { seekTo(sldPosition->value()); });
    // Keys, the wheel and clicks beside the handle never release it, so they seek from here. The
    // signal comes before value() is updated; only sliderPosition() holds the new place.
    // SliderMove is left out because it belongs to dragging.
    connect(sldPosition, &QSlider::actionTriggered, this, [this](int action) {
        if (action != QAbstractSlider::SliderMove && action != QAbstractSlider::SliderNoAction)
            seekTo(sldPosition->sliderPosition());
    });
    connect(m_clip, &ClipPlayer::positionReset, this, &RealAudioControl::resetPosition);
    connect(m_clip, &ClipPlayer::durationChanged, this,
            [this](qint64 duration) { sldPosition->setRange(0, sliderValue(duration)); });
    connect(m_clip, &ClipPlayer::positionChanged, this, [this](qint64 position) {
        // While the user holds the handle, playback must not pull it away. setValue() triggers no
        // slider action, so following the clip does not seek it.
        if (!sldPosition->isSliderDown())
            sldPosition->setValue(sliderValue(position));
    });
    connect(m_clip, &ClipPlayer::seekableChanged, sldPosition, &QWidget::setEnabled);
}

void RealAudioControl::buildButtons() {
    btnPlay = new QPushButton(style()->standardIcon(QStyle::SP_MediaPlay), tr("Play"), this);
    btnPlay->setObjectName(QStringLiteral("btnPlay"));
    connect(btnPlay, &QPushButton::clicked, this,
            [this] { playbackState() == QMediaPlayer::PlayingState ? pause() : play(); });
    btnStop = new QPushButton(style()->standardIcon(QStyle::SP_MediaStop), tr("Stop"), this);
    btnStop->setObjectName(QStringLiteral("btnStop"));
    connect(btnStop, &QPushButton::clicked, m_clip, &ClipPlayer::stop);

    sldVolume = new QSlider(Qt::Horizontal, this);
    sldVolume->setObjectName(QStringLiteral("sldVolume"));
    sldVolume->setRange(0, 100);
    // Set before the signal is connected, so building the slider sends no volume to the player.
    sldVolume->setValue(100);
    sldVolume->setToolTip(tr("Volume"));
    sldVolume->setAccessibleName(tr("Volume"));
    connect(sldVolume, &QSlider::valueChanged, m_clip, &ClipPlayer::setVolume);

    connect(m_clip, &ClipPlayer::playingChanged, this, &RealAudioControl::showPlaying);
    connect(m_clip, &ClipPlayer::statusChanged, this, &RealAudioControl::showStatus);
}

void RealAudioControl::setSource(const QString& address) {
    lblStatus->setToolTip(address);
    btnPlay->setEnabled(!address.isEmpty());
    m_clip->setSource(address);
}

void RealAudioControl::showClip() {
    showPlaying(playbackState() == QMediaPlayer::PlayingState);
    btnPlay->setEnabled(!source().isEmpty());
    showStatus(m_clip->statusText());
}

void RealAudioControl::showPlaying(bool playing) {
    btnPlay->setText(playing ? tr("Pause") : tr("Play"));
    btnPlay->setIcon(style()->standardIcon(playing ? QStyle::SP_MediaPause : QStyle::SP_MediaPlay));
}

void RealAudioControl::showStatus(const QString& text) {
    // A repeated text stops here, so listeners hear of changes only.
    if (lblStatus->text() == text)
        return;
    lblStatus->setText(text);
    emit statusChanged(text);
}

void RealAudioControl::resetPosition() {
    // An empty range also forces the value back to 0; the next duration and seekable signals open
    // the slider again.
    sldPosition->setRange(0, 0);
    sldPosition->setEnabled(false);
    sldPosition->setAccessibleName(tr("Position"));
}

void RealAudioControl::seekTo(int milliseconds) {
    m_clip->seekTo(milliseconds);
}
