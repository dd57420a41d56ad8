#pragma once

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

class PrintQuestions;
class QPrinter;
class QWebEnginePage;
class QWebEngineView;

// Printing one page: the user's Print and Print Preview commands and the
// page's own window.print(), each through the print dialogs.
//
// A window has one print dialog at a time, and a page cannot trap the user
// in them: its print() is ignored while a dialog is open or a print runs,
// and after the user cancelled one until the user acts on the page again.
class WebEnginePrinting : public QObject {
    Q_OBJECT
public:
    // `questions` gives the dialogs at the time they are needed; `view`
    // gives the view that shows the page now.
    WebEnginePrinting(QWebEnginePage* page, std::function<QWebEngineView*()> view,
                      std::function<PrintQuestions*()> questions, QObject* parent);
    ~WebEnginePrinting() override;

    void print();
    void preview();
    // The user pressed a key or a button in the page.
    void userActed() { m_refusedUntilUserActs = false; }

    // The window goes: a print the engine is still carrying out would end
    // the whole program if its page went too, so the page stays until then.
    void letPrintFinish();

    // A print is being asked about or carried out.
    bool busy() const { return m_dialogOpen || m_printer; }

private:
    void onPageAsked();
    void start(QPrinter* printer, std::function<void(bool)> done);
    void finish(bool success);
    QWidget* dialogParent() const;

    QPointer<QWebEnginePage> m_page;
    std::function<QWebEngineView*()> m_view;
    std::function<PrintQuestions*()> m_questions;
    bool m_dialogOpen = false;
    bool m_refusedUntilUserActs = false;
    // The printer of a print under way; it must live until the engine is done.
    std::unique_ptr<QPrinter> m_printer;
    std::function<void(bool)> m_done;
};
