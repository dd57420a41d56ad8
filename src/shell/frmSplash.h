#pragma once

#include <QWidget>

class QLabel;

// The start-up splash: shown while the frame is built, closed before the
// frame appears. Everything is drawn once; it needs no code to repaint.
class frmSplash : public QWidget {
    Q_OBJECT
public:
    explicit frmSplash(QWidget* parent = nullptr);

    QLabel* lblCompanyProduct = nullptr;
    QLabel* lblPlatform = nullptr;
    QLabel* lblVersion = nullptr;
    QLabel* lblCompany = nullptr;
    QLabel* lblWarning = nullptr;

private:
    void form_load();
    QLabel* addLabel(const QString& text, int left, int top, int width, int height,
                     double points, bool bold, Qt::Alignment alignment, bool fits);
};
