/*
 * Both dialogs block in exec() until the user answers, and only acceptance gives true.
 */
#include "engine/PrintDialogs.h"

#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

bool PrintDialogs::choosePrinter(QWidget* parent, QPrinter* printer) {
    QPrintDialog dialog(printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

bool PrintDialogs::preview(QWidget* parent, QPrinter* printer,
                           const std::function<void(QPrinter*)>& paint) {
    QPrintPreviewDialog dialog(printer, parent);
    // Runs again whenever the preview needs redrawing, so paint must bear repeated calls.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, paint);
    return dialog.exec() == QDialog::Accepted;
}
