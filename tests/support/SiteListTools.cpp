#include "SiteListTools.h"

#include "browser/frmBrowser.h"
#include "settings/SettingsStore.h"
#include "shell/AppInfo.h"
#include "sitelist/SiteList.h"
#include "sitelist/toolbar.h"

#include <QApplication>
#include <QMdiSubWindow>

#include <memory>

namespace SiteListTools {

namespace {
QString section() {
    return QStringLiteral("toolbar");
}
} // namespace

void storeList(const QString& count, const QStringList& keys) {
    SettingsStore::Batch batch;
    if (!count.isNull())
        writeSetting(AppInfo::title(), section(), QStringLiteral("count"), count);
    for (int i = 0; i < keys.size(); ++i) {
        if (!keys.at(i).isNull())
            writeSetting(AppInfo::title(), section(), QString::number(i + 1), keys.at(i));
    }
    batch.commit();
}

void storeList(const QStringList& entries) {
    storeList(QString::number(entries.size()), entries);
}

std::optional<QString> storedKey(const QString& key) {
    return SettingsStore::find(AppInfo::title(), section(), key);
}

QStringList storedList() {
    const int count = storedKey(QStringLiteral("count")).value_or(QStringLiteral("0")).toInt();
    QStringList list;
    for (int i = 1; i <= count; ++i)
        list.append(storedKey(QString::number(i)).value_or(QStringLiteral("<missing>")));
    return list;
}

QStringList entries(const toolbar* list) {
    QStringList texts;
    for (int n = 1; n <= list->siteCount(); ++n)
        texts.append(list->siteText(n));
    return texts;
}

void destroySharedList() {
    if (toolbar* list = toolbar::existing()) {
        // The sub-window owns the list when there is a frame.
        QWidget* owner = qobject_cast<QMdiSubWindow*>(list->parentWidget());
        const std::unique_ptr<QWidget> gone(owner ? owner : list);
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // An exit may have put the list in use without a window.
    toolbar::sites().discard();
}

QList<frmBrowser*> browserWindows() {
    QList<frmBrowser*> found;
    for (QWidget* widget : QApplication::allWidgets()) {
        if (auto* browser = qobject_cast<frmBrowser*>(widget))
            found.append(browser);
    }
    return found;
}

void destroyBrowserWindows() {
    for (frmBrowser* browser : browserWindows()) {
        QWidget* owner = qobject_cast<QMdiSubWindow*>(browser->parentWidget());
        const std::unique_ptr<QWidget> gone(owner ? owner : browser);
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace SiteListTools
