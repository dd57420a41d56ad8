#include "shell/frmopen.h"

#include <QPointer>

namespace {
QPointer<frmopen>& instanceSlot() {
    static QPointer<frmopen> instance;
    return instance;
}
} // namespace

frmopen::frmopen(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Open Page"));
}

frmopen* frmopen::existing() { return instanceSlot().data(); }

frmopen* frmopen::showShared() {
    QPointer<frmopen>& slot = instanceSlot();
    if (!slot)
        slot = new frmopen();
    slot->show();
    slot->raise();
    slot->activateWindow();
    return slot;
}
