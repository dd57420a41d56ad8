#pragma once

#include <QWidget>

class QLabel;

// The start-up splash: shown while the frame is built, closed before the
// frame appears. Everything is drawn once; it needs no code to repaint.
class frmSplash : public QWidget {
    Q_OBJECT
public:
    explicit frmSplash(QWidget* parent = nullptr);

    // Whether the window has been painted since it was made.
    bool painted() const { return m_painted; }

    QLabel* lblCompanyProduct = nullptr;
    QLabel* lblPlatform = nullptr;
    QLabel* lblVersion = nullptr;
    QLabel* lblCompany = nullptr;
    QLabel* lblWarning = nullptr;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_painted = false;

    void form_load();
    QLabel* addLabel(const QString& text, int left, int top, int width, int height, double points,
                     bool bold, Qt::Alignment alignment, bool fits);
};
