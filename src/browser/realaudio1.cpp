#include "browser/realaudio1.h"

#include "browser/RealAudioControl.h"
#include "shell/AppIcon.h"
#include "shell/ChildWindows.h"
#include "shell/Twips.h"

#include <QCloseEvent>
#include <QMdiSubWindow>
#include <QPointer>
#include <QVBoxLayout>

namespace {

QPointer<realaudio1>& instanceSlot() {
    static QPointer<realaudio1> instance;
    return instance;
}

// Where the window first appears and how big it is, in twips.
constexpr double kLeft = 60, kTop = 345, kWidth = 4680, kHeight = 3195;

} // namespace

realaudio1::realaudio1(QWidget* parent) : QWidget(parent), RealAudio1(new RealAudioControl(this)) {
    setWindowTitle(QStringLiteral("Real Audio"));
    setWindowIcon(appIcon());
    RealAudio1->setObjectName(QStringLiteral("RealAudio1"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(RealAudio1);
}

realaudio1* realaudio1::existing() {
    return instanceSlot().data();
}

realaudio1* realaudio1::shared() {
    QPointer<realaudio1>& slot = instanceSlot();
    if (slot)
        return slot;
    auto* window = new realaudio1();
    slot = window;
    const QRect place = Twips::toPixels(kLeft, kTop, kWidth, kHeight, window);
    if (QMdiSubWindow* sub = ChildWindows::adopt(window)) {
        sub->setGeometry(place);
        sub->show();
    } else {
        window->resize(place.size());
        window->move(place.topLeft());
        window->show();
    }
    return window;
}

realaudio1* realaudio1::playInAudioWindow(const QString& address) {
    realaudio1* window = shared();
    window->RealAudio1->setSource(address);
    window->showWindow();
    return window;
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
    if (instanceSlot() == this)
        instanceSlot() = nullptr;
}
