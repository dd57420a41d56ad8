#include "browser/PluginPrompts.h"

#include <QMessageBox>
#include <QPointer>

namespace {

// The box is its parent's child, and the parent may be closed and deleted
// while the box is open; so the box lives on the heap, where the parent can
// take it along, and an answer that never came counts as the escape button.
QMessageBox::StandardButton ask(QWidget* parent, const QString& title, const QString& text,
                                QMessageBox::StandardButtons buttons,
                                QMessageBox::StandardButton defaultButton,
                                QMessageBox::StandardButton escapeButton) {
    QPointer<QMessageBox> box =
        new QMessageBox(QMessageBox::NoIcon, title, text, buttons, parent);
    box->setDefaultButton(defaultButton);
    box->setEscapeButton(escapeButton);
    const int answer = box->exec();
    if (!box)
        return escapeButton;
    delete box;
    return QMessageBox::StandardButton(answer);
}

} // namespace

bool PluginPrompts::askYesNo(QWidget* parent, const QString& title, const QString& text) {
    // Yes opens a download address that the page chose; an Enter meant for
    // something else must not take it. Escape or the close button is No.
    return ask(parent, title, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No,
               QMessageBox::No) == QMessageBox::Yes;
}

void PluginPrompts::tell(QWidget* parent, const QString& title, const QString& text) {
    ask(parent, title, text, QMessageBox::Ok, QMessageBox::Ok, QMessageBox::Ok);
}
