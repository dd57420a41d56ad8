#pragma once

#include <QDialog>

#include <array>

class QFrame;
class QLabel;
class QPushButton;

// The About box: the program's title and version, modal to its owner and
// centred on it.
class frmAbout : public QDialog {
    Q_OBJECT
public:
    explicit frmAbout(QWidget* owner);

    // Shows a new About box modally and returns when it closes.
    static void showModal(QWidget* owner);

    QLabel* picIcon = nullptr;
    QLabel* lblTitle = nullptr;
    QLabel* lblVersion = nullptr;
    QLabel* lblDescription = nullptr;
    QLabel* lblDisclaimer = nullptr;
    // Line1[1] grey above, Line1[0] white below: together an etched rule.
    std::array<QFrame*, 2> Line1{};
    QPushButton* cmdOK = nullptr;

    void cmdOK_Click();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void form_load();
    void fitText();
    QLabel* addLabel(const QString& text, int left, int top, int width, int height);
    QFrame* addLine(const QColor& color, int left, int top, int right, int thickness);
};
