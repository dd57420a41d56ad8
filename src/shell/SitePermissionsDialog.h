#pragma once

#include "settings/SitePermissions.h"

#include <QDialog>

#include <functional>

class QPushButton;
class QTreeWidget;

// The answers to pages' permission questions the user asked to keep, one
// line per site and permission, and a way to remove any of them: the site
// is asked again next time.
class SitePermissionsDialog : public QDialog {
    Q_OBJECT
public:
    // `forgotten` is told of each answer removed, so that the engine too
    // stops giving it in this run.
    using Forgotten = std::function<void(const QString& site, SitePermissions::Kind kind)>;

    SitePermissionsDialog(SettingsStore& store, Forgotten forgotten, QWidget* owner);

    // Shows a new dialog modally and returns when it closes.
    static void showModal(SettingsStore& store, Forgotten forgotten, QWidget* owner);

    // The permission's name in the list.
    static QString kindText(SitePermissions::Kind kind);

    QTreeWidget* list() const { return m_list; }

private:
    void fill();
    void removeSelected();

    SettingsStore& m_store;
    Forgotten m_forgotten;
    QTreeWidget* m_list = nullptr;
    QPushButton* m_remove = nullptr;
};
