#include "browser/frmBrowser.h"

#include "shell/ChildWindows.h"

#include <QMdiSubWindow>
#include <QShowEvent>

frmBrowser::frmBrowser(QWidget* parent) : QWidget(parent) {}

void frmBrowser::showModeless() {
    if (QMdiSubWindow* sub = ChildWindows::adopt(this))
        sub->showMaximized();
    else
        showMaximized();
}

void frmBrowser::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!m_loaded) {
        m_loaded = true;
        form_load();
    }
}

void frmBrowser::form_load() {}
