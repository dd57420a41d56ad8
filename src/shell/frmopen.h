#pragma once

#include <QWidget>

// The Open Page dialog: asks for an address, or a local page file, and opens
// it in a new browser window. At most one exists at a time.
class frmopen : public QWidget {
    Q_OBJECT
public:
    // Shows the shared dialog, creating it when needed; an open dialog is
    // brought to the front with its text unchanged.
    static frmopen* showShared();
    static frmopen* existing();

private:
    explicit frmopen(QWidget* parent = nullptr);
};
