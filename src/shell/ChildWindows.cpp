/*
 * Looks the frame up among the top-level widgets at each call, so that callers keep no pointer to
 * it, and puts widgets into its area as child windows.
 */
#include "shell/ChildWindows.h"

#include "browser/frmBrowser.h"
#include "shell/frmMain.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace ChildWindows {

QMdiArea* host() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* frame = qobject_cast<frmMain*>(w))
            return frame->mdiArea();
    }
    return nullptr;
}

QMdiSubWindow* adopt(QWidget* widget) {
    widget->setAttribute(Qt::WA_DeleteOnClose);
    QMdiArea* area = host();
    // Without a frame the widget stays a top-level window, still deleted on close by its own flag.
    if (!area)
        return nullptr;
    QMdiSubWindow* sub = area->addSubWindow(widget);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    return sub;
}

frmBrowser* openPage(const QString& startingAddress) {
    auto* window = new frmBrowser();
    window->StartingAddress = startingAddress;
    window->showModeless();
    return window;
}

} // namespace ChildWindows
