#include "browser/realaudio1.h"

#include "browser/RealAudioControl.h"
#include "common/AppIcon.h"
#include "common/Twips.h"
#include "common/WindowHost.h"

#include <QCloseEvent>
#include <QMdiSubWindow>
#include <QPointer>
#include <QVBoxLayout>

namespace {

// Where the window first appears and how big it is, in twips.
constexpr double kLeft = 60, kTop = 345, kWidth = 4680, kHeight = 3195;

} // namespace

realaudio1::realaudio1(WindowHost& host) : RealAudio1(new RealAudioControl(this)) {
    setWindowTitle(tr("Real Audio"));
    setWindowIcon(appIcon());
    RealAudio1->setObjectName(QStringLiteral("RealAudio1"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(RealAudio1);

    const QRect place = Twips::toPixels(kLeft, kTop, kWidth, kHeight, this);
    if (QMdiSubWindow* sub = host.adoptChild(this)) {
        sub->setGeometry(place);
        sub->show();
    } else {
        resize(place.size());
        move(place.topLeft());
        show();
    }
}

void realaudio1::play(const QString& address) {
    RealAudio1->setSource(address);
    showWindow();
}

void realaudio1::showWindow() {
    QWidget* outer = parentWidget() ? parentWidget() : this;
    outer->show();
    outer->raise();
}

void realaudio1::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    if (!event->isAccepted())
        return;
    RealAudio1->release();
    // The window is deleted later; from now on the next media address
    // must get a new one.
    emit unloaded();
}
