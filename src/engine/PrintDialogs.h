#pragma once

#include "engine/PrintQuestions.h"

// The print questions as Qt's own dialogs ask them.
class PrintDialogs : public PrintQuestions {
public:
    bool choosePrinter(QWidget* parent, QPrinter* printer) override;
    bool preview(QWidget* parent, QPrinter* printer,
                 const std::function<void(QPrinter*)>& paint) override;
};
