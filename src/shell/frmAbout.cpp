#include "shell/frmAbout.h"

frmAbout::frmAbout(QWidget* owner) : QDialog(owner) {
    setWindowTitle(QStringLiteral("About Skyloft"));
}

void frmAbout::showModal(QWidget* owner) {
    frmAbout box(owner);
    box.exec();
}
