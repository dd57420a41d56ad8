#pragma once

#include "engine/PrintQuestions.h"

#include <QPrinter>
#include <QString>

#include <functional>

// Answers the print dialogs as a test says: prints to a PDF file, or
// cancels; notes how often each was asked. Install it with
// testRoot().engineShared().setPrintQuestions().
class ScriptedPrinting : public PrintQuestions {
public:
    // The PDF file the dialogs choose; empty cancels them.
    QString pdfFile;
    // Runs while the dialog is open, before it is answered.
    std::function<void()> whileOpen;

    int printAsked = 0;
    int previewAsked = 0;

    bool choosePrinter(QWidget*, QPrinter* printer) override {
        ++printAsked;
        return answer(printer);
    }
    bool preview(QWidget*, QPrinter* printer,
                 const std::function<void(QPrinter*)>& paint) override {
        ++previewAsked;
        if (!answer(printer))
            return false;
        // The preview's Print button draws the pages once more, on the
        // printer the user chose.
        paint(printer);
        return true;
    }

private:
    bool answer(QPrinter* printer) {
        if (whileOpen)
            whileOpen();
        if (pdfFile.isEmpty())
            return false;
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(pdfFile);
        return true;
    }
};
