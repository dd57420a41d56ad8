#pragma once

#include <QWidget>

#include <functional>

class QLineEdit;
class QPushButton;
class WindowHost;

// The Open Page dialog: asks for an address, or a local page file, and opens
// it in a new browser window. At most one exists at a time; it lives outside
// the frame and other windows stay usable while it is open.
class frmopen : public QWidget {
    Q_OBJECT
public:
    // Opens what the user chose through `host`.
    explicit frmopen(WindowHost& host);

    // Shows the dialog; an open dialog is brought to the front with its
    // text unchanged.
    void showDialog();

    // The address of a chosen local file: "file://" and the path as given,
    // with only the characters that would end or change the path escaped.
    static QString fileAddress(const QString& path);
    // The file dialog's one entry: the description "All Files (*.html)" and
    // the pattern *.html, which Qt reads from the last pair of parentheses.
    static QString fileFilter() { return tr("All Files (*.html) (*.html)"); }

    QLineEdit* pgopen = nullptr;
    QPushButton* btnopen = nullptr;
    QPushButton* btncncl = nullptr;
    QPushButton* Btnbrowse = nullptr;

    // The common file dialog: asks for one file to open, given the name
    // filter, and returns its full path, or an empty text when cancelled.
    // Replaceable so that tests can answer it.
    std::function<QString(const QString& filter)> dlgCommonDialog;

    void Btnbrowse_Click();
    void btnopen_Click();
    void btncncl_Click();

private:
    QPushButton* addButton(const QString& text, int left, int top, int width, int height);

    WindowHost& m_host;
};
