#pragma once

#include <functional>

class QPrinter;
class QWidget;

// The print dialogs, behind one small interface so that tests can answer
// them. Each one is modal.
class PrintQuestions {
public:
    virtual ~PrintQuestions() = default;

    // Lets the user choose the printer and its settings; false when the
    // user cancels.
    virtual bool choosePrinter(QWidget* parent, QPrinter* printer) = 0;

    // Shows what printing would give, drawn by `paint` on the printer it is
    // handed, and lets the user print it from there; false when the user
    // closes it without printing.
    virtual bool preview(QWidget* parent, QPrinter* printer,
                         const std::function<void(QPrinter*)>& paint) = 0;
};
