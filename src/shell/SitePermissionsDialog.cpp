/*
 * Lists the kept answers in three columns and deletes the selected ones. fill() builds the rows
 * from the store, and each row carries its site and kind as item data. removeSelected() reads
 * these back, forgets each answer, tells the callback and calls fill() again, so the list shows
 * what the store now holds. The store is held by reference and must outlive the dialog.
 */
#include "shell/SitePermissionsDialog.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Both values sit on column 0. The kind is kept as a number because the text shown for it is
// translated and cannot be turned back into a kind.
constexpr int kSiteRole = Qt::UserRole;
constexpr int kKindRole = Qt::UserRole + 1;

} // namespace

SitePermissionsDialog::SitePermissionsDialog(SettingsStore& store, Forgotten forgotten,
                                             QWidget* owner)
    : QDialog(owner), m_store(store), m_forgotten(std::move(forgotten)) {
    setWindowTitle(tr("Site Permissions"));
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(tr("&Answers kept for sites:"), this);
    m_list = new QTreeWidget(this);
    m_list->setColumnCount(3);
    m_list->setHeaderLabels({tr("Site"), tr("Permission"), tr("Answer")});
    m_list->setRootIsDecorated(false);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setAccessibleName(tr("Answers kept for sites"));
    m_list->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    label->setBuddy(m_list);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    m_remove = buttons->addButton(tr("&Remove"), QDialogButtonBox::ActionRole);
    m_remove->setAccessibleName(tr("Remove"));
    m_remove->setEnabled(false);
    buttons->button(QDialogButtonBox::Close)->setAccessibleName(tr("Close"));
    layout->addWidget(label);
    layout->addWidget(m_list, 1);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_remove, &QPushButton::clicked, this, &SitePermissionsDialog::removeSelected);
    // Connected before fill() runs, because fill() makes the first row current and Remove has to
    // follow the selection that comes with it.
    connect(m_list, &QTreeWidget::itemSelectionChanged, this,
            [this] { m_remove->setEnabled(!m_list->selectedItems().isEmpty()); });
    resize(520, 320);
    fill();
}

void SitePermissionsDialog::showModal(SettingsStore& store, Forgotten forgotten, QWidget* owner) {
    SitePermissionsDialog dialog(store, std::move(forgotten), owner);
    dialog.exec();
}

QString SitePermissionsDialog::kindText(SitePermissions::Kind kind) {
    using Kind = SitePermissions::Kind;
    // There is no default case, so a compiler that warns about switches can point out a kind added
    // later. A value outside the list gives an empty string.
    switch (kind) {
    case Kind::Location:
        return tr("Location");
    case Kind::Notifications:
        return tr("Notifications");
    case Kind::Camera:
        return tr("Camera");
    case Kind::Microphone:
        return tr("Microphone");
    case Kind::CameraAndMicrophone:
        return tr("Camera and microphone");
    case Kind::ScreenSharing:
        return tr("Screen sharing");
    case Kind::PointerLock:
        return tr("Mouse pointer lock");
    case Kind::Clipboard:
        return tr("Clipboard");
    }
    return {};
}

void SitePermissionsDialog::fill() {
    m_list->clear();
    for (const SitePermissions::Answer& answer : SitePermissions(m_store).answers()) {
        auto* item = new QTreeWidgetItem(
            m_list, {answer.site, kindText(answer.kind), answer.allow ? tr("Allow") : tr("Block")});
        item->setData(0, kSiteRole, answer.site);
        item->setData(0, kKindRole, static_cast<int>(answer.kind));
    }
    // After a removal too, the first row becomes current, not the neighbour of the removed one.
    if (m_list->topLevelItemCount() > 0)
        m_list->setCurrentItem(m_list->topLevelItem(0));
}

void SitePermissionsDialog::removeSelected() {
    SitePermissions permissions(m_store);
    // The items belong to the list and are deleted by the clear() in fill(), so the refill has to
    // wait until this loop is over.
    for (const QTreeWidgetItem* item : m_list->selectedItems()) {
        const QString site = item->data(0, kSiteRole).toString();
        const auto kind = static_cast<SitePermissions::Kind>(item->data(0, kKindRole).toInt());
        permissions.forget(site, kind);
        // The callback may be empty, and calling an empty std::function throws.
        if (m_forgotten)
            m_forgotten(site, kind);
    }
    fill();
    m_list->setFocus();
}
