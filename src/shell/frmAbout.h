#pragma once

#include <QDialog>

// The About box: the program's title and version, modal to its owner.
class frmAbout : public QDialog {
    Q_OBJECT
public:
    explicit frmAbout(QWidget* owner);

    // Shows a new About box modally and returns when it closes.
    static void showModal(QWidget* owner);
};
