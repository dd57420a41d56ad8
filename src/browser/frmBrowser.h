#pragma once

#include <QString>
#include <QWidget>

class QMdiSubWindow;

// A browser child window. Callers create it, set StartingAddress and call
// showModeless(); the first show runs the load sequence, which reads
// StartingAddress once.
class frmBrowser : public QWidget {
    Q_OBJECT
public:
    explicit frmBrowser(QWidget* parent = nullptr);

    QString StartingAddress;

    // Shows the window inside the frame, maximised (modeless).
    void showModeless();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void form_load();

    bool m_loaded = false;
};
