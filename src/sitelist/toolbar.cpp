#include "sitelist/toolbar.h"

#include "shell/ChildWindows.h"

#include <QMdiSubWindow>
#include <QPointer>

namespace {
QPointer<toolbar>& instanceSlot() {
    static QPointer<toolbar> instance;
    return instance;
}
} // namespace

toolbar::toolbar(QWidget* parent) : QWidget(parent) {
    setWindowTitle(QStringLiteral("Web Tool"));
}

toolbar* toolbar::existing() { return instanceSlot().data(); }

toolbar* toolbar::shared(Creation creation) {
    QPointer<toolbar>& slot = instanceSlot();
    if (!slot) {
        slot = new toolbar();
        QMdiSubWindow* sub = ChildWindows::adopt(slot);
        if (creation == Creation::Shown)
            sub ? sub->show() : slot->show();
    }
    return slot;
}

int toolbar::siteCount() const { return 0; }
QString toolbar::siteText(int) const { return QString(); }
void toolbar::addSite(const QString&) {}
void toolbar::form_quit() {}

void toolbar::showWindow() {
    QWidget* w = parentWidget() ? parentWidget() : this;
    w->show();
}

void toolbar::hideWindow() {
    QWidget* w = parentWidget() ? parentWidget() : this;
    w->hide();
}
