#include "browser/PluginPrompts.h"

#include <QMessageBox>

bool PluginPrompts::askYesNo(QWidget* parent, const QString& title, const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Yes | QMessageBox::No, parent);
    // Yes opens a download address that the page chose; an Enter meant for
    // something else must not take it.
    box.setDefaultButton(QMessageBox::No);
    // Closing the box with Escape or its close button counts as No.
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

void PluginPrompts::tell(QWidget* parent, const QString& title, const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Ok, parent);
    box.exec();
}
